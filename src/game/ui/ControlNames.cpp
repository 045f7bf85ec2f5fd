/*
 * Gives each hint token its wording for three input devices. A hint containing "{jump}" reads "tap
 * Jump" on touch, "press Space" with a keyboard and "press A" with a gamepad.
 */
#include "game/ui/ControlNames.h"

#include "platform/input/Prompts.h"

namespace glowwood {

void RegisterControlNames() {
    // touch, keyboard, gamepad: the words a hint shows for "{token}".
    Prompts::Set("move", {"hold \u25C0 or \u25B6", "hold the arrow keys", "tilt the stick"});
    // Unlike "move" and "jump", the tokens "left", "right" and "pause" name a control without a
    // verb, so the hint's own text has to supply it.
    Prompts::Set("left", {"\u25C0", "\u2190", "left on the stick"});
    Prompts::Set("right", {"\u25B6", "\u2192", "right on the stick"});
    Prompts::Set("jump", {"tap Jump", "press Space", "press A"});
    Prompts::Set("sword", {"tap Sword", "press J", "press X"});
    Prompts::Set("swap", {"tap Swap", "press Q", "press Y"});
    Prompts::Set("use", {"tap Use", "press E", "press B"});
    Prompts::Set("steer", {"hold a finger where it should fly", "steer it with the arrow keys",
                           "steer it with the stick"});
    Prompts::Set("pause", {"the pause button", "Escape", "Start"});
    Prompts::Set("ok", {"tap", "press Return", "press A"});
    Prompts::Set("anykey", {"tap the screen", "press any key", "press any button"});
}

}  // namespace glowwood
