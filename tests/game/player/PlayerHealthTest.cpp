// The heart row: clamping on the frame tick, slots shown and coloured, and
// the slot count raised by the stored "health".
#include <gtest/gtest.h>

#include "game/player/PlayerHealth.h"
#include "platform/render/Image.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

const Color kFull{0, 0.8f, 0, 1};
const Color kLost{0.8f, 0, 0, 1};

struct Row {
    TestWorld w;
    PlayerHealth* hearts = nullptr;
    std::vector<Image*> slots;

    Row(int slotCount, int health, int numOfHearts, const std::string& stored) {
        if (!stored.empty()) w.store().SetString("health", stored);
        GameObject& o = w.Object("hearts");
        hearts = &w.Add<PlayerHealth>(o);
        hearts->health = health;
        hearts->numOfHearts = numOfHearts;
        hearts->squareGreen = kFull;
        hearts->squareRed = kLost;
        for (int i = 0; i < slotCount; ++i) {
            Image& img = w.Add<Image>(w.Object("slot" + std::to_string(i), &o));
            slots.push_back(&img);
            hearts->squares.emplace_back(&img);
        }
    }
    // How many slots are shown, and how many of those are full.
    int Shown() const {
        int n = 0;
        for (Image* s : slots) n += s->enabled();
        return n;
    }
    int Full() const {
        int n = 0;
        for (Image* s : slots) n += s->enabled() && s->color == kFull;
        return n;
    }
};

TEST(PlayerHealth, TheFrameTickClampsAndRedrawsTheRow) {
    struct Case {
        const char* what;
        int slots, health, numOfHearts;
        const char* stored;
        int change;                              // added to health after the first frame
        int health2, numOfHearts2, shown, full;  // after one more frame
    };
    for (const Case& c : {
             Case{"a hazard takes 10 of 3", 5, 3, 3, "", -10, 0, 3, 3, 0},
             Case{"an item adds 10 to 2 of 4", 5, 2, 4, "", 10, 4, 4, 4, 4},
             Case{"stored five raises 3 slots", 5, 3, 3, "five", 0, 3, 5, 5, 3},
             Case{"stored four", 5, 2, 3, "four", 0, 2, 4, 4, 2},
             Case{"stored anything else", 5, 2, 3, "six", 0, 2, 3, 3, 2},
             Case{"more images than slots", 5, 1, 2, "", 0, 1, 2, 2, 1},
             Case{"fewer images than slots", 2, 4, 4, "", 0, 4, 4, 2, 2},
             Case{"no health left", 5, 0, 3, "", 0, 0, 3, 3, 0},
         }) {
        SCOPED_TRACE(c.what);
        Row r(c.slots, c.health, c.numOfHearts, c.stored);
        r.w.Frame();
        EXPECT_EQ(r.Shown(), c.shown);  // a stored count counts from the first frame
        r.hearts->health += c.change;
        // Within the tick that changed it the raw value is what others see.
        EXPECT_EQ(r.hearts->health, c.health + c.change);
        r.w.Frame();
        EXPECT_EQ(r.hearts->health, c.health2);
        EXPECT_EQ(r.hearts->numOfHearts, c.numOfHearts2);
        EXPECT_EQ(r.Shown(), c.shown);
        EXPECT_EQ(r.Full(), c.full);
        for (Image* s : r.slots) EXPECT_TRUE(s->color == kFull || s->color == kLost);
    }
}

// The stored count is read after the row is drawn, so a change shows one
// frame late, and a health above the old count is cut to it first.
TEST(PlayerHealth, AStoredSlotCountShowsOneFrameLate) {
    Row r(5, 3, 3, "");
    r.w.Frame();
    r.w.store().SetString("health", "five");
    r.hearts->health = 5;
    r.w.Frame();
    EXPECT_EQ(r.hearts->numOfHearts, 5);
    EXPECT_EQ(r.hearts->health, 3);
    EXPECT_EQ(r.Shown(), 3);
    r.w.Frame();
    EXPECT_EQ(r.Shown(), 5);
    EXPECT_EQ(r.Full(), 3);
}

}  // namespace
}  // namespace glowwood
