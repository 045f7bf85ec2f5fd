/*
 * Builds a selection screen in code, puts page keys into the store and checks which locks
 * LevelManager hides and which chapter keys it writes. Once all pages of a chapter are complete,
 * one frame writes the chapter's key and the next hides its lock, so tests that expect an open
 * chapter run two frames. Page locks already follow their keys in the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/GameClear.h"
#include "game/progress/Keys.h"
#include "game/progress/LevelManager.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// The selection screen with every lock the scene can give it: 4 chapter
// locks and one lock per page.
class LevelManagerTest : public ::testing::Test {
protected:
    // Runs no frame, so a test can still write keys or swap lists before the screen first reads
    // them. Calling it again points lm and pageLocks at the new screen.
    void Build() {
        GameObject& o = w.Object("selection");
        lm = &w.Add<LevelManager>(o);
        lm->locks = w.Objects(4, "chapterLock");
        std::vector<Ref<GameObject>>* lists[] = {&lm->locksChapter1Pages, &lm->locksChapter2Pages,
                                                 &lm->locksChapter3Pages, &lm->locksChapter4Pages,
                                                 &lm->locksChapter5Pages};
        for (int c = 0; c < 5; ++c)
            *lists[c] = w.Objects(keys::kPagesPerChapter[c], "c" + std::to_string(c + 1) + "page");
        // These are pointers to the vectors inside the component, not copies. They are valid only
        // while that LevelManager exists.
        pageLocks.assign(std::begin(lists), std::end(lists));
    }
    // Writes pages 0 to pages - 1: Complete(1, 6) stores "chapter1page0" to "chapter1page5" and
    // leaves page 6 open.
    void Complete(int chapter, int pages) {
        for (int p = 0; p < pages; ++p) w.store().SetString(keys::PageKey(chapter, p), "true");
    }
    void CompleteChapter(int chapter) { Complete(chapter, keys::kPagesPerChapter[chapter - 1]); }
    // Lock i goes with the key "chapter<i>", which is written when chapter i + 1 is complete; lock
    // 0 therefore hides after chapter 1.
    bool ChapterLockShown(int i) const { return lm->locks[i]->activeSelf(); }
    bool PageLockShown(int chapter, int page) const {
        return (*pageLocks[chapter - 1])[page]->activeSelf();
    }

    TestWorld w;
    LevelManager* lm = nullptr;
    std::vector<std::vector<Ref<GameObject>>*> pageLocks;
};

TEST_F(LevelManagerTest, FreshStoreShowsEveryLockAndWritesNothing) {
    Build();
    w.Frame(3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ChapterLockShown(i));
    for (int c = 1; c <= 5; ++c)
        for (int p = 0; p < keys::kPagesPerChapter[c - 1]; ++p) EXPECT_TRUE(PageLockShown(c, p));
    // Looking at the screen must not create keys, not even "false" ones for locked chapters.
    EXPECT_EQ(w.store().Size(), 0u);
}

// Each chapter is judged by its own pages: which chapter keys get written and
// which chapter locks are gone once the screen has run two frames.
TEST_F(LevelManagerTest, ChaptersOpenFromTheirOwnPagesOnly) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> done;  // chapter, pages complete from 0
        std::vector<bool> chapterKeys;          // "chapter0" .. "chapter3" written
    };
    // In the third case chapter 2 has 5 of its 6 pages and chapter 3 all 5, so only "chapter2" is
    // written: a chapter does not wait for the one before it. Chapter 5 has no key of its own to
    // write.
    const Case cases[] = {
        {"six of seven pages of chapter 1", {{1, 6}}, {false, false, false, false}},
        {"all of chapter 1", {{1, 7}}, {true, false, false, false}},
        {"chapter 3 while 2 lacks a page", {{2, 5}, {3, 5}}, {false, false, true, false}},
        {"chapter 4 alone", {{4, 4}}, {false, false, false, true}},
        {"chapter 5 opens nothing", {{5, 3}}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys from the previous case would open chapters that this one expects to be locked.
        w.store().DeleteAll();
        Build();
        for (auto [chapter, pages] : c.done) Complete(chapter, pages);
        w.Frame(2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.store().GetString(keys::ChapterKey(i)) == "true", c.chapterKeys[i]) << i;
            EXPECT_EQ(ChapterLockShown(i), !c.chapterKeys[i]) << i;
        }
        // Pages below the completed count have lost their lock and the rest keep it: for {1, 6}
        // only the lock of page 6 remains.
        for (auto [chapter, pages] : c.done) {
            for (int p = 0; p < keys::kPagesPerChapter[chapter - 1]; ++p)
                EXPECT_EQ(PageLockShown(chapter, p), p >= pages) << chapter << "/" << p;
        }
        // Removes this case's screen, so that the next case is decided by a single LevelManager.
        w.world().Destroy(lm->gameObject());
        w.Frame();
    }
}

TEST_F(LevelManagerTest, AChapterKeyItWritesHidesItsLockOneFrameLater) {
    CompleteChapter(1);
    Build();
    w.Frame();
    EXPECT_EQ(w.store().GetString("chapter0"), "true");
    EXPECT_TRUE(ChapterLockShown(0));
    w.Frame();
    EXPECT_FALSE(ChapterLockShown(0));
    // A lock, once hidden, is not shown again by the screen.
    w.store().DeleteAll();
    w.Frame(2);
    EXPECT_FALSE(ChapterLockShown(0));
}

TEST_F(LevelManagerTest, OnlyPageKeysTheScreenBuildsHideLocks) {
    Build();
    // Calling this twice for the same page leaves one key, which is why the five calls add up to
    // four keys.
    GameClear::OpenChapterPages("5", "2");
    GameClear::OpenChapterPages("5", "2");
    GameClear::OpenChapterPages("1", "07");  // never read: page 7 is not "07"
    GameClear::OpenChapterPages("1", " 1");
    GameClear::OpenChapterPages("01", "1");
    w.Frame();
    EXPECT_EQ(w.store().GetString("chapter5page2"), "true");
    EXPECT_EQ(w.store().Size(), 4u);
    EXPECT_FALSE(PageLockShown(5, 2));
    EXPECT_TRUE(PageLockShown(5, 0));
    EXPECT_TRUE(PageLockShown(5, 1));
    for (int p = 0; p < 7; ++p) EXPECT_TRUE(PageLockShown(1, p)) << p;
}

TEST_F(LevelManagerTest, ALockListLongerThanItsChapterIsReportedAndLeftAlone) {
    Build();
    // Five locks against three pages: locks 3 and 4 belong to no page.
    lm->locksChapter5Pages = w.Objects(5, "tooMany");
    CompleteChapter(5);
    // Were locks matched to keys by index alone, this key would hide lock 3. The checks below
    // expect it to stay.
    w.store().SetString("chapter5page3", "true");  // a key no page has
    w.Frame();
    EXPECT_TRUE(w.Logged("locksChapter5Pages has 5 locks but chapter 5 has 3 pages"));
    for (int p = 0; p < 3; ++p) EXPECT_FALSE(lm->locksChapter5Pages[p]->activeSelf());
    EXPECT_TRUE(lm->locksChapter5Pages[3]->activeSelf());
    EXPECT_TRUE(lm->locksChapter5Pages[4]->activeSelf());
}

}  // namespace
}  // namespace glowwood
