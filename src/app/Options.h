#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glowwood {

// What the command line asks for.
struct Options {
    enum class Command { Window, Run, Play, Check, Verify, Soak, Help };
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
    std::string checkDir;
    bool checkLayout = false;  // check --layout
    uint64_t seed = 1;
    bool seedGiven = false;
    bool dumpSettings = false;
    int64_t trace = 0;    // headless: a trace line every N frames (0: none)
    bool timing = false;  // print frame times and peak memory at the end (bench/run)
    bool dev = false;
    bool gamesOffline = false;
};

// Parses the arguments; on a bad one, `error` names it and the result is empty.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* UsageText();

}  // namespace glowwood
