/*
 * Checks a settings panel that shows two stored choices, rumble and full screen, as pairs of
 * objects of which one is active. The fixture builds the panel over a test world's store. The
 * tests then write a key and run a frame, or call one of the panel's methods, and compare the
 * active objects with the expected state. The store is what both sides share.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/DeviceSwitches.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class DeviceSwitchesTest : public ::testing::Test {
protected:
    // Adds a new panel on each call. The lists are filled before the frame runs, and keys that the
    // first display should show must be stored before the call.
    DeviceSwitches& Switches() {
        auto& sw = w.Add<DeviceSwitches>(w.Object("settings"));
        sw.rumbles = w.Objects(2, "rumble");
        sw.fullscreens = w.Objects(2, "fullscreen");
        w.Frame();
        return sw;
    }
    // Entry 0 of a pair stands for on and entry 1 for off, so a pair with both or neither active
    // fails.
    static void ExpectShows(const DeviceSwitches& sw, bool rumble, bool fullscreen) {
        EXPECT_EQ(sw.rumbles[0]->activeSelf(), rumble);
        EXPECT_EQ(sw.rumbles[1]->activeSelf(), !rumble);
        EXPECT_EQ(sw.fullscreens[0]->activeSelf(), fullscreen);
        EXPECT_EQ(sw.fullscreens[1]->activeSelf(), !fullscreen);
    }
    TestWorld w;
};

// Rumble is on unless stored "false"; full screen is off unless stored "true".
TEST_F(DeviceSwitchesTest, ButtonsShowTheStoredKeysAndFollowThem) {
    struct Case {
        const char *rumble, *fullscreen;
        bool rumbleOn, fullscreenOn;
    };
    for (const Case& c : {Case{nullptr, nullptr, true, false}, Case{"false", "true", false, true},
                          Case{"true", "false", true, false}, Case{"", "True", true, false}}) {
        SCOPED_TRACE(std::string(c.rumble ? c.rumble : "-") + "/" +
                     (c.fullscreen ? c.fullscreen : "-"));
        w.store().DeleteAll();
        if (c.rumble) w.store().SetString("rumble", c.rumble);
        if (c.fullscreen) w.store().SetString("fullscreen", c.fullscreen);
        // Counted after the case's own keys went in, so a panel that stored a default while
        // showing it would fail.
        const size_t before = w.store().Size();
        DeviceSwitches& sw = Switches();
        ExpectShows(sw, c.rumbleOn, c.fullscreenOn);
        EXPECT_EQ(w.store().Size(), before);  // nothing written
    }
    // F11 writes the key behind the panel's back: the next frame shows it.
    DeviceSwitches& sw = Switches();
    w.store().SetString("fullscreen", "true");
    w.Frame();
    ExpectShows(sw, true, true);
}

TEST_F(DeviceSwitchesTest, EachButtonWritesSavesAndShowsItsSwitch) {
    DeviceSwitches& sw = Switches();
    sw.RumbleSwitchONTOOFF();
    EXPECT_EQ(w.store().GetString("rumble"), "false");
    // No frame has run since the call, so the method itself must have saved the store.
    EXPECT_FALSE(w.store().Dirty());
    ExpectShows(sw, false, false);
    sw.FullscreenSwitchOFFTOON();
    EXPECT_EQ(w.store().GetString("fullscreen"), "true");
    ExpectShows(sw, false, true);
    sw.RumbleSwitchOFFTOON();
    sw.FullscreenSwitchONTOOFF();
    EXPECT_EQ(w.store().GetString("rumble"), "true");
    EXPECT_EQ(w.store().GetString("fullscreen"), "false");
    EXPECT_FALSE(w.store().Dirty());
    ExpectShows(sw, true, false);
}

}  // namespace
}  // namespace glowwood
