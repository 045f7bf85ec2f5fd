// The sounds of the shipped scenes: each prop makes its own, wired in its
// template, and a page's solution hears them where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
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
        {"Chapter2Page5", {{"item", 0}}},  // the heart that shows in the spider's rage
        {"Chapter3Page0", {{"portal", 2}, {"gear", 2}}},  // two machines: the bridge, the step
        {"Chapter4Page1", {{"crack", 12}}},               // each of the twelve planks stepped on
        // the spinning gears, heard from the start (their plays at waking leave the
        // capped event log as the gears' per-frame unpausing fills it on this long page)
        {"Chapter4Page2", {{"gear", 0}}},
        {"Chapter5Page0", {{"explosion", 130}}},  // the seven flyers' bombs, two a drop
        // The three lifts' motors, heard: a running motor's pause switch is logged every frame,
        // so on a page this long the log no longer holds their starts to count.
        {"Chapter5Page1", {{"elevatorrun", 0}}},  // the three lifts' motors
        // The road's lamps, its lifts and old planks, the thorns and the hearts (the plank's,
        // the one the boss drops): its lifts' motors fill the log, as on the page before.
        {"Chapter5Page2",
         {{"lamp", 0}, {"elevatorrun", 0}, {"crack", 0}, {"spikeup", 0}, {"item", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        ShippedGame g;
        g.PlayReplay(c.replay);
        std::vector<std::string> played = g.Played();
        for (auto& [clip, n] : c.counts) {
            if (n == 0)
                EXPECT_TRUE(g.Heard(clip)) << clip;
            else
                EXPECT_EQ(Count(played, clip), n) << clip;
        }
        EXPECT_TRUE(g.problems().empty()) << g.problems().front();
    }
}

// Every menu button answers with its sound: the screens' own buttons and those
// of the templates they place (each UI template carries its own UI player).
TEST(ShippedSounds, MenuButtonsMakeTheirSounds) {
    struct Case {
        const char* scene;
        std::vector<const char*> clicks;  // buttons pressed in turn
        const char* clip;                 // what the last one plays
    };
    const Case cases[] = {
        {"Start", {"tap"}, "click"},
        {"MainMenu", {"settings/Open"}, "popup"},
        {"MainMenu", {"settings/Open", "settings/SfxOn"}, "toggle"},
        {"MainMenu", {"settings/Open", "settings/Reset"}, "popup"},
        {"MainMenu", {"settings/Open", "settings/Close"}, "back"},
        {"MainMenu", {"pets/Open", "pets/Choose0"}, "toggle"},
        {"MainMenu", {"pets/Open", "pets/Close"}, "back"},
        {"MainMenu", {"credits/Open"}, "popup"},
        {"MainMenu", {"credits/Open", "credits/Close"}, "back"},
        {"MainMenu", {"settings/Open", "layout", "editor/Done"}, "back"},
        {"LevelSelect", {"select/Right"}, "pageturn"},
        {"LevelSelect", {"select/c1p0"}, "click"},
        {"LevelSelect", {"select/Right"}, "locked"},  // chapter 2's lock shows
        {"LevelSelect", {"select/Home"}, "back"},
        {"Tutorial", {"help/Open"}, "popup"},
        {"Chapter1Page0", {"pause/PauseButton"}, "click"},
        {"Chapter1Page0", {"pause/PauseButton", "pause/Resume"}, "back"},
        {"Chapter1Page0", {"gameover/Home"}, "back"},
        {"Chapter2Page0", {"swapbutton"}, "swap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.clicks.back());
        ShippedGame g;
        ASSERT_TRUE(g.Load(c.scene));
        g.test().Frame(2);
        for (const char* id : c.clicks) {
            g.world().System<AudioSystem>().ClearEvents();
            // Shown as its opener would show it.
            for (GameObject* o = g.world().FindById(id); o; o = o->parent()) o->SetActive(true);
            g.Click(id);
            g.test().Frame();
        }
        EXPECT_EQ(Count(g.Played(), c.clip), 1);
    }
}

}  // namespace
}  // namespace glowwood
