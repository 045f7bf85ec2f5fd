// The sounds of the shipped scenes: each prop makes its own, wired in its
// template, and a page's solution hears them where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ShippedGame.h"

namespace glowwood {
namespace {

int Count(const std::vector<std::string>& v, const std::string& clip) {
    return static_cast<int>(std::count(v.begin(), v.end(), clip));
}

// The first page's solution pushes the box onto the button: the button goes
// down with its sound, and the box stays on it, so it never comes up again.
TEST(ShippedSounds, ABoxPushedOntoAButtonPlaysButtondown) {
    ShippedGame g;
    g.PlayReplay("Chapter1Page0");
    std::vector<std::string> played = g.Played();
    EXPECT_EQ(Count(played, "buttondown"), 1);
    EXPECT_EQ(Count(played, "buttonup"), 0);
}

// What each page's solution hears of the props' own sounds: every prop wired
// in its template (buttons, signs, the lift, gears, lamps, machines, portals,
// planks, bombs, thorns, an appearing heart), with no problem in the log. A
// count of 0 means heard, however often (how many times a box settles on a
// button is the physics' business); the others are exact.
TEST(ShippedSounds, EveryPropInAPageSolutionMakesItsSound) {
    struct Case {
        const char* replay;
        std::vector<std::pair<std::string, int>> counts;
    };
    const Case cases[] = {
        {"Chapter1Page2", {{"buttondown", 0}, {"signbothgreen", 0}, {"elevatorrun", 0}}},
        {"Chapter1Page3", {{"buttondown", 0}, {"buttonup", 1}}},
        {"Chapter1Page6", {{"portal", 1}}},
        {"Chapter2Page2", {{"lamp", 3}, {"portal", 1}, {"gear", 1}}},  // the machine, the gate
        {"Chapter2Page5", {{"item", 1}}},      // the heart that shows in the spider's rage
        {"Chapter3Page0", {{"portal", 1}, {"gear", 1}}},  // the machine, the bridge
        {"Chapter4Page1", {{"crack", 1}}},
        {"Chapter4Page2", {{"gear", 1}}},      // the spinning gear, all along
        {"Chapter5Page0", {{"explosion", 2}}},  // the flyer's two bombs
        {"Chapter5Page1", {{"elevatorrun", 1}}},
        {"Chapter5Page2", {{"spikeup", 0}, {"item", 1}}},  // thorns; the heart it drops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        ShippedGame g;
        g.PlayReplay(c.replay);
        std::vector<std::string> played = g.Played();
        for (auto& [clip, n] : c.counts) {
            if (n == 0)
                EXPECT_GT(Count(played, clip), 0) << clip;
            else
                EXPECT_EQ(Count(played, clip), n) << clip;
        }
        EXPECT_TRUE(g.problems().empty()) << g.problems().front();
    }
}

}  // namespace
}  // namespace glowwood
