#pragma once
#include <string>
#include <string_view>

namespace glowwood {

// The kind of input the player used last: hints name the controls of that one.
enum class Device { Touch, Keyboard, Gamepad };

// What a control is called on each device, for texts that name controls. A
// text writes "{jump}" and shows "tap Jump", "press Space" or "press A" as the
// player's device changes; "{Jump}" starts the words with a capital. The game
// fills the table once at start (names the engine does not know).
class Prompts {
public:
    struct Names {
        std::string touch, keyboard, gamepad;
    };
    static void Set(const std::string& token, Names names);
    static void Clear();
    static const Names* Find(std::string_view token);

    // `text` with every known {token} replaced by the device's words; unknown
    // tokens and a lone brace stay as written.
    static std::string Expand(std::string_view text, Device device);
};

}  // namespace glowwood
