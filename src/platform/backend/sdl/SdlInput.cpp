/*
 * Turns SDL events into the game's input events, with pointers placed on the game's screen. Keys
 * and pad buttons go through Press and Release, which share `held_` (which source holds which
 * name) and `holders_` (how many sources hold a name), so a name held by two sources goes down
 * once and up once. The mouse is finger 0 and touches are numbered from 1. SetGeometry must follow
 * changes of the window, as positions are mapped with the last fit given. ReleaseAll ends whatever
 * is still down.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

namespace {
// Indexed by the distance from SDLK_a, which works because SDL's letter keycodes are consecutive.
constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                      "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                      "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Sources above this are gamepad buttons; keyboard keys sit below it.
constexpr std::int64_t kPadSources = std::int64_t{1} << 40;
// The stick moves in steps of this much, so that a resting stick's noise does
// not fill a recording with events.
constexpr float kStickStep = 0.01f;
}  // namespace

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::SetGeometry(glm::vec2 windowPoints, const ScreenFit& fit) {
    window_ = windowPoints;
    fit_ = fit;
}

// Returns null for a key the game has no name for, and Translate drops it. Several keys may share
// a name, such as the two Enter keys; the holder count keeps them apart.
const char* SdlInput::KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
    // SDL numbers the keypad 1 to 9 and puts 0 after them, so 0 needs its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kDigits[1 + key - SDLK_KP_1];
    switch (key) {
        case SDLK_KP_0:
            return "0";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_SPACE:
            return "Space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        default:
            return nullptr;
    }
}

const char* SdlInput::ButtonName(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "PadA";
        case SDL_CONTROLLER_BUTTON_B:
            return "PadB";
        case SDL_CONTROLLER_BUTTON_X:
            return "PadX";
        case SDL_CONTROLLER_BUTTON_Y:
            return "PadY";
        case SDL_CONTROLLER_BUTTON_START:
            return "PadStart";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "PadBack";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "PadLB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "PadRB";
        // The d-pad takes the arrow keys' names, so the game can treat both alike.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        default:
            return nullptr;
    }
}

const char* SdlInput::PadOnlyName(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "PadRight";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "PadDown";
        default:
            return nullptr;
    }
}

// Packs pad and button into one number: pad 2 with button 3 gives 2^40 + 2 * 256 + 3. The cast to
// unsigned keeps the id from turning negative; shifted by 8 it stays below 2^40, and a button fits
// the low 8 bits, so no two pairs collide.
SdlInput::Source SdlInput::PadSource(SDL_JoystickID pad, std::uint8_t button) {
    return kPadSources + (static_cast<std::int64_t>(static_cast<std::uint32_t>(pad)) << 8) + button;
}

glm::vec2 SdlInput::FromWindow(float x, float y) const {
    // Mouse positions are in points; the drawable area may have more pixels.
    const glm::vec2 perPoint(window_.x > 0 ? fit_.drawable.x / window_.x : 1.0f,
                             window_.y > 0 ? fit_.drawable.y / window_.y : 1.0f);
    // With 1280x720 points over 2560x1440 pixels and a game screen of that pixel size, the mouse
    // at (640, 180) is pixel (1280, 360) and lands at (1280, 1080), since y is counted from the
    // bottom.
    return fit_.ToGame(glm::vec2(x, y) * perPoint);
}

// One source may hold several names at once, so both source and name are compared.
void SdlInput::Press(Source source, const char* name, std::vector<InputEvent>& out) {
    for (auto& [s, n] : held_)
        if (s == source && n == name) return;  // already down (a key's auto-repeat)
    held_.emplace_back(source, name);
    // Only the first holder sends an event: with the left arrow key down, pressing left on the
    // d-pad raises the count from 1 to 2 silently.
    if (holders_[name]++ == 0) out.push_back(InputEvent::KeyDown(name));
}

// Drops all names the source holds, and does nothing for a source that holds none, so callers need
// not check first.
void SdlInput::Release(Source source, std::vector<InputEvent>& out) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->first != source) {
            ++it;
            continue;
        }
        auto h = holders_.find(it->second);
        // The key goes up only when its last holder lets go; the entry is then removed.
        if (h != holders_.end() && --h->second == 0) {
            out.push_back(InputEvent::KeyUp(it->second));
            holders_.erase(h);
        }
        it = held_.erase(it);
    }
}

// Rounds to the step and sends only changes: 0.537 becomes 0.54, and a following 0.542 sends
// nothing. The clamp also catches SDL's lowest axis value, as -32768 / 32767 is just below -1.
void SdlInput::StickY(float value, std::vector<InputEvent>& out) {
    value = std::round(std::clamp(value, -1.0f, 1.0f) / kStickStep) * kStickStep;
    if (value == 0) value = 0;  // no "-0"
    if (value == stickY_) return;
    stickY_ = value;
    out.push_back(InputEvent::StickY(value));
}

void SdlInput::Stick(float value, std::vector<InputEvent>& out) {
    value = std::round(std::clamp(value, -1.0f, 1.0f) / kStickStep) * kStickStep;
    if (value == 0) value = 0;  // no "-0"
    if (value == stick_) return;
    stick_ = value;
    out.push_back(InputEvent::Stick(value));
}

// Gives the lowest number not in use: with fingers 1 and 3 down, the next is 2. Numbers are reused
// once a finger lifts.
int SdlInput::FreeFingerNumber() const {
    for (int n = 1;; ++n) {
        bool used = false;
        for (auto& [id, f] : fingers_) used = used || f.number == n;
        if (!used) return n;
    }
}

void SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = KeyName(e.key.keysym.sym);
            if (!name) break;
            if (e.type == SDL_KEYDOWN)
                Press(e.key.keysym.sym, name, out);
            else
                Release(e.key.keysym.sym, out);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; they are taken as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown_) break;
            mouseDown_ = true;
            mouseAt_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(InputEvent::Down(0, mouseAt_));
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the button is held; hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseAt_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(InputEvent::Move(0, mouseAt_));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // After ReleaseAll the real button-up may still arrive; it is dropped here, so the
            // finger does not go up twice.
            if (!mouseDown_) break;
            mouseDown_ = false;
            mouseAt_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(InputEvent::Up(0, mouseAt_));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse also arrives as a finger on some systems; it is finger 0 already.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives touches as fractions of the window, so they are scaled by the pixels
            // directly and skip the points that FromWindow handles. On 1280x720, (0.5, 0.25) is
            // pixel (640, 180).
            const glm::vec2 at = fit_.ToGame(glm::vec2(e.tfinger.x, e.tfinger.y) * fit_.drawable);
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already known is ignored. Moves and lifts of an
                // unknown finger are dropped as well, as after ReleaseAll.
                if (it != fingers_.end()) break;
                const int number = FreeFingerNumber();
                fingers_.emplace(e.tfinger.fingerId, Finger{number, at});
                out.push_back(InputEvent::Down(number, at));
            } else if (it != fingers_.end()) {
                it->second.at = at;
                if (e.type == SDL_FINGERMOTION) {
                    out.push_back(InputEvent::Move(it->second.number, at));
                } else {
                    out.push_back(InputEvent::Up(it->second.number, at));
                    fingers_.erase(it);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // `which` is a device index in this event but an instance id in the button and
                // removal events, so the pads are kept by instance id.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // The same pad can be announced twice; the extra open is closed again to keep
                // SDL's count even.
                if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            // Button-ups cannot be counted on from a pad that is gone, so each button it could
            // hold is let go.
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                Release(PadSource(id, static_cast<std::uint8_t>(b)), out);
            // Centres the stick too, or the game would go on steering with the last value.
            Stick(0, out);
            StickY(0, out);
            auto it = pads_.find(id);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::uint8_t button = e.cbutton.button;
            const char* name = ButtonName(button);
            if (!name) break;
            const Source source = PadSource(e.cbutton.which, button);
            // One call lifts all the names the button pressed, such as "Escape" and "PadBack".
            if (e.type == SDL_CONTROLLERBUTTONUP) {
                Release(source, out);
                break;
            }
            // The back button is also the game's back key, B the menus' back;
            // the d-pad presses the arrows and says it was the pad. The pad's own
            // name goes last, so that the game sees a gamepad in use.
            if (button == SDL_CONTROLLER_BUTTON_BACK) Press(source, "Escape", out);
            if (const char* pad = PadOnlyName(button)) {
                Press(source, name, out);
                Press(source, pad, out);
            } else {
                Press(source, name, out);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Stick(static_cast<float>(e.caxis.value) / 32767.0f, out);
            // SDL's y grows downwards; the game's up is +1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                StickY(-static_cast<float>(e.caxis.value) / 32767.0f, out);
            break;
        default:
            break;
    }
}

// Ends all input in progress, so the game is not left with anything down while the window lacks
// the focus. Pointers go up at their last known positions, since there is no event to take one
// from.
void SdlInput::ReleaseAll(std::vector<InputEvent>& out) {
    if (mouseDown_) {
        mouseDown_ = false;
        out.push_back(InputEvent::Up(0, mouseAt_));
    }
    for (auto& [id, f] : fingers_) out.push_back(InputEvent::Up(f.number, f.at));
    fingers_.clear();
    while (!held_.empty()) Release(held_.front().first, out);
    // These send an event only if the stick was off centre.
    Stick(0, out);
    StickY(0, out);
}

}  // namespace glowwood
