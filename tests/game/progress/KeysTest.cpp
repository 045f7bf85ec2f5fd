/*
 * Pins the text of the store keys and of the helpers that build them. Named constants are compared
 * with typed-out strings, and built keys are then compared with those constants or with literals
 * of their own. The page counts per chapter, 7, 6, 5, 4 and 3, set how many page keys exist.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/progress/Keys.h"

namespace glowwood::keys {
namespace {

// The spelling of every key is what ties the game to the settings players
// already have on disk; any change here loses their progress.
TEST(KeysTest, NamedKeysAreSpelledAsStoredAndAllDistinct) {
    // The right column is typed out on purpose: taken from the constants, it would change along
    // with them and prove nothing.
    const std::vector<std::pair<std::string_view, std::string_view>> named = {
        {kChapter0, "chapter0"},
        {kChapter1, "chapter1"},
        {kChapter2, "chapter2"},
        {kChapter3, "chapter3"},
        {kChapter3End, "chapter3end"},
        {kTreeLight, "treelight"},
        {kDiactivate, "diactivate"},
        {kHealth, "health"},
        {kItemHealth, "itemhealth"},
        {kMoreHealth, "morehealth"},
        {kItemSwap, "itemswap"},
        {kSwap, "swap"},
        {kSword, "sword"},
        {kFriends, "friends"},
        {kFriends1, "friends1"},
        {kFriends2, "friends2"},
        {kFriends3, "friends3"},
        {kFriends4, "friends4"},
        {kFriends5, "friends5"},
        {kSfxOn, "sfxon"},
        {kBgmOn, "bgmon"},
        {kLeftX, "leftX"},
        {kLeftY, "leftY"},
        {kRightX, "rightX"},
        {kRightY, "rightY"},
        {kJumpX, "jumpX"},
        {kJumpY, "jumpY"},
        {kAttackX, "attackX"},
        {kAttackY, "attackY"},
        {kSwapX, "swapX"},
        {kSwapY, "swapY"},
    };
    // A set drops duplicates, so the size check below fails if two keys share a spelling, page
    // keys included: 31 names + 25 pages = 56.
    std::set<std::string> all;
    for (const auto& [key, literal] : named) {
        EXPECT_EQ(key, literal);
        all.emplace(key);
    }
    // Chapters count from 1 but the array from 0, and pages count from 0, so chapter 5 contributes
    // "chapter5page0" to "chapter5page2".
    for (int c = 1; c <= kChapterCount; ++c) {
        for (int p = 0; p < kPagesPerChapter[c - 1]; ++p) all.insert(PageKey(c, p));
    }
    EXPECT_EQ(all.size(), named.size() + 25u);
    EXPECT_EQ(kPageCount, 25);
}

TEST(KeysTest, BuiltKeysMatchTheNamedOnes) {
    // Chapter keys count from 0 and there is one fewer than there are chapters, while pet keys
    // count from 1.
    for (int i = 0; i < kChapterCount - 1; ++i) EXPECT_EQ(ChapterKey(i), kChapterKeys[i]);
    for (int n = 1; n <= kPetCount; ++n) EXPECT_EQ(FriendsKey(n), kFriendsKeys[n - 1]);
    const std::vector<std::string_view> order = {kLeftX, kLeftY,   kRightX,  kRightY, kJumpX,
                                                 kJumpY, kAttackX, kAttackY, kSwapX,  kSwapY};
    // The flat list holds x and y in turn: entry 2 is compared with order[4] and order[5], "jumpX"
    // and "jumpY". A new layout key needs two more entries there, or the index runs past the end.
    for (size_t i = 0; i < kLayoutKeys.size(); ++i) {
        EXPECT_EQ(kLayoutKeys[i].x, order[2 * i]);
        EXPECT_EQ(kLayoutKeys[i].y, order[2 * i + 1]);
    }
}

TEST(KeysTest, PageKeysJoinTheirPartsAsGiven) {
    struct Case {
        std::string_view chapter, page, expected;
    };
    const Case cases[] = {
        {"1", "0", "chapter1page0"},   {"5", "2", "chapter5page2"},
        {"07", "1", "chapter07page1"},  // no normalising: the reader never builds this key
        {" 1", "3", "chapter 1page3"}, {"2", "", "chapter2page"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageKey(c.chapter, c.page), c.expected);
    EXPECT_EQ(PageKey(1, 6), "chapter1page6");
    EXPECT_EQ(PageKey(4, 3), "chapter4page3");
    EXPECT_EQ((std::array<int, 5>{7, 6, 5, 4, 3}), kPagesPerChapter);
}

TEST(KeysTest, PetWordsRunFromZeroToFive) {
    const std::array<std::string_view, 6> words = {"zero", "one", "two", "three", "four", "five"};
    // The position of a word is its number, so reordering the array would change what a stored
    // word means.
    EXPECT_EQ(kFriendsWords, words);
    EXPECT_EQ(kHealthFour, words[4]);
    EXPECT_EQ(kHealthFive, words[5]);
    EXPECT_EQ(kTrue, "true");
    EXPECT_EQ(kFalse, "false");
}

}  // namespace
}  // namespace glowwood::keys
