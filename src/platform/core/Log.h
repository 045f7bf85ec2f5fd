#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace glowwood {

// The developer log: plain lines for the people who make the game, never shown
// to the player. Lines go to stderr unless a sink is installed (tests capture
// them, the headless runner keeps stderr).
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Line(std::string_view line);
    // Installs a sink and returns the previous one; an empty sink means stderr.
    static Sink SetSink(Sink sink);
};

}  // namespace glowwood
