#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/progress/Keys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The chapter and page selection screen's bookkeeping. Every frame it copies
// the 4 chapter keys and the 25 page keys from the store, opens every chapter
// whose pages are all complete (judged by its own pages alone), and hides the
// lock overlay of every open chapter and complete page. A chapter key it
// writes itself hides its lock on the next frame, because the keys are read
// before they are written. Locks are only ever hidden, never shown again.
class LevelManager : public Behaviour {
public:
    // Entry i is the lock that "chapter" + i removes (the lock over chapter i + 2).
    std::vector<Ref<GameObject>> locks;
    // Entry i is removed once page i of that chapter is complete; no list may
    // hold more locks than its chapter has pages.
    std::vector<Ref<GameObject>> locksChapter1Pages;
    std::vector<Ref<GameObject>> locksChapter2Pages;
    std::vector<Ref<GameObject>> locksChapter3Pages;
    std::vector<Ref<GameObject>> locksChapter4Pages;
    std::vector<Ref<GameObject>> locksChapter5Pages;

    static void Describe(Schema<LevelManager>& s) {
        s.field("locks", &LevelManager::locks)
            .atLeast(keys::kChapterCount - 1)
            .field("locksChapter1Pages", &LevelManager::locksChapter1Pages)
            .field("locksChapter2Pages", &LevelManager::locksChapter2Pages)
            .field("locksChapter3Pages", &LevelManager::locksChapter3Pages)
            .field("locksChapter4Pages", &LevelManager::locksChapter4Pages)
            .field("locksChapter5Pages", &LevelManager::locksChapter5Pages);
    }

    void OnCreate() override;
    void OnFrame() override;

private:
    void DefaultSetOfSave();
    static void MakeItFalse(std::vector<std::string>& chapterAndPage);
    void Save();
    // `chapter` is the index into the key table (chapter number - 1).
    static void SetSave(std::vector<std::string>& sets, int chapter);
    void CheckAllPages();
    static void SetOpenChapters(int index);
    void CheckSave();
    static void ActivatingLocks(const std::vector<Ref<GameObject>>& locks,
                                const std::vector<std::string>& pages);
    void ReportOverlongLists() const;

    std::vector<std::string> chapters = std::vector<std::string>(keys::kChapterCount - 1);
    std::vector<std::string> chapter1Pages = std::vector<std::string>(keys::kPagesPerChapter[0]);
    std::vector<std::string> chapter2Pages = std::vector<std::string>(keys::kPagesPerChapter[1]);
    std::vector<std::string> chapter3Pages = std::vector<std::string>(keys::kPagesPerChapter[2]);
    std::vector<std::string> chapter4Pages = std::vector<std::string>(keys::kPagesPerChapter[3]);
    std::vector<std::string> chapter5Pages = std::vector<std::string>(keys::kPagesPerChapter[4]);
};

}  // namespace glowwood
