/*
 * Plays scenes with generated input for a set amount of game time and reports error lines, hangs
 * and memory growth. SoakCommand turns the options into a plan, Soak::Run carries it out, and the
 * report is printed and reduced to an exit code. Run works through a list of legs in one World:
 * warm-up visits first, then the judged stretches. Each frame feeds input aimed at the buttons on
 * screen, and memory is sampled at intervals for the judges. The first problem line, caught
 * through the log, stops the loops.
 */
#include "app/Soak.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/Options.h"
#include "app/SoakInput.h"
#include "app/Watchdog.h"
#include "game/progress/DevMode.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above, Clang answers through __has_feature. That test needs its own
// nested #if, because a preprocessor without __has_feature could not parse the call in the same
// condition.
#define GLOWWOOD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOWWOOD_ASAN 1
#endif
#endif

#ifdef GLOWWOOD_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace glowwood {

namespace fs = std::filesystem;

// The second field of statm is the resident size in pages: with 4096-byte pages, 25600 of them
// give 102400 KB. Returns 0 when the file can't be read.
int64_t ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int64_t HeapInUseKb() {
#ifdef GLOWWOOD_ASAN
    // Under AddressSanitizer its own allocator serves the heap, so the count comes from there and
    // not from mallinfo.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__EMSCRIPTEN__)
    struct mallinfo m = mallinfo();  // the browser's C library has the older call only
    return static_cast<int64_t>((m.uordblks + m.hblkhd) / 1024);
#else
    struct mallinfo2 m = mallinfo2();
    // uordblks counts the bytes in use in the arenas and hblkhd those in blocks mapped on their
    // own; large allocations would be missed without the second.
    return static_cast<int64_t>((m.uordblks + m.hblkhd) / 1024);
#endif
}

MemoryJudge::Limits Soak::RssLimits() {
    MemoryJudge::Limits limits = kRssLimits;
#ifdef GLOWWOOD_ASAN
    // Freed blocks wait in the sanitizer's quarantine and stay resident, which would look like
    // growth. The size is taken from ASAN_OPTIONS when given there (19 is the length of the
    // searched key), else 256 MB, which adds 393216 KB of slack below.
    int64_t quarantineMb = 256;
    if (const char* env = std::getenv("ASAN_OPTIONS")) {
        std::string o = env;
        size_t at = o.find("quarantine_size_mb=");
        if (at != std::string::npos)
            quarantineMb = std::max<int64_t>(0, std::atoll(o.c_str() + at + 19));
    }
    // The quarantine costs more than its nominal size once resident: its
    // blocks carry redzones and shadow memory.
    limits.slackKb += quarantineMb * 1024 * 3 / 2;
#endif
    return limits;
}

// One growing measure in one stretch is enough; with no stretches the answer is false.
bool SoakReport::growing() const {
    return std::any_of(stretches.begin(), stretches.end(),
                       [](const Stretch& s) { return s.heap.growing || s.rss.growing; });
}

namespace {

constexpr const char* kStartScene = "Start";

// What the soak changes in the process, put back when it ends.
class Sandbox {
public:
    // The globals are pointed at this object's store and link recorder, so the run's saves and
    // opened links stay in here.
    Sandbox() {
        Store::SetCurrent(&store_);
        GamesService::SetClient(std::make_shared<OfflineGamesClient>());
        UrlOpener::SetCurrent(links_);
        DevMode::developer = false;
    }
    // Assumes Watch() has been called, since it puts back the sinks saved there. The store is
    // detached in the body because store_ itself is destroyed right after it.
    ~Sandbox() {
        Log::SetProblemWatch(std::move(previousWatch_));
        Log::SetSink(std::move(previousSink_));
        UrlOpener::SetCurrent(std::make_shared<RecordingUrlOpener>());
        GamesService::SetClient(std::make_shared<OfflineGamesClient>());
        Store::SetCurrent(nullptr);
        Input::Reset();
    }
    // Notes (sign-ins, achievements) are not printed; problem lines go to
    // stderr, after `watch` has seen them.
    void Watch(Log::Sink watch) {
        previousSink_ = Log::SetSink([](std::string_view) {});
        previousWatch_ = Log::SetProblemWatch([watch = std::move(watch)](std::string_view line) {
            watch(line);
            // A string_view need not end in a null character, so the length is passed along.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    }
    const std::vector<std::string>& links() const { return links_->opened; }

private:
    Store store_;
    std::shared_ptr<RecordingUrlOpener> links_ = std::make_shared<RecordingUrlOpener>();
    Log::Sink previousSink_;
    Log::Sink previousWatch_;
};

// The buttons a finger can press now: active, interactable, with a rectangle
// that is at least partly on screen.
std::vector<SoakInput::Target> ButtonsOnScreen(World& world, glm::vec2 screen) {
    std::vector<SoakInput::Target> out;
    for (UIButton* b : world.FindAll<UIButton>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        RectTransform* r = b->gameObject().GetComponent<RectTransform>();
        if (!r) continue;
        SoakInput::Target t;
        r->ScreenRect(t.min, t.max);
        t.min = glm::max(t.min, glm::vec2(0.0f));
        t.max = glm::min(t.max, screen);
        // After the clamping, a button wholly off screen has its edges crossed: one from x 1300 to
        // 1400 on a 1280-wide screen becomes 1300 to 1280 and is skipped. Written as a negation,
        // the test also drops rectangles with NaN edges.
        if (!(t.max.x > t.min.x && t.max.y > t.min.y)) continue;
        t.keys = b->keys;
        out.push_back(std::move(t));
    }
    return out;
}

std::string Megabytes(int64_t kb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(kb) / 1024.0);
    return buf;
}

// "heap A -> B, rss C -> D" (after warm-up, at the end) for a judged stretch.
std::string Trend(const SoakReport::Stretch& s) {
    // The heap's flag speaks for both measures, which are sampled on the same frames.
    if (!s.heap.judged) return "too short to judge memory";
    return "heap " + Megabytes(s.heap.baselineKb) + " -> " + Megabytes(s.heap.endKb) + ", rss " +
           Megabytes(s.rss.baselineKb) + " -> " + Megabytes(s.rss.endKb) +
           (s.heap.growing || s.rss.growing ? "  GROWING" : "");
}

std::string Where(const std::string& scene, int64_t frame) {
    return "scene " + scene + ", frame " + std::to_string(frame);
}

}  // namespace

Soak::Soak(SceneLibrary& library, SoakPlan plan) : library_(library), plan_(std::move(plan)) {}

SoakReport Soak::Run() {
    SoakReport report;
    if (plan_.scenes.empty()) return report;
    Sandbox sandbox;
    int64_t frame = 0;
    std::string scene = plan_.scenes.front();
    sandbox.Watch([&](std::string_view line) {
        // Only the first problem is kept, as later lines may just follow from it. `scene` and
        // `frame` are captured by reference, so the place noted is the one current when the line
        // is logged.
        if (!report.problem.empty()) return;
        report.problem = std::string(line);
        report.problemWhere = Where(scene, frame);
    });

    // One seed drives both the game's random numbers and the input generator, and it is printed
    // with failures so that the run can be repeated.
    Random::Seed(plan_.seed);
    Input::Reset();
    const glm::vec2 screen(1280, 720);
    Input::SetScreenSize(screen);
    SoakInput input(plan_.seed);

    Watchdog watchdog(plan_.hangSeconds, [seed = plan_.seed](const std::string& doing, double s) {
        std::fprintf(stderr,
                     "soak: hang: %s has run for %.1f s of wall time (seed %llu); the run ends\n",
                     doing.c_str(), s, static_cast<unsigned long long>(seed));
        std::fflush(stderr);
        // _Exit skips destructors and exit handlers, which could block on the stuck work; hence
        // the flush of stderr before it. Status 3 sets a hang apart from the codes SoakCommand
        // returns.
        std::_Exit(3);
    });

    // The warm-up visits first, then the stretches that are judged.
    struct Leg {
        std::string scene;
        double seconds;
        bool warmUp;
    };
    std::vector<Leg> legs;
    for (const std::string& name : plan_.warmUpScenes) legs.push_back({name, kWarmUpSeconds, true});
    for (const std::string& name : plan_.scenes)
        legs.push_back({name, plan_.secondsPerScene, false});
    scene = legs.front().scene;

    // Declared after the sandbox and the variables the log watch refers to, so it is destroyed
    // before them and its teardown still finds them in place.
    World world;
    world.SetSceneSource(&library_);
    std::string where = Where(scene, 0) + " (building it)";
    watchdog.Kick(where);
    std::string err;
    if (!world.LoadSceneNow(scene, &err)) {
        // A problem line logged during the load has already been noted and is kept; otherwise the
        // loader's own error is used, so a failed load is never reported without a problem.
        if (report.problem.empty()) {
            report.problem = err;
            report.problemWhere = Where(scene, 0);
        }
        return report;
    }

    const int64_t samplesEvery = std::llround(1.0 / kFrameSeconds);  // a second of game time
    const int64_t awayFrames = std::llround(kAwaySeconds / kFrameSeconds);
    // Goes round the judged scenes: with A, B and C, A leads to B and C back to A. A scene outside
    // the list, such as one visited only in warm-up, leads to the first.
    auto nextAfter = [&](const std::string& from) {
        auto it = std::find(plan_.scenes.begin(), plan_.scenes.end(), from);
        if (it == plan_.scenes.end() || ++it == plan_.scenes.end()) return plan_.scenes.front();
        return *it;
    };

    using Clock = std::chrono::steady_clock;
    for (size_t leg = 0; leg < legs.size() && report.problem.empty(); ++leg) {
        // The first leg's scene was loaded before the loop, so only later legs ask for theirs.
        if (leg > 0) world.LoadScene(legs[leg].scene);
        // At least one frame, even when the leg's time is zero or rounds down to nothing.
        const int64_t frames =
            std::max<int64_t>(1, std::llround(legs[leg].seconds / kFrameSeconds));
        SoakReport::Stretch stretch;
        stretch.scene = legs[leg].scene;
        // New judges for each leg, so a stretch is measured against its own samples and not those
        // of an earlier scene.
        MemoryJudge heap(kHeapLimits), rss(RssLimits());
        scene = world.SceneName();
        int64_t away = 0;
        for (int64_t i = 0; i < frames && report.problem.empty(); ++i, ++frame) {
            where = Where(scene, frame);
            Clock::time_point start = Clock::now();
            watchdog.Kick(where, start);
            Input::BeginFrame(input.Next(ButtonsOnScreen(world, screen), screen));
            world.Frame(static_cast<float>(kFrameSeconds));
            // Covers finding the buttons and making the input as well as the world's frame, and
            // warm-up frames count too.
            double took = std::chrono::duration<double>(Clock::now() - start).count();
            if (took > report.slowestFrameSeconds) {
                report.slowestFrameSeconds = took;
                report.slowestFrameWhere = where;
            }
            if (world.quitRequested()) {
                // Quitting would end the soak: go on to the next scene instead.
                world.CancelQuit();
                world.LoadScene(nextAfter(world.SceneName()));
                ++report.quits;
            }
            if (world.SceneName() != scene) {
                scene = world.SceneName();
                ++stretch.sceneChanges;
            }
            // Presses lead on to other scenes; after a while away the stretch
            // goes back to its own, so that most of its time is spent there.
            away = scene == stretch.scene ? 0 : away + 1;
            // Nothing is requested while another scene is pending, so a switch under way is not
            // replaced. Resetting the count gives the return a full period before it is asked for
            // again.
            if (away >= awayFrames && !world.HasPendingScene()) {
                world.LoadScene(stretch.scene);
                away = 0;
            }
            // Charged to the scene the world is in after the frame, which may differ from the one
            // the stretch is named after.
            if (!legs[leg].warmUp) ++report.framesIn[scene];
            ++stretch.frames;
            // With i + 1 the first sample comes after a full interval, not on the leg's first
            // frame.
            if ((i + 1) % samplesEvery == 0) {
                heap.Sample(HeapInUseKb());
                int64_t kb = ResidentKb();
                rss.Sample(kb);
                report.peakRssKb = std::max(report.peakRssKb, kb);
                report.lastRssKb = kb;
            }
        }
        // Warm-up memory is never judged, since first visits may fill caches that stay; its frames
        // are only counted.
        if (legs[leg].warmUp) {
            report.warmUpFrames += stretch.frames;
            continue;
        }
        stretch.heap = heap.Judge();
        stretch.rss = rss.Judge();
        if (plan_.verbose) {
            std::printf("soak: %-16s %7lld frames, %4d scene changes; %s\n", stretch.scene.c_str(),
                        static_cast<long long>(stretch.frames), stretch.sceneChanges,
                        Trend(stretch).c_str());
            std::fflush(stdout);
        }
        // A stretch cut short by a problem is still judged and added here, with the frames it got.
        report.stretches.push_back(std::move(stretch));
    }
    report.frames = frame;
    report.events = input.eventCount();
    report.inputDigest = input.digest();
    report.linksOpened = sandbox.links();
    report.lastRssKb = ResidentKb();
    report.peakRssKb = std::max(report.peakRssKb, report.lastRssKb);
    return report;
}

int SoakCommand(const Options& o, const fs::path& assetRoot) {
    SceneLibrary library(assetRoot);
    SoakPlan plan;
    plan.secondsPerScene = o.seconds;
    plan.seed = o.seed;
    plan.verbose = true;
    // From the start screen, as a player starts; then the rest by name.
    std::vector<std::string> all = library.SceneNames();
    auto start = std::find(all.begin(), all.end(), kStartScene);
    // Moves the start scene to the front and keeps the others in order: A, Start, B becomes Start,
    // A, B.
    if (start != all.end()) std::rotate(all.begin(), start, start + 1);
    if (all.empty()) {
        std::fprintf(stderr, "glowwood: soak: no scenes in %s\n",
                     (assetRoot / "scenes").string().c_str());
        return 2;
    }
    if (!o.scene.empty() && !library.HasScene(o.scene)) {
        std::fprintf(stderr, "glowwood: --scene: no scene named \"%s\" in %s\n", o.scene.c_str(),
                     (assetRoot / "scenes").string().c_str());
        return 2;
    }
    plan.warmUpScenes = all;
    plan.scenes = all;
    if (!o.scene.empty()) {
        auto named = std::find(all.begin(), all.end(), o.scene);
        // Turns the warm-up list so that it begins with the named scene: Start, A, B with A named
        // becomes A, B, Start. All scenes are still warmed up, but only the named one is judged.
        if (named != all.end())
            std::rotate(plan.warmUpScenes.begin(),
                        plan.warmUpScenes.begin() + (named - all.begin()), plan.warmUpScenes.end());
        plan.scenes = {o.scene};
    }
    std::printf("soak: seed %llu, %g s of game time in each of %zu scene%s\n",
                static_cast<unsigned long long>(plan.seed), plan.secondsPerScene,
                plan.scenes.size(), plan.scenes.size() == 1 ? "" : "s");
    std::fflush(stdout);

    auto started = std::chrono::steady_clock::now();
    SoakReport r = Soak(library, plan).Run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::string visited;
    for (auto& [name, frames] : r.framesIn) {
        char share[48];
        std::snprintf(share, sizeof share, " %.0f s",
                      static_cast<double>(frames) * Soak::kFrameSeconds);
        visited += (visited.empty() ? "" : ", ") + name + share;
    }
    std::printf("soak: scenes visited (%zu, game time in each): %s\n", r.framesIn.size(),
                visited.c_str());
    std::printf(
        "soak: %lld frames (%.1f s of game time, %lld of them warm-up) in %.0f s; %lld input "
        "events, %d quits turned into scene changes, %zu links recorded\n",
        static_cast<long long>(r.frames), static_cast<double>(r.frames) * Soak::kFrameSeconds,
        static_cast<long long>(r.warmUpFrames), wall, static_cast<long long>(r.events), r.quits,
        r.linksOpened.size());
    std::printf("soak: rss peak %s, last %s; slowest frame %.3f s (%s)\n",
                Megabytes(r.peakRssKb).c_str(), Megabytes(r.lastRssKb).c_str(),
                r.slowestFrameSeconds, r.slowestFrameWhere.c_str());
    // 0 means no findings and 1 a problem line or growing memory; the early returns above use 2
    // for a run that could not begin.
    int code = 0;
    if (!r.problem.empty()) {
        std::printf("soak: FAILED: an error line in %s (seed %llu): %s\n", r.problemWhere.c_str(),
                    static_cast<unsigned long long>(plan.seed), r.problem.c_str());
        code = 1;
    }
    for (const SoakReport::Stretch& s : r.stretches) {
        // Both measures of every stretch are checked without stopping at the first, so one run
        // lists all the growth it found.
        for (auto [what, v] : {std::pair{"heap in use", &s.heap}, std::pair{"rss", &s.rss}})
            if (v->growing) {
                std::printf(
                    "soak: FAILED: %s grows in the stretch from %s: %s after warm-up, "
                    "%s at the end (more than %s above)\n",
                    what, s.scene.c_str(), Megabytes(v->baselineKb).c_str(),
                    Megabytes(v->endKb).c_str(), Megabytes(v->allowedKb).c_str());
                code = 1;
            }
    }
    if (code == 0) std::printf("soak: clean\n");
    return code;
}

}  // namespace glowwood
