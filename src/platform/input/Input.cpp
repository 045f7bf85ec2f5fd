/*
 * Turns a frame's raw events into the state the game logic reads: touches with phases, keys held,
 * pressed and released, stick positions and the device used last. BeginFrame first ages what the
 * frame before left behind, then applies the new events in order, so it has to run once per frame
 * before the queries. The queries search static lists that the whole program shares.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

namespace {
bool Has(const std::vector<std::string>& v, std::string_view k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

// Held keys are dropped without being reported by GetKeyUp. The screen size and safe insets
// describe the display, not the player's input, and stay as set.
void Input::Reset() {
    touches_.clear();
    endNextFrame_.clear();
    held_.clear();
    down_.clear();
    up_.clear();
    events_.clear();
    stick_ = 0;
    stickY_ = 0;
    device_ = Device::Touch;
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    // Fingers lifted last frame are gone now; the rest stand still unless an
    // event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // These fingers showed as Began last frame. Marking them after the erase above lets Ended be
    // read for this whole frame; the next call removes them.
    for (int id : endNextFrame_)
        for (Touch& t : touches_)
            if (t.fingerId == id) t.phase = TouchPhase::Ended;
    endNextFrame_.clear();
    for (Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.clear();
    up_.clear();
    events_ = events;

    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                device_ = e.key.starts_with("Pad") ? Device::Gamepad : Device::Keyboard;
                // A repeated KeyDown for a held key changes nothing, so GetKeyDown reports a long
                // press once. A key pressed and released in one frame is in both down_ and up_ but
                // no longer in held_.
                if (!Has(held_, e.key)) {
                    held_.push_back(e.key);
                    down_.push_back(e.key);
                }
                break;
            case InputEvent::Type::KeyUp:
                if (Has(held_, e.key)) {
                    std::erase(held_, e.key);
                    up_.push_back(e.key);
                }
                break;
            case InputEvent::Type::PointerDown: {
                device_ = Device::Touch;
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.pointer; });
                // Keeps one touch per finger number; the new one goes to the back, which keeps the
                // order of going down.
                if (it != touches_.end()) touches_.erase(it);
                touches_.push_back(Touch{e.pointer, TouchPhase::Began, e.position, {}});
                break;
            }
            case InputEvent::Type::PointerMove:
                for (Touch& t : touches_)
                    if (t.fingerId == e.pointer && t.phase != TouchPhase::Ended) {
                        // Adds up over the frame: moves from x 100 to 110 and then 125 leave a
                        // delta of 25.
                        t.deltaPosition += e.position - t.position;
                        t.position = e.position;
                        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Type::PointerUp:
                for (Touch& t : touches_)
                    if (t.fingerId == e.pointer) {
                        t.deltaPosition += e.position - t.position;
                        t.position = e.position;
                        // A finger that went down and up within one frame is
                        // seen beginning now and ending on the next frame.
                        if (t.phase == TouchPhase::Began)
                            endNextFrame_.push_back(t.fingerId);
                        else
                            t.phase = TouchPhase::Ended;
                    }
                break;
            case InputEvent::Type::Axis:
                // Small drift of a resting stick must not switch the hints to the gamepad. The
                // value is stored regardless and holds until the next axis event.
                if (std::fabs(e.value) >= kStickDeadZone) device_ = Device::Gamepad;
                stick_ = std::clamp(e.value, -1.0f, 1.0f);
                break;
            case InputEvent::Type::AxisY:
                if (std::fabs(e.value) >= kStickDeadZone) device_ = Device::Gamepad;
                stickY_ = std::clamp(e.value, -1.0f, 1.0f);
                break;
        }
    }
}

bool Input::GetKey(std::string_view key) { return Has(held_, key); }
bool Input::GetKeyDown(std::string_view key) { return Has(down_, key); }
bool Input::GetKeyUp(std::string_view key) { return Has(up_, key); }
// The key stays in held_ and its event in events_, so GetKey still answers true.
void Input::ConsumeKeyDown(std::string_view key) {
    std::erase_if(down_, [key](const std::string& k) { return k == key; });
}

// Keys win over the stick, but opposite keys cancel out and let it through: Left and D with the
// stick at 0.5 give 0.5. Unknown axis names give 0.
float Input::GetAxis(std::string_view axis) {
    if (axis == "Vertical") {
        float keys = 0;
        if (GetKey("Down") || GetKey("S")) keys -= 1;
        if (GetKey("Up") || GetKey("W")) keys += 1;
        if (keys != 0) return keys;
        return std::fabs(stickY_) < kStickDeadZone ? 0.0f : stickY_;
    }
    if (axis != "Horizontal") return 0;
    float keys = 0;
    if (GetKey("Left") || GetKey("A")) keys -= 1;
    if (GetKey("Right") || GetKey("D")) keys += 1;
    if (keys != 0) return keys;
    return std::fabs(stick_) < kStickDeadZone ? 0.0f : stick_;
}

}  // namespace glowwood
