#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace glowwood {

// The developer log: plain lines for the people who make the game, never shown
// to the player. Lines go to stderr unless a sink is installed (tests capture
// them, the headless runner keeps stderr).
//
// A line is a problem (broken data, a missing asset, a refused write, a call
// the game should not have made); a note is news that is no problem (an
// achievement unlocked, the result of a sign-in). Both reach the sink; only
// problems reach the problem watch, which the soak uses to fail a run.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;
    // Longer lines are cut in the middle (ShortLine): every piece of input a
    // line quotes is cut short where it is written, this is the last guard.
    static constexpr size_t kMaxLine = 1000;

    static void Line(std::string_view line);
    static void Note(std::string_view line);
    // Installs a sink and returns the previous one; an empty sink means stderr.
    static Sink SetSink(Sink sink);
    // Sees every problem line after the sink has; returns the previous watch.
    static Sink SetProblemWatch(Sink watch);
};

}  // namespace glowwood
