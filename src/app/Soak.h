#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/MemoryJudge.h"

namespace glowwood {

class SceneLibrary;
struct Options;

// What a soak runs: the scenes it goes through in turn, each for the same
// game time with random input, and the seed of that input and of the game.
struct SoakPlan {
    // Visited first, kWarmUpSeconds each, and not judged: the caches of every
    // scene (parsed files, sounds) fill before memory is watched.
    std::vector<std::string> warmUpScenes;
    std::vector<std::string> scenes;
    double secondsPerScene = 20;
    uint64_t seed = 1;
    // A frame that runs longer than this (wall time) is a hang.
    double hangSeconds = 5;
    // Prints a line per scene as it goes.
    bool verbose = false;
};

// What a soak found.
struct SoakReport {
    struct Stretch {
        std::string scene;  // the scene it started in
        int64_t frames = 0;
        int sceneChanges = 0;
        MemoryJudge::Verdict heap;
        MemoryJudge::Verdict rss;
    };
    std::vector<Stretch> stretches;
    std::map<std::string, int64_t> framesIn;  // every scene a stretch was in, and how long
    int64_t frames = 0;                       // warm-up included
    int64_t warmUpFrames = 0;
    int64_t events = 0;
    uint64_t inputDigest = 0;
    std::string problem;       // the first error line the game logged, "" when none
    std::string problemWhere;  // scene and frame of it
    std::vector<std::string> linksOpened;
    int quits = 0;
    int64_t peakRssKb = 0;
    int64_t lastRssKb = 0;
    double slowestFrameSeconds = 0;
    std::string slowestFrameWhere;

    bool growing() const;
    bool clean() const { return problem.empty() && !growing(); }
};

// Drives the game headless with random input: touches (often on the buttons
// on screen, so it walks through the menus into the pages), keys and gamepad
// buttons, through every scene of the plan. It runs on a store in memory,
// records links instead of opening them, keeps the games service offline and
// turns a quit into going on to the next scene. Each scene of the plan gets a
// stretch of play: it starts there, presses may lead elsewhere, and after
// kAwaySeconds in other scenes it goes back. Every stretch of play is
// judged for memory that keeps growing; the first error line the game logs
// ends the run. A frame that hangs ends the process (see Run).
class Soak {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kWarmUpSeconds = 2;
    // Game time a stretch may spend in other scenes before it goes back.
    static constexpr double kAwaySeconds = 15;
    // Slack for the memory judge. The heap in use counts live allocations
    // only, so it is held tight. The resident size also holds what the
    // allocator keeps for reuse and, under AddressSanitizer, the quarantine of
    // freed blocks (256 MB unless ASAN_OPTIONS sets quarantine_size_mb), which
    // fills over many minutes; RssLimits() adds one and a half times that
    // quarantine to the slack.
    static constexpr MemoryJudge::Limits kHeapLimits{4 * 1024, 0.05};
    static constexpr MemoryJudge::Limits kRssLimits{32 * 1024, 0.10};
    static MemoryJudge::Limits RssLimits();

    Soak(SceneLibrary& library, SoakPlan plan);

    // Runs the plan. A watchdog thread watches the frames: when one runs
    // longer than the plan's hangSeconds, it prints where the run was and
    // ends the process with exit code 3.
    SoakReport Run();

private:
    SceneLibrary& library_;
    SoakPlan plan_;
};

// `glowwood soak`: the plan from the command line, the report on stdout;
// 0 clean, 1 an error line or growing memory, 2 a bad argument, 3 a hang.
int SoakCommand(const Options& options, const std::filesystem::path& assetRoot);

// The process's resident memory now, in KB (0 when it cannot be read).
int64_t ResidentKb();
// The heap the program holds now, in KB: live allocations only, without
// what the allocator or the sanitizer keeps back.
int64_t HeapInUseKb();

}  // namespace glowwood
