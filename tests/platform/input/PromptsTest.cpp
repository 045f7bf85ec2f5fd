/*
 * Checks that prompt tokens turn into the words for the device in use, and that Input works out
 * this device from the latest events.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/Prompts.h"

namespace glowwood {
namespace {

TEST(Prompts, TokensShowTheWordsOfTheDeviceInUse) {
    Prompts::Clear();
    // The words come in the order touch, keyboard, gamepad.
    Prompts::Set("jump", {"tap Jump", "press Space", "press A"});
    struct Case {
        const char* text;
        Device device;
        const char* shown;
    };
    // A capital in the token's name carries over to its words, so {Jump} gives "Press A". Unknown
    // tokens and a brace that is never closed are left as written.
    for (const Case& c : {
             Case{"{jump} to jump", Device::Touch, "tap Jump to jump"},
             Case{"{jump} to jump", Device::Keyboard, "press Space to jump"},
             Case{"{Jump} to jump", Device::Gamepad, "Press A to jump"},
             Case{"a {jump}, a {jump}", Device::Keyboard, "a press Space, a press Space"},
             Case{"{run} stays", Device::Touch, "{run} stays"},
             Case{"a lone { brace", Device::Touch, "a lone { brace"},
             Case{"no tokens", Device::Gamepad, "no tokens"},
         }) {
        EXPECT_EQ(Prompts::Expand(c.text, c.device), c.shown) << c.text;
    }
    Prompts::Clear();
}

TEST(Prompts, TheDeviceIsTheOneOfTheLastKeyButtonStickOrTouch) {
    Input::Reset();
    // Touch is the answer before any event has come.
    EXPECT_EQ(Input::lastDevice(), Device::Touch);
    struct Step {
        InputEvent e;
        Device after;
    };
    // The steps build on each other: the weak stick move expects Touch because the step before it
    // left the device there.
    for (const Step& s : {Step{InputEvent::KeyDown("Space"), Device::Keyboard},
                          Step{InputEvent::KeyDown("PadA"), Device::Gamepad},
                          Step{InputEvent::Down(0, {10, 10}), Device::Touch},
                          Step{InputEvent::Stick(0.1f), Device::Touch},  // inside the dead zone
                          Step{InputEvent::StickY(0.8f), Device::Gamepad},
                          Step{InputEvent::KeyDown("Left"), Device::Keyboard}}) {
        Input::BeginFrame({s.e});
        EXPECT_EQ(Input::lastDevice(), s.after);
    }
    // Clears the static input state, so that the last device does not leak into later tests.
    Input::Reset();
}

}  // namespace
}  // namespace glowwood
