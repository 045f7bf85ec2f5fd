#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Prompts.h"

namespace glowwood {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase p);

// One finger on the screen (the mouse counts as one finger). Positions are
// screen pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

// A raw input event, as a backend or a replay delivers it. Keys are named
// ("Left", "A", "Space", "Escape", "F", gamepad buttons "PadA", "PadBack"...).
struct InputEvent {
    // Axis: the gamepad's horizontal stick; AxisY: its vertical stick (up is +1).
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Axis, AxisY };
    Type type = Type::KeyDown;
    std::string key;       // keys
    int pointer = 0;       // pointers
    glm::vec2 position{};  // pointers, screen pixels from the bottom-left
    float value = 0;       // the gamepad's stick (horizontal or vertical)

    static InputEvent KeyDown(std::string k) { return {Type::KeyDown, std::move(k), 0, {}, 0}; }
    static InputEvent KeyUp(std::string k) { return {Type::KeyUp, std::move(k), 0, {}, 0}; }
    static InputEvent Down(int id, glm::vec2 p) { return {Type::PointerDown, {}, id, p, 0}; }
    static InputEvent Move(int id, glm::vec2 p) { return {Type::PointerMove, {}, id, p, 0}; }
    static InputEvent Up(int id, glm::vec2 p) { return {Type::PointerUp, {}, id, p, 0}; }
    static InputEvent Stick(float v) { return {Type::Axis, {}, 0, {}, v}; }
    static InputEvent StickY(float v) { return {Type::AxisY, {}, 0, {}, v}; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The input of the current frame, as the game logic reads it.
class Input {
public:
    // Applies the events that arrived since the last frame.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();

    static int touchCount() { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down; index 0 is the first.
    static const Touch& GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& touches() { return touches_; }

    static bool GetKey(std::string_view key);      // held
    static bool GetKeyDown(std::string_view key);  // went down this frame
    static bool GetKeyUp(std::string_view key);    // went up this frame
    // Takes a key's going down away from the rest of the frame (a menu panel
    // used the back key): GetKeyDown answers false for it from now on.
    static void ConsumeKeyDown(std::string_view key);
    // "Horizontal": arrows or A/D give -1 or 1; otherwise the gamepad stick.
    // "Vertical": Down/S and Up/W give -1 or 1; otherwise the stick's y.
    static float GetAxis(std::string_view axis);

    // This frame's events, in order (the UI reads the pointer events).
    static const std::vector<InputEvent>& events() { return events_; }

    // The device of the last key, button, stick or touch (a gamepad's buttons
    // are the keys named "Pad..."; the d-pad also sends "PadLeft" and so on).
    static Device lastDevice() { return device_; }
    static void SetLastDevice(Device d) { device_ = d; }

    // What the device keeps out of the screen's edges (a notch, rounded
    // corners), in screen pixels: left, bottom, right, top.
    static glm::vec4 safeInsets() { return safeInsets_; }
    static void SetSafeInsets(glm::vec4 insets) { safeInsets_ = insets; }

    static glm::vec2 screenSize() { return screenSize_; }
    static void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

    static constexpr float kStickDeadZone = 0.2f;

private:
    static inline std::vector<Touch> touches_;
    static inline std::vector<int> endNextFrame_;
    static inline std::vector<std::string> held_, down_, up_;
    static inline std::vector<InputEvent> events_;
    static inline float stick_ = 0;
    static inline float stickY_ = 0;
    static inline glm::vec2 screenSize_{1280, 720};
    static inline Device device_ = Device::Touch;
    static inline glm::vec4 safeInsets_{0.0f};
};

}  // namespace glowwood
