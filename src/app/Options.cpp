/*
 * Turns the words of the command line into Options, or into an error text for the player.
 * ParseOptions takes an optional command first, then reads the flags from left to right, and
 * checks which of them belong together only after the last one. Numbers go through ParseNumber,
 * which accepts a text only if all of it is a number. The command has to stand first because the
 * meaning of some later words depends on it.
 */
#include "app/Options.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>

#ifndef GLOWWOOD_VERSION
// Must be a string literal, also when the build defines it, because VersionText joins it to the
// literal before it.
#define GLOWWOOD_VERSION "0"
#endif

namespace glowwood {

const char* VersionText() {
    return "glowwood " GLOWWOOD_VERSION;
}

// Plain text that the parser does not read, so a flag added or changed in ParseOptions has to be
// changed here by hand.
const char* UsageText() {
    return "usage:\n"
           "  glowwood [--scene NAME] [--data-dir DIR] [--record FILE] [--dev] [--games-offline]\n"
           "           [--fullscreen]                         play in a window (from \"Start\")\n"
           "  glowwood run [--headless] --scene NAME [--frames N] [--replay FILE] [--record FILE]\n"
           "               [--data-dir DIR] [--seed S] [--dump-settings] [--dump-run]\n"
           "  glowwood play --replay FILE [--headless] [--frames N]   watch a replay\n"
           "  glowwood check [DIR]                            check scenes and templates\n"
           "  glowwood check --layout [DIR]                   every scene at 1024x768, 1280x720,\n"
           "                      2340x1080 and 2560x1080: texts in their boxes, no overlapping\n"
           "                      buttons, no control over the character, an enemy or a hazard\n"
           "  glowwood verify [--data-dir DIR] [--coverage]   play every solution replay; with\n"
           "                                                  --coverage, also list what no scene\n"
           "                                                  holds, no replay plays or unlocks\n"
           "  glowwood soak --seconds N [--scene NAME] [--seed S]\n"
           "                      random input for N s of game time per scene (every scene,\n"
           "                      or from NAME), in memory; fails on an error, hang or leak\n"
           "  --screenshot PNG --frames N                     write frame N as a picture and end\n"
           "  --window WxH                                    the window's size (headless: the screen's)\n"
           "  --fullscreen                                    start full screen (F11 or Alt+Enter toggle it)\n"
           "  --assets DIR                                    the game's data folder (found beside the\n"
           "                                                  binary otherwise; also $GLOWWOOD_ASSETS)\n"
           "  --version                                       print the version and end\n"
           "  --trace N                                       every N frames, a line with the\n"
           "                                                  character, firefly, hearts, camera\n"
           "  --timing                                        at the end, print frame times, the\n"
           "                                                  first frame's time and peak memory\n"
           "                                                  (headless: and the physics steps')\n"
           "                                                  (one \"timing {json}\" line on "
           "stderr)\n";
}

namespace {
#if defined(__cpp_lib_to_chars)
// The standard library defines this macro only when its number conversions are complete, floating
// point included.
constexpr bool kFloatFromChars = true;
#else
// The browser build's library reads no floating-point numbers with from_chars.
constexpr bool kFloatFromChars = false;
#endif

// The whole text as a number, in from_chars' plain form (no sign but '-', no
// blanks, no hexadecimal, no "inf" or "nan").
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // Decided at compile time, so that from_chars is not even instantiated for a floating-point
    // type where the library lacks it.
    if constexpr (std::is_floating_point_v<T> && !kFloatFromChars) {
        // strtod alone would also take leading blanks, "+5", "0x10" and "inf"; limiting the
        // characters first refuses these.
        const bool plain =
            !s.empty() && s.find_first_not_of("0123456789.-eE") == std::string::npos;
        if (!plain) return false;
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        const double d = std::strtod(s.c_str(), &end);
        // The end check refuses texts made of allowed characters that are no number as a whole: in
        // "1.5.2" strtod stops after "1.5". ERANGE refuses values such as 1e999.
        if (end != s.c_str() + s.size() || errno == ERANGE) return false;
        out = static_cast<T>(d);
        return true;
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Both tests are needed: "12abc" reads as 12 without an error but stops at the "a". An
        // empty text or a value too large for T gives an error code.
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// Returns nothing on the first mistake, with the reason in *error. A flag given twice keeps its
// last value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    size_t i = 0;
    // Gives the empty result itself, so that each check can end with a single return; the caller
    // may pass a null error.
    auto fail = [&](const std::string& why) -> std::optional<Options> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Only the first word can be a command. In "--headless run" the loop below meets "run" as an
    // unknown argument.
    if (i < args.size() && !args[i].starts_with("-")) {
        const std::string& c = args[i++];
        if (c == "run") o.command = Options::Command::Run;
        else if (c == "play") o.command = Options::Command::Play;
        else if (c == "check") o.command = Options::Command::Check;
        else if (c == "verify") o.command = Options::Command::Verify;
        else if (c == "soak") o.command = Options::Command::Soak;
        else if (c == "help") o.command = Options::Command::Help;
        else return fail("unknown command \"" + c + "\" (try: run, play, check, verify, soak)");
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i past it, so the loop does not read it again as a flag. A
        // missing or empty word fails. One that starts with "-" is accepted, so "--frames -5" gets
        // to the range check and the message can name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        // New for each word and empty until value() fills it, which lets the messages tell a
        // missing value from a bad one: "--frames" alone gets no ending, "--frames x" gets ", not
        // "x"".
        std::string v;
        // --layout is known only once the command is check; otherwise it falls through to the
        // unknown argument. --help and --version replace the command, so "run --help" no longer
        // needs a scene, but the words after them are still parsed.
        if (a == "--headless") o.headless = true;
        else if (a == "--dump-settings") o.dumpSettings = true;
        else if (a == "--dump-run")
            o.dumpRun = true;
        else if (a == "--coverage")
            o.coverage = true;
        else if (a == "--timing") o.timing = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--layout" && o.command == Options::Command::Check) o.checkLayout = true;
        else if (a == "--games-offline") o.gamesOffline = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.command = Options::Command::Help;
        else if (a == "--version") o.command = Options::Command::Version;
        else if (a == "--scene") { if (!value(o.scene)) return fail("--scene needs a scene name"); }
        else if (a == "--replay") { if (!value(o.replayFile)) return fail("--replay needs a file"); }
        else if (a == "--record") { if (!value(o.recordFile)) return fail("--record needs a file"); }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--assets") { if (!value(o.assetDir)) return fail("--assets needs a folder"); }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return fail("--screenshot needs a PNG path"); }
        else if (a == "--frames") {
            // Read into a local first, so that frames stays unset unless a good number was given;
            // unset and 0 are different.
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more" +
                            (v.empty() ? std::string() : ", not \"" + v + "\""));
            o.frames = n;
        } else if (a == "--trace") {
            if (!value(v) || !ParseNumber(v, o.trace) || o.trace < 1)
                return fail("--trace needs a whole number of frames, 1 or more" +
                            (v.empty() ? std::string() : ", not \"" + v + "\""));
        } else if (a == "--seconds") {
            // Written as !(x > 0) because every comparison with a NaN is false, so this form
            // refuses it where x <= 0 would not. The upper bound also refuses infinity.
            if (!value(v) || !ParseNumber(v, o.seconds) || !(o.seconds > 0) || o.seconds > 1e7)
                return fail("--seconds needs a number of seconds of game time above 0" +
                            (v.empty() ? std::string() : ", not \"" + v + "\""));
        } else if (a == "--window") {
            // WxH, each side from 64 to 16384 pixels.
            size_t x = std::string::npos;
            int w = 0, h = 0;
            // The order matters: x is found before substr uses it. "1280x720" splits into 1280 and
            // 720; "1280x" fails on its empty second half and "1x2x3" on "2x3", which is no whole
            // number.
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384)
                return fail("--window needs WIDTHxHEIGHT in pixels, 64 to 16384 each (1280x720)" +
                            (v.empty() ? std::string() : ", not \"" + v + "\""));
            // Stored only when both sides are good, so width and height are set together.
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return fail("--seed needs a whole number" +
                            (v.empty() ? std::string() : ", not \"" + v + "\""));
            // Kept apart from the value, since no number is reserved to mean that no seed was
            // given.
            o.seedGiven = true;
        } else if (!a.starts_with("-") && o.command == Options::Command::Check && o.checkDir.empty()) {
            // Only one folder is taken; a second plain word ends as an unknown argument.
            o.checkDir = a;
        } else {
            return fail("unknown argument \"" + a + "\"");
        }
    }
    // These checks wait until all words are read, because flags can come in any order.
    if (o.command == Options::Command::Run && o.scene.empty() && o.replayFile.empty())
        return fail("run needs --scene NAME or --replay FILE");
    if (o.command == Options::Command::Soak && !(o.seconds > 0))
        return fail("soak needs --seconds N (game time per scene)");
    // Seconds above 0 can only come from the flag, which refuses 0, so this tells that it was
    // given.
    if (o.command != Options::Command::Soak && o.seconds > 0)
        return fail("--seconds belongs to soak");
    if (o.command == Options::Command::Play && o.replayFile.empty())
        return fail("play needs --replay FILE");
    // Refuses a missing count as well as 0, since the frame to capture is counted from 1.
    if (!o.screenshot.empty() && (!o.frames || *o.frames < 1))
        return fail("--screenshot needs --frames N, 1 or more (the frame to capture)");
    return o;
}

}  // namespace glowwood
