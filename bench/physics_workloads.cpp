// The physics step of the engine against plain Box2D on the workloads that
// bench/peer also runs in Godot, each with sleeping off and on:
//  - box pyramids of 210 and 820 boxes and 1,000 boxes dropped into a walled
//    pit: without listeners ("none"), with 200 trigger areas whose behaviours
//    hear their stays ("triggers"), and with every box listening ("listen");
//  - a page-like level ("level"): ground of 300 1 x 1 tiles, made as the
//    game makes its terrain (chains of outlines), the character and 10
//    walkers driven every step ("driven") or left alone ("rest"), 10 heavy
//    crates and 6 trigger areas, every body and area listening.
// Plain Box2D delivers the same contacts to the same listeners
// (SideBySide.h). Goal: the engine's step at most 1.10x plain Box2D.
//
// A run builds a fresh world and times its first 500 steps of 0.02 s (10 s
// of game time: the fall, the settling and, with sleeping on, the rest), so
// both sides are timed over the same stretch of the same simulation. The
// engine and plain Box2D take turns in random order.
//
// `--layouts=DIR` writes every workload's boxes as JSON (what the Godot
// project is built from) and ends. GLOWWOOD_BENCH_SMOKE=1 in the environment
// cuts a run to a few steps, for CI's smoke run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {
namespace {

constexpr int kTriggers = 200;

int Steps() {
    const char* smoke = std::getenv("GLOWWOOD_BENCH_SMOKE");
    return smoke && *smoke && std::strcmp(smoke, "0") != 0 ? 5 : 500;
}

using bench::Box;
using bench::EngineScene;
using bench::Layout;
using bench::Listener;
using bench::PlainScene;

// The ground and walls are 10 thick: Godot's solver lets a heavy heap press
// boxes through a thin wall (Box2D holds them either way).
//
// A pyramid of `rows` rows of unit boxes, the bottom row `rows` wide, on
// wide ground. The triggers sit inside the 200 lowest boxes (a half-size
// area at each centre), so each one touches its box and no other.
std::vector<Box> Pyramid(int rows, bool triggers) {
    std::vector<Box> s;
    s.push_back({{0, -5}, {1.5f * rows + 20, 10}, Box::Ground});
    std::vector<glm::vec2> centres;
    for (int row = 0; row < rows; ++row) {
        int count = rows - row;
        float x0 = -0.5f * 1.125f * static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) centres.push_back({x0 + 1.125f * i, 0.5f + 1.0f * row});
    }
    for (glm::vec2 c : centres) s.push_back({c, {1, 1}, Box::Crate});
    if (triggers)
        for (size_t i = 0; i < centres.size() && i < kTriggers; ++i)
            s.push_back({centres[i], {0.5f, 0.5f}, Box::Trigger});
    return s;
}

// `count` unit boxes in rows of 25, 1.2 apart, every other row shifted by a
// quarter box so that they cannot land in neat columns, dropped into a pit
// 31 wide. The triggers are a 20 x 10 grid of small areas over
// the bottom of the pit, where the heap comes to rest.
std::vector<Box> Pit(int count, bool triggers) {
    std::vector<Box> s;
    const float rows = static_cast<float>((count + 24) / 25);
    const float wall = 1.2f * rows + 4;
    s.push_back({{0, -5}, {51, 10}, Box::Ground});
    s.push_back({{-20.5f, wall / 2}, {10, wall}, Box::Ground});
    s.push_back({{20.5f, wall / 2}, {10, wall}, Box::Ground});
    for (int i = 0; i < count; ++i) {
        int row = i / 25, col = i % 25;
        float shift = row % 2 ? 0.3f : 0.0f;
        s.push_back({{-14.4f + 1.2f * col + shift, 0.6f + 1.2f * row}, {1, 1}, Box::Crate});
    }
    if (triggers)
        for (int i = 0; i < kTriggers; ++i)
            s.push_back(
                {{-13.3f + 1.4f * (i % 20), 1.0f + 3.0f * (i / 20)}, {0.6f, 0.6f}, Box::Trigger});
    return s;
}

// A page 60 cells wide: three rows of floor, walls 12 high at both ends, a
// hill 8 wide and 4 high, one 16 wide and 2 high, and four floating ledges
// of 8: 300 tiles. The character (0.62 x 1.3, mass 2, gravity scale 2) and
// 10 walkers (0.8 x 0.62, mass 1, gravity scale 2) slide without friction
// and do not turn; 10 crates (1 x 1, mass and gravity scale 12, friction 0.2)
// stand on the floor, hills and ledges; 6 trigger areas lie on the floor
// and the hills. Every body and area listens. Every body starts standing on
// what is under it (a hundredth above it).
std::vector<Box> Level() {
    std::vector<Box> s;
    auto tiles = [&](int x0, int x1, int y0, int y1) {  // cells [x0, x1) x [y0, y1)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) s.push_back({{x + 0.5f, y + 0.5f}, {1, 1}, Box::Ground});
    };
    tiles(-30, 30, -3, 0);   // the floor: 180
    tiles(-30, -29, 0, 12);  // the walls: 24
    tiles(29, 30, 0, 12);
    tiles(-20, -12, 0, 4);  // the hills: 64
    tiles(8, 24, 0, 2);
    tiles(-27, -19, 7, 8);  // the ledges: 32
    tiles(-8, 0, 4, 5);
    tiles(2, 10, 6, 7);
    tiles(18, 26, 6, 7);
    // The top of the ground under [x - halfWidth, x + halfWidth].
    auto top = [&](float x, float halfWidth) {
        float y = 0;
        for (const Box& b : s)
            if (std::abs(b.centre.x - x) < 0.5f + halfWidth) y = std::max(y, b.centre.y + 0.5f);
        return y;
    };
    // A body that does not turn, standing on what is under its centre.
    auto stand = [&](float x, glm::vec2 size, float mass, float gravityScale, float friction,
                     Box::Drive drive) {
        Box b{{x, 0}, size, Box::Crate, mass, gravityScale, friction, true, true, drive};
        b.centre.y = top(x, size.x / 2) + size.y / 2 + 0.01f;
        s.push_back(b);
    };
    stand(-25, {0.62f, 1.3f}, 2, 2, 0, Box::Hero);
    for (int i = 0; i < 10; ++i)
        stand(-26.5f + 5.5f * static_cast<float>(i), {0.8f, 0.62f}, 1, 2, 0, Box::Walker);
    for (int i = 0; i < 10; ++i)
        stand(-27.2f + 5.8f * static_cast<float>(i), {1, 1}, 12, 12, 0.2f, Box::Still);
    for (glm::vec2 c : {glm::vec2(-24, 0.3f), glm::vec2(-4, 0.3f), glm::vec2(4, 0.3f),
                        glm::vec2(26, 0.3f), glm::vec2(-16, 4.3f), glm::vec2(16, 2.3f)})
        s.push_back({c, {1.5f, 0.6f}, Box::Trigger, 1, 1, bench::kFriction, false, true});
    return s;
}

struct Workload {
    const char* name;
    enum Kind { PyramidOf, PitOf, LevelOf } kind;
    int size;    // pyramid rows, or boxes in the pit
    bool sweep;  // only in the step-cost-against-bodies series
};

// The named workloads, then the others of the series the plots draw.
const Workload kWorkloads[] = {
    {"pyramid210", Workload::PyramidOf, 20, false}, {"pyramid820", Workload::PyramidOf, 40, false},
    {"pit1000", Workload::PitOf, 1000, false},      {"level", Workload::LevelOf, 0, false},
    {"pyramid55", Workload::PyramidOf, 10, true},   {"pyramid465", Workload::PyramidOf, 30, true},
    {"pit125", Workload::PitOf, 125, true},         {"pit250", Workload::PitOf, 250, true},
    {"pit500", Workload::PitOf, 500, true},
};

// What runs on a workload besides its bodies: for the piles, none, the 200
// trigger areas or every box listening; for the level, driving or not.
const char* const kPileVariants[] = {"none", "triggers", "listen"};
const char* const kLevelVariants[] = {"driven", "rest"};

Layout MakeLayout(const Workload& w, const std::string& variant) {
    Layout l;
    if (w.kind == Workload::LevelOf) {
        l.boxes = Level();
        l.tiles = true;
        if (variant == "rest")
            for (Box& b : l.boxes) b.drive = Box::Still;
        return l;
    }
    bool triggers = variant == "triggers";
    l.boxes = w.kind == Workload::PitOf ? Pit(w.size, triggers) : Pyramid(w.size, triggers);
    for (Box& b : l.boxes)
        b.listens = b.kind == Box::Trigger || (variant == "listen" && b.kind == Box::Crate);
    return l;
}

int Crates(const std::vector<Box>& boxes) {
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                          [](const Box& b) { return b.kind == Box::Crate; }));
}

// ---- the runs -------------------------------------------------------------------

// The crates' summed height at the end and how many are awake: equal for
// the engine and plain Box2D when both ran the very same simulation.
void Outcome(benchmark::State& state, b2World& w) {
    double height = 0;
    int awake = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) {
            height += b->GetPosition().y;
            awake += b->IsAwake();
        }
    int touching = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    state.counters["height"] = height;
    state.counters["awake"] = awake;
    state.counters["pairs"] = touching;
}

void Engine(benchmark::State& state, const Layout& layout, bool sleeping) {
    EngineScene scene(layout, sleeping);
    int step = 0;
    for (auto _ : state) scene.Step(step++);
    state.counters["bodies"] = Crates(layout.boxes);
    state.counters["enters"] = static_cast<double>(Listener::heard.enters);
    state.counters["stays"] = static_cast<double>(Listener::heard.stays);
    state.counters["leaves"] = static_cast<double>(Listener::heard.leaves);
    Outcome(state, scene.physics.box2d());
}

void Plain(benchmark::State& state, const Layout& layout, bool sleeping) {
    PlainScene scene(layout, sleeping);
    int step = 0;
    for (auto _ : state) scene.Step(step++);
    state.counters["bodies"] = Crates(layout.boxes);
    state.counters["enters"] = static_cast<double>(scene.delivery.heard.enters);
    state.counters["stays"] = static_cast<double>(scene.delivery.heard.stays);
    state.counters["leaves"] = static_cast<double>(scene.delivery.heard.leaves);
    Outcome(state, scene.world);
}

std::vector<std::string> Variants(const Workload& w) {
    if (w.kind == Workload::LevelOf) return {std::begin(kLevelVariants), std::end(kLevelVariants)};
    if (w.sweep) return {"none"};
    return {std::begin(kPileVariants), std::end(kPileVariants)};
}

// Names: side/workload/variant/sleep-or-awake, e.g. "engine/pit1000/listen/sleep"
// or "box2d/level/driven/awake". The rest of the series for the plots runs
// without listeners and with sleeping off.
void RegisterAll() {
    const int steps = Steps();
    for (const Workload& w : kWorkloads)
        for (const std::string& variant : Variants(w))
            for (int sleep : {0, 1}) {
                if (w.sweep && sleep) continue;
                std::string rest =
                    std::string("/") + w.name + "/" + variant + (sleep ? "/sleep" : "/awake");
                auto layout = std::make_shared<Layout>(MakeLayout(w, variant));
                for (int engine : {1, 0}) {
                    auto* b =
                        benchmark::RegisterBenchmark(((engine ? "engine" : "box2d") + rest).c_str(),
                                                     [layout, sleep, engine](benchmark::State& st) {
                                                         if (engine)
                                                             Engine(st, *layout, sleep != 0);
                                                         else
                                                             Plain(st, *layout, sleep != 0);
                                                     });
                    b->Iterations(steps)->Unit(benchmark::kMicrosecond);
                }
            }
}

// Writes DIR/<workload>.json: {"name", "tiles", "boxes": [[x, y, w, h, kind,
// mass, gravity scale, friction, fixed rotation, listens, drive], ...]}:
// kind 0 ground, 1 crate, 2 trigger (left out by the runs without, as the
// pile's "listens" is only on with "listen"); drive 0 none, 1 the
// character, 2 a walker.
bool WriteLayouts(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Workload& w : kWorkloads) {
        std::filesystem::path file = dir / (std::string(w.name) + ".json");
        std::ofstream out(file);
        Layout l = MakeLayout(w, w.kind == Workload::LevelOf ? "driven" : "triggers");
        out << "{\"name\": \"" << w.name << "\", \"tiles\": " << (l.tiles ? "true" : "false")
            << ", \"boxes\": [";
        bool first = true;
        char buf[256];
        for (const Box& b : l.boxes) {
            std::snprintf(buf, sizeof buf,
                          "%s\n[%.9g, %.9g, %.9g, %.9g, %d, %.9g, %.9g, %.9g, %d, %d, %d]",
                          first ? "" : ",", b.centre.x, b.centre.y, b.size.x, b.size.y,
                          static_cast<int>(b.kind), b.mass, b.gravityScale, b.friction,
                          b.fixedRotation ? 1 : 0, b.listens ? 1 : 0, static_cast<int>(b.drive));
            out << buf;
            first = false;
        }
        out << "]}\n";
        if (!out) {
            std::fprintf(stderr, "bench_physics_workloads: cannot write %s\n",
                         file.string().c_str());
            return false;
        }
    }
    return true;
}

// Prints the usual lines, then engine / plain Box2D for each workload.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.str();
            size_t slash = name.find('/');
            // Per step: CPU time over the run's steps.
            double us = r.GetAdjustedCPUTime();
            std::string key = name.substr(slash + 1);
            key = key.substr(0, key.find("/iterations"));
            cpu_[key][name.substr(0, slash)].push_back(us);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nCPU time per step (us), median of the runs\n");
        std::printf("  %-34s %10s %10s %9s\n", "workload", "engine", "box2d", "ratio");
        for (auto& [key, sides] : cpu_) {
            if (!sides.count("engine") || !sides.count("box2d")) continue;
            double e = Median(sides["engine"]), p = Median(sides["box2d"]);
            std::printf("  %-34s %10.1f %10.1f %8.3fx\n", key.c_str(), e, p, e / p);
        }
    }

private:
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
    std::map<std::string, std::map<std::string, std::vector<double>>> cpu_;
};

}  // namespace
}  // namespace glowwood

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--layouts=", 10) == 0)
            return glowwood::WriteLayouts(argv[i] + 10) ? 0 : 1;
        args.push_back(argv[i]);
    }
    // The engine and plain Box2D take turns, so a slow spell of the machine
    // hits both.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data())) return 1;
    glowwood::RegisterAll();
    glowwood::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
