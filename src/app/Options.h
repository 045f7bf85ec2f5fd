#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glowwood {

// What the command line asks for.
struct Options {
    enum class Command { Window, Run, Play, Check, Verify, Soak, Help, Version };
    Command command = Command::Window;
    bool headless = false;
    std::string scene;            // "" = the start screen
    std::optional<int64_t> frames;
    double seconds = 0;           // soak: game time per scene
    std::string replayFile;
    std::string recordFile;
    std::string dataDir;
    std::string assetDir;
    std::string screenshot;
    // --window WxH: the window's size at the start, and the screen of a headless run
    // (a replay's own `screen` otherwise, then 1280x720).
    int windowWidth = 0;
    int windowHeight = 0;
    // --fullscreen: the window starts full screen (and the choice is stored,
    // as F11 and Alt+Enter store theirs).
    bool fullscreen = false;
    std::string checkDir;
    bool checkLayout = false;  // check --layout
    uint64_t seed = 1;
    bool seedGiven = false;
    bool dumpSettings = false;
    // headless: at the end, one JSON object with the store, the clips played, the
    // achievements unlocked and the problem lines of the log (what verify reads)
    bool dumpRun = false;
    bool coverage = false;  // verify: also what the shipped game never uses
    int64_t trace = 0;    // headless: a trace line every N frames (0: none)
    bool timing = false;  // print frame times and peak memory at the end (bench/run)
    bool dev = false;
    bool gamesOffline = false;
};

// Parses the arguments; on a bad one, `error` names it and the result is empty.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* UsageText();
// "glowwood 0.1": the name and version that --version prints.
const char* VersionText();

}  // namespace glowwood
