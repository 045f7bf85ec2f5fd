#pragma once
#include <array>
#include <string>
#include <string_view>

// Every key of the stored settings, and the values the game writes to them.
// Behaviours read and write their keys through these names only, so that a
// key's spelling lives in one place. Keys are case-sensitive.
namespace glowwood::keys {

// ---- Truth values -----------------------------------------------------------
// Flags are the strings "true" and "false". Readers test one literal by exact
// equality: the two sound switches test kFalse (absent means on), every other
// flag tests kTrue (absent means off).
inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kFalse = "false";

// ---- Chapters and pages -----------------------------------------------------
// Chapters are numbered 1 to 5; chapter c has kPagesPerChapter[c - 1] pages,
// indexed from 0. "chapter" + i (i = 0..3) is "true" once every page of
// chapter i + 1 is complete; it opens chapter i + 2.
inline constexpr int kChapterCount = 5;
inline constexpr std::array<int, kChapterCount> kPagesPerChapter = {7, 6, 5, 4, 3};
inline constexpr int kPageCount = [] {
    int n = 0;
    for (int pages : kPagesPerChapter) n += pages;
    return n;
}();

inline constexpr std::string_view kChapter0 = "chapter0";
inline constexpr std::string_view kChapter1 = "chapter1";
inline constexpr std::string_view kChapter2 = "chapter2";
inline constexpr std::string_view kChapter3 = "chapter3";
inline constexpr std::array<std::string_view, kChapterCount - 1> kChapterKeys = {
    kChapter0, kChapter1, kChapter2, kChapter3};

// "chapter" + i, i written in plain decimal.
inline std::string ChapterKey(int i) {
    return "chapter" + std::to_string(i);
}

// "chapter" + chapter + "page" + page, joined exactly as given: "07" stays
// "07" and makes a key that the selection screen never reads.
inline std::string PageKey(std::string_view chapter, std::string_view page) {
    std::string key = "chapter";
    key.reserve(key.size() + chapter.size() + 4 + page.size());
    key += chapter;
    key += "page";
    key += page;
    return key;
}

// Page `page` (from 0) of chapter `chapter` (from 1): "chapter1page0".
inline std::string PageKey(int chapter, int page) {
    return PageKey(std::to_string(chapter), std::to_string(page));
}

// ---- One-shot messages and world state --------------------------------------
// Written "true" by the sender and "false" by the reader once it has acted.
inline constexpr std::string_view kChapter3End = "chapter3end";
inline constexpr std::string_view kTreeLight = "treelight";
// "true" once the player has reached the place guarded by
// DiactivateSomethingWhenGetItem.
inline constexpr std::string_view kDiactivate = "diactivate";

// ---- Hearts, items and weapons ----------------------------------------------
// "four" or "five"; anything else leaves the scene's heart count.
inline constexpr std::string_view kHealth = "health";
inline constexpr std::string_view kHealthFour = "four";
inline constexpr std::string_view kHealthFive = "five";
inline constexpr std::string_view kItemHealth = "itemhealth";
inline constexpr std::string_view kMoreHealth = "morehealth";
inline constexpr std::string_view kItemSwap = "itemswap";
inline constexpr std::string_view kSwap = "swap";
inline constexpr std::string_view kSword = "sword";

// ---- Pets -------------------------------------------------------------------
// The selected pet, one of kFriendsWords ("zero" .. "five"); absent means none
// is selected (not "zero").
inline constexpr std::string_view kFriends = "friends";
inline constexpr std::array<std::string_view, 6> kFriendsWords = {"zero",  "one",  "two",
                                                                  "three", "four", "five"};
// Pet n (1..5) is unlocked when "friends" + n is "true".
inline constexpr std::string_view kFriends1 = "friends1";
inline constexpr std::string_view kFriends2 = "friends2";
inline constexpr std::string_view kFriends3 = "friends3";
inline constexpr std::string_view kFriends4 = "friends4";
inline constexpr std::string_view kFriends5 = "friends5";
inline constexpr int kPetCount = 5;
inline constexpr std::array<std::string_view, kPetCount> kFriendsKeys = {
    kFriends1, kFriends2, kFriends3, kFriends4, kFriends5};

// "friends" + n, n written in plain decimal.
inline std::string FriendsKey(int n) {
    return "friends" + std::to_string(n);
}

// ---- Sound switches ---------------------------------------------------------
// "false" silences; "true", absent or anything else means on.
inline constexpr std::string_view kSfxOn = "sfxon";
inline constexpr std::string_view kBgmOn = "bgmon";

// ---- Player options (Settings) -----------------------------------------------
// Strings: "false" turns the screen shake off (absent means on); "true" turns
// the assist mode's no-damage on (absent means off).
inline constexpr std::string_view kScreenShake = "screenshake";
inline constexpr std::string_view kNoDamage = "nodamage";
// Floats. Volumes of music and sound effects from 0 to 1 and the on-screen
// buttons' opacity from 0.3 to 1 (absent means 1); the buttons' size from
// 0.75 to 1.5 and the assist mode's game speed from 0.6 to 1 (absent or 0
// means 1). PlayerOptions.h reads them, clamped.
inline constexpr std::string_view kMusicVolume = "musicvolume";
inline constexpr std::string_view kSfxVolume = "sfxvolume";
inline constexpr std::string_view kButtonSize = "buttonsize";
inline constexpr std::string_view kButtonOpacity = "buttonopacity";
inline constexpr std::string_view kGameSpeed = "gamespeed";

// ---- On-screen button layout (floats) ---------------------------------------
// Local x and y of each button the player has moved. A coordinate of 0 counts
// as not placed.
inline constexpr std::string_view kLeftX = "leftX";
inline constexpr std::string_view kLeftY = "leftY";
inline constexpr std::string_view kRightX = "rightX";
inline constexpr std::string_view kRightY = "rightY";
inline constexpr std::string_view kJumpX = "jumpX";
inline constexpr std::string_view kJumpY = "jumpY";
inline constexpr std::string_view kAttackX = "attackX";
inline constexpr std::string_view kAttackY = "attackY";
inline constexpr std::string_view kSwapX = "swapX";
inline constexpr std::string_view kSwapY = "swapY";

struct LayoutKeyPair {
    std::string_view x;
    std::string_view y;
};
// In the order the layout is stored and restored: left, right, jump, attack, swap.
inline constexpr std::array<LayoutKeyPair, 5> kLayoutKeys = {{{kLeftX, kLeftY},
                                                              {kRightX, kRightY},
                                                              {kJumpX, kJumpY},
                                                              {kAttackX, kAttackY},
                                                              {kSwapX, kSwapY}}};

}  // namespace glowwood::keys
