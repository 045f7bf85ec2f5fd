#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/ScreenFit.h"
#include "platform/input/Input.h"

namespace glowwood {

// Turns SDL's events into the game's InputEvents:
// - the left mouse button is finger 0 (down, moves while held, up);
// - touch fingers get small numbers from 1 while they are down;
// - keys by name: "Left", "Right", "Up", "Down", "A".."Z", "0".."9", "Space",
//   "Escape" (also the system back key), "Return";
// - gamepads: the left stick's x is the stick, the d-pad gives the arrow keys,
//   (the left stick's y the vertical stick, up +1), buttons "PadA", "PadB", "PadX", "PadY", "PadStart", and the back button
//   both "PadBack" and "Escape" (the back key).
// Positions are the game's screen pixels from the bottom-left corner. A name
// held by two sources at once (the Escape key and the back button) goes down
// once and up when the last of them lets go.
class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in points (what mouse events use) and the screen fit.
    void SetGeometry(glm::vec2 windowPoints, const ScreenFit& fit);

    // Appends the input events that `e` makes (none for other events). Opens
    // and closes game controllers as they come and go.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    // Lifts every finger and lets go of every key, button and the stick (the
    // window lost the focus: nothing stays held by a key-up that never comes).
    void ReleaseAll(std::vector<InputEvent>& out);

    // The game's name of a keyboard key, or nullptr for keys the game ignores.
    static const char* KeyName(SDL_Keycode key);
    // The game's name of a gamepad button ("PadA", "Left"...), or nullptr.
    static const char* ButtonName(std::uint8_t button);
    // The second name a d-pad button sends ("PadLeft"...), or nullptr.
    static const char* PadOnlyName(std::uint8_t button);

private:
    using Source = std::int64_t;  // a key, or a gamepad's button
    static Source PadSource(SDL_JoystickID pad, std::uint8_t button);
    glm::vec2 FromWindow(float x, float y) const;
    void Press(Source source, const char* name, std::vector<InputEvent>& out);
    void Release(Source source, std::vector<InputEvent>& out);
    void Stick(float value, std::vector<InputEvent>& out);
    void StickY(float value, std::vector<InputEvent>& out);
    int FreeFingerNumber() const;

    glm::vec2 window_{1280.0f, 720.0f};
    ScreenFit fit_;
    bool mouseDown_ = false;
    glm::vec2 mouseAt_{0.0f};
    struct Finger {
        int number;
        glm::vec2 at;
    };
    std::map<SDL_FingerID, Finger> fingers_;
    std::vector<std::pair<Source, std::string>> held_;  // what each source holds
    std::map<std::string, int> holders_;                // how many sources hold a name
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    float stick_ = 0;
    float stickY_ = 0;
};

}  // namespace glowwood
