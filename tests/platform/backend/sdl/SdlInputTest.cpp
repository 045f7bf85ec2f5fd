/*
 * Feeds hand-built SDL events to the input translator and compares the resulting game events
 * exactly and in order. The fixture's SdlInput remembers held buttons, fingers, keys and stick
 * positions, so within a test each Feed continues from the state the last one left, while every
 * test starts with a new one. Expected positions are in game-screen units with y growing upwards,
 * whereas SDL's y grows downwards. The last two tests need no fixture: they call static functions
 * that sort system events into quit or save and work out how much audio to queue.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlInput.h"

namespace glowwood {
namespace {

using Events = std::vector<InputEvent>;

// SDL_Event is a union, so the type decides which member is filled. A motion event's button state
// stays 0, which means the translator has to know from the earlier button-down that the mouse is
// held.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
// The default touch id is an ordinary device, unlike SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the keycode is filled in; the scancode stays 0, so the tests rely on translation by
// keycode.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// The default pad id is the same as in Axis, so buttons and sticks belong to one device.
SDL_Event Pad(Uint32 type, Uint8 button, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    e.cbutton.which = pad;
    return e;
}

// SDL's axis values run from -32768 to 32767.
SDL_Event Axis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    e.caxis.which = pad;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // A window of 640x360 points with twice as many pixels (a high-density screen).
    void SetUp() override { input.SetGeometry({640, 360}, ScreenFit{{1280, 720}, {1280, 720}}); }
    // Everything is appended to one list, so an SDL event may add several game events or none and
    // their order is kept. Held state is not reset between calls.
    Events Feed(std::initializer_list<SDL_Event> events) {
        Events out;
        for (const SDL_Event& e : events) input.Translate(e, out);
        return out;
    }
    SdlInput input;
};

TEST_F(SdlInputTest, MouseIsFingerZeroFromTheBottomLeftAndMovesOnlyWhileHeld) {
    Events out = Feed({Mouse(SDL_MOUSEMOTION, 5, 5),  // not held: nothing
                       Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 100, 100),
                       Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT),
                       Mouse(SDL_MOUSEBUTTONUP, 100, 110), Mouse(SDL_MOUSEMOTION, 1, 1)});
    // Points are doubled to pixels and y is flipped: (10, 20) becomes (20, 40), then 720 - 40 =
    // 680. The release at (100, 110) gives (200, 720 - 220 = 500). The right button neither starts
    // a press nor ends the left one.
    EXPECT_EQ(out, (Events{InputEvent::Down(0, {20, 680}), InputEvent::Move(0, {200, 520}),
                           InputEvent::Up(0, {200, 500})}));
    // Mouse events that a touch makes are left to the finger events.
    EXPECT_TRUE(
        Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}).empty());
}

TEST_F(SdlInputTest, PositionsLandOnTheFittedGameScreen) {
    // A 1280x720 game in a taller 1280x1000 window: bars of 140 above and below.
    input.SetGeometry({1280, 1000}, ScreenFit{{1280, 720}, {1280, 1000}});
    // The bar is taken off before the flip: y 500 - 140 = 360 from the top, and 720 - 360 = 360. A
    // finger's fraction covers the whole window, bars included: 0.86 of 1000 is 860, less 140 is
    // 720, the bottom edge, so 0.
    Events out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 640, 500), Mouse(SDL_MOUSEMOTION, 0, 140),
                       Finger(SDL_FINGERDOWN, 1, 1.0f, 860.0f / 1000.0f)});
    EXPECT_EQ(out, (Events{InputEvent::Down(0, {640, 360}), InputEvent::Move(0, {0, 720}),
                           InputEvent::Down(1, {1280, 0})}));
}

TEST_F(SdlInputTest, FingersGetSmallNumbersFromOne) {
    // Number 0 belongs to the mouse, so fingers start at 1. SDL's own ids may be large and are
    // matched again on motion and release. A touch with SDL_MOUSE_TOUCHID was made from the mouse
    // and would count the same press twice.
    Events out =
        Feed({Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2002, 0.25f, 0.0f),
              Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f), Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f),
              Finger(SDL_FINGERDOWN, 3003, 1.0f, 1.0f),    // takes the freed 1
              Finger(SDL_FINGERMOTION, 4004, 0.1f, 0.1f),  // never went down
              Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    // Finger 2 is still down when 3003 arrives, so the new finger takes the lowest free number, 1,
    // and not 3. The motion to 0.25 gives 720 - 180 = 540.
    EXPECT_EQ(out, (Events{InputEvent::Down(1, {640, 360}), InputEvent::Down(2, {320, 720}),
                           InputEvent::Move(1, {640, 540}), InputEvent::Up(1, {640, 540}),
                           InputEvent::Down(1, {1280, 0})}));
}

TEST_F(SdlInputTest, KeysByName) {
    // A null name means that the key makes no event.
    struct Case {
        SDL_Keycode sym;
        const char* name;
    };
    // SDLK_AC_BACK, the Android back button, shares the name "Escape" with the Escape key.
    for (const Case& c :
         {Case{SDLK_LEFT, "Left"}, Case{SDLK_RIGHT, "Right"}, Case{SDLK_UP, "Up"},
          Case{SDLK_DOWN, "Down"}, Case{SDLK_a, "A"}, Case{SDLK_z, "Z"}, Case{SDLK_f, "F"},
          Case{SDLK_0, "0"}, Case{SDLK_9, "9"}, Case{SDLK_SPACE, "Space"},
          Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_AC_BACK, "Escape"}, Case{SDLK_RETURN, "Return"},
          Case{SDLK_F1, nullptr}, Case{SDLK_LSHIFT, nullptr}}) {
        const char* got = SdlInput::KeyName(c.sym);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        if (c.name) {
            EXPECT_STREQ(got, c.name) << c.sym;
        } else {
            EXPECT_EQ(got, nullptr) << c.sym;
        }
    }
    // Auto-repeat is one press; keys the game does not know make nothing.
    Events out = Feed({Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_d, true),
                       Key(SDL_KEYDOWN, SDLK_F1), Key(SDL_KEYUP, SDLK_d), Key(SDL_KEYUP, SDLK_d)});
    // Five events make two: the repeat and F1 are dropped, and the second key-up finds D already
    // released.
    EXPECT_EQ(out, (Events{InputEvent::KeyDown("D"), InputEvent::KeyUp("D")}));
}

TEST_F(SdlInputTest, GamepadButtonsStickAndTheBackButtonAsTheBackKey) {
    struct Case {
        Uint8 button;
        Events events;  // down, then up
    };
    auto press = [](const char* name) {
        return Events{InputEvent::KeyDown(name), InputEvent::KeyUp(name)};
    };
    // The d-pad presses the arrows and then its own name, so that the game
    // knows a pad is in use.
    auto dpad = [](const char* arrow, const char* pad) {
        return Events{InputEvent::KeyDown(arrow), InputEvent::KeyDown(pad),
                      InputEvent::KeyUp(arrow), InputEvent::KeyUp(pad)};
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, press("PadA")},
                          Case{SDL_CONTROLLER_BUTTON_B, press("PadB")},
                          Case{SDL_CONTROLLER_BUTTON_X, press("PadX")},
                          Case{SDL_CONTROLLER_BUTTON_Y, press("PadY")},
                          Case{SDL_CONTROLLER_BUTTON_START, press("PadStart")},
                          Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, press("PadLB")},
                          Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, press("PadRB")},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, dpad("Left", "PadLeft")},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, dpad("Right", "PadRight")},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, dpad("Up", "PadUp")},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, dpad("Down", "PadDown")}}) {
        // The cases share one SdlInput, so each has to release what it pressed; a name left held
        // would change the cases that follow.
        EXPECT_EQ(
            Feed({Pad(SDL_CONTROLLERBUTTONDOWN, c.button), Pad(SDL_CONTROLLERBUTTONUP, c.button)}),
            c.events);
    }
    // Back is "Escape" and "PadBack"; with the Escape key also held, Escape
    // goes up only when both have let go.
    Events out = Feed(
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), Key(SDL_KEYDOWN, SDLK_ESCAPE),
         Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_BACK), Key(SDL_KEYUP, SDLK_ESCAPE)});
    // Escape has two holders here. The key's press adds no second KeyDown, and letting go of Back
    // releases only "PadBack", because the keyboard still holds Escape.
    EXPECT_EQ(out, (Events{InputEvent::KeyDown("Escape"), InputEvent::KeyDown("PadBack"),
                           InputEvent::KeyUp("PadBack"), InputEvent::KeyUp("Escape")}));

    // 16384 of 32768 is 0.5. The change to 16390 is too small to make an event. Y at 32767 is
    // fully down, so -1, and X at -32768 is fully left, also -1.
    out = Feed({Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384), Axis(SDL_CONTROLLER_AXIS_LEFTX, 16390),
                Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)});
    // The left stick's y is the vertical stick, up +1 (SDL's y grows downwards).
    EXPECT_EQ(out, (Events{InputEvent::Stick(0.5f), InputEvent::StickY(-1.0f),
                           InputEvent::Stick(-1.0f)}));

    // A pad that goes away lets go of what it held.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // This has to be the default id of Pad and Axis, or the removal would be for a pad that holds
    // nothing.
    gone.cdevice.which = 3;
    out = Feed({Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), gone});
    // The earlier Feed left both stick axes at -1, so the removal also has to centre them;
    // otherwise the game would go on seeing a tilted stick.
    EXPECT_EQ(out, (Events{InputEvent::KeyDown("PadA"), InputEvent::KeyUp("PadA"),
                           InputEvent::Stick(0), InputEvent::StickY(0)}));
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverything) {
    Events out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f),
                       Key(SDL_KEYDOWN, SDLK_RIGHT)});
    // Drops the three presses, so that the list holds just what ReleaseAll adds.
    out.clear();
    input.ReleaseAll(out);
    // The releases carry the last known positions, since there is no SDL event to take them from:
    // the mouse at (20, 680) and the finger, numbered 1, at (640, 360).
    EXPECT_EQ(out, (Events{InputEvent::Up(0, {20, 680}), InputEvent::Up(1, {640, 360}),
                           InputEvent::KeyUp("Right")}));
    out.clear();
    // The first call also forgot what was held, so a second one has nothing to release.
    input.ReleaseAll(out);
    EXPECT_TRUE(out.empty());
    // The key-up that arrives late changes nothing.
    EXPECT_TRUE(Feed({Key(SDL_KEYUP, SDLK_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 1, 1)}).empty());
}

TEST(SdlApp, WindowAndSystemEventsQuitOrSave) {
    // Window events share one type, SDL_WINDOWEVENT; the window.event field tells close, focus
    // loss and resize apart.
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    using L = SdlApp::Lifecycle;
    struct Case {
        SDL_Event e;
        L want;
    };
    // A mobile system may end an app in the background without a further event, so going there has
    // to save, not wait for a quit.
    for (const Case& c :
         {Case{plain(SDL_QUIT), L::Quit}, Case{window(SDL_WINDOWEVENT_CLOSE), L::Quit},
          Case{plain(SDL_APP_TERMINATING), L::Quit},
          Case{window(SDL_WINDOWEVENT_FOCUS_LOST), L::Save},
          Case{plain(SDL_APP_WILLENTERBACKGROUND), L::Save},
          Case{plain(SDL_APP_DIDENTERBACKGROUND), L::Save},
          Case{window(SDL_WINDOWEVENT_RESIZED), L::None}, Case{plain(SDL_KEYDOWN), L::None}}) {
        EXPECT_EQ(SdlApp::Classify(c.e), c.want) << c.e.type;
    }
}

TEST(SdlAudio, KeepsAboutSixtyMillisecondsQueued) {
    struct Case {
        size_t queued;
        size_t mix;
    };
    // 60 ms at 48000 frames a second is 2880, and what is already queued is taken off: 2880 - 1000
    // = 1880. With 9000 queued the answer has to be 0; an unchecked size_t subtraction would wrap
    // round to a huge count.
    for (const Case& c : {Case{0, 2880}, Case{1000, 1880}, Case{2880, 0}, Case{9000, 0}})
        EXPECT_EQ(SdlAudio::FramesToQueue(c.queued, 48000), c.mix) << c.queued;
}

}  // namespace
}  // namespace glowwood
