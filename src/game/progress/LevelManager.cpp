/*
 * Works on string copies of the stored progress flags. Save fills the copies, CheckAllPages
 * derives chapter flags from the page copies and writes them back to the store, and CheckSave
 * hides locks according to the same copies. Copies, key names and locks share their positions, so
 * one index serves all three.
 */
#include "game/progress/LevelManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace {

// The 29 key names the screen reads every frame, built once: the same names
// "chapter" + i and "chapter" + c + "page" + p, without an allocation a frame.
struct KeyTable {
    std::array<std::string, keys::kChapterCount - 1> chapters;
    std::array<std::vector<std::string>, keys::kChapterCount> pages;

    KeyTable() {
        for (int i = 0; i < keys::kChapterCount - 1; ++i) chapters[i] = keys::ChapterKey(i);
        // c counts from 0 but the keys count chapters from 1: c = 0, p = 6 gives "chapter1page6",
        // the last of chapter 1's seven pages.
        for (int c = 0; c < keys::kChapterCount; ++c)
            for (int p = 0; p < keys::kPagesPerChapter[c]; ++p)
                pages[c].push_back(keys::PageKey(c + 1, p));
    }
};

const KeyTable& Keys() {
    // Built on the first call and constant afterwards, so references into it stay valid.
    static const KeyTable table;
    return table;
}

bool AllTrue(const std::vector<std::string>& pages) {
    // all_of is true for an empty list, so a chapter without pages would count as complete; the
    // lists passed here hold 4 to 7 entries.
    return std::all_of(pages.begin(), pages.end(),
                       [](const std::string& v) { return v == keys::kTrue; });
}

}  // namespace

void LevelManager::OnCreate() {
    DefaultSetOfSave();
    ReportOverlongLists();
}

void LevelManager::OnFrame() {
    // Save comes first because both checks read only its copies; a page newly stored as complete
    // thus loses its lock in this same frame.
    Save();
    CheckAllPages();
    CheckSave();
}

// Resets only the copies, not the store; the first Save overwrites them.
void LevelManager::DefaultSetOfSave() {
    for (std::string& c : chapters) c = keys::kFalse;
    MakeItFalse(chapter1Pages);
    MakeItFalse(chapter2Pages);
    MakeItFalse(chapter3Pages);
    MakeItFalse(chapter4Pages);
    MakeItFalse(chapter5Pages);
}

void LevelManager::MakeItFalse(std::vector<std::string>& chapterAndPage) {
    for (std::string& p : chapterAndPage) p = keys::kFalse;
}

void LevelManager::Save() {
    const Store& store = Store::Current();
    for (size_t i = 0; i < chapters.size(); ++i) chapters[i] = store.GetString(Keys().chapters[i]);
    SetSave(chapter1Pages, 0);
    SetSave(chapter2Pages, 1);
    SetSave(chapter3Pages, 2);
    SetSave(chapter4Pages, 3);
    SetSave(chapter5Pages, 4);
}

void LevelManager::SetSave(std::vector<std::string>& sets, int chapter) {
    const Store& store = Store::Current();
    const std::vector<std::string>& names = Keys().pages[chapter];
    // The loop follows the length of `sets`, which must not exceed the chapter's name list; both
    // are sized from kPagesPerChapter, six each for chapter 2.
    for (size_t i = 0; i < sets.size(); ++i) sets[i] = store.GetString(names[i]);
}

void LevelManager::CheckAllPages() {
    // Each chapter by its own pages; the last chapter opens nothing.
    if (AllTrue(chapter1Pages)) SetOpenChapters(0);
    if (AllTrue(chapter2Pages)) SetOpenChapters(1);
    if (AllTrue(chapter3Pages)) SetOpenChapters(2);
    if (AllTrue(chapter4Pages)) SetOpenChapters(3);
}

// `index` is the finished chapter's number minus 1: finishing chapter 1 passes 0 and writes
// "chapter0", which opens chapter 2.
void LevelManager::SetOpenChapters(int index) {
    Store& store = Store::Current();
    const std::string& key = Keys().chapters[index];
    // Rewriting "true" every frame would change nothing; skip it and its save.
    if (store.GetString(key) == keys::kTrue) return;
    store.SetString(key, std::string(keys::kTrue));
    store.Save();
}

void LevelManager::CheckSave() {
    // Walks the shorter length: with six locks and four chapter keys, locks 4 and 5 are left as
    // they are.
    const size_t n = std::min(chapters.size(), locks.size());
    for (size_t i = 0; i < n; ++i)
        if (chapters[i] == keys::kTrue && locks[i]) locks[i]->SetActive(false);
    ActivatingLocks(locksChapter1Pages, chapter1Pages);
    ActivatingLocks(locksChapter2Pages, chapter2Pages);
    ActivatingLocks(locksChapter3Pages, chapter3Pages);
    ActivatingLocks(locksChapter4Pages, chapter4Pages);
    ActivatingLocks(locksChapter5Pages, chapter5Pages);
}

void LevelManager::ActivatingLocks(const std::vector<Ref<GameObject>>& locks,
                                   const std::vector<std::string>& pages) {
    // A list longer than its chapter is a scene error (reported on creation);
    // its extra locks are left alone rather than read past the pages.
    const size_t n = std::min(locks.size(), pages.size());
    for (size_t i = 0; i < n; ++i)
        if (pages[i] == keys::kTrue && locks[i]) locks[i]->SetActive(false);
}

void LevelManager::ReportOverlongLists() const {
    const std::vector<Ref<GameObject>>* lists[] = {&locksChapter1Pages, &locksChapter2Pages,
                                                   &locksChapter3Pages, &locksChapter4Pages,
                                                   &locksChapter5Pages};
    // `lists` must stay in chapter order, since c also picks the page count: five locks for
    // chapter 4, which has four pages, are reported, while a shorter list passes silently.
    for (int c = 0; c < keys::kChapterCount; ++c) {
        const size_t have = lists[c]->size();
        const size_t pages = static_cast<size_t>(keys::kPagesPerChapter[c]);
        if (have > pages)
            Log::Line("LevelManager on \"" + gameObject().name + "\": locksChapter" +
                      std::to_string(c + 1) + "Pages has " + std::to_string(have) +
                      " locks but chapter " + std::to_string(c + 1) + " has " +
                      std::to_string(pages) + " pages; locks " + std::to_string(pages) +
                      " and up are never hidden");
    }
}

}  // namespace glowwood
