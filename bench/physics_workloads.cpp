// The physics step of the engine against plain Box2D on the workloads that
// bench/peer also runs in Godot: box pyramids of 210 and 820 boxes and 1,000
// boxes dropped into a walled pit, each with and without 200 trigger areas
// whose behaviours hear OnTriggerStay on every step, sleeping off and on.
// Goal: the engine's step, contacts delivered, at most 1.15x plain Box2D.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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
using bench::kStep;
using bench::PlainScene;
using bench::StayCounter;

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

struct Workload {
    const char* name;
    bool pit;
    int size;    // pyramid rows, or boxes in the pit
    bool sweep;  // only in the step-cost-against-bodies series
};

// The three named workloads, then the others of the series the plots draw.
const Workload kWorkloads[] = {
    {"pyramid210", false, 20, false}, {"pyramid820", false, 40, false},
    {"pit1000", true, 1000, false},   {"pyramid55", false, 10, true},
    {"pyramid465", false, 30, true},  {"pit125", true, 125, true},
    {"pit250", true, 250, true},      {"pit500", true, 500, true},
};

std::vector<Box> Boxes(const Workload& w, bool triggers) {
    return w.pit ? Pit(w.size, triggers) : Pyramid(w.size, triggers);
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

void Engine(benchmark::State& state, const Workload& w, bool triggers, bool sleeping) {
    std::vector<Box> boxes = Boxes(w, triggers);
    EngineScene scene(boxes, sleeping);
    StayCounter::stays = 0;
    for (auto _ : state) scene.physics.PhysicsStep(kStep);
    state.counters["bodies"] = Crates(boxes);
    state.counters["stays"] = static_cast<double>(StayCounter::stays);
    Outcome(state, scene.physics.box2d());
}

void Plain(benchmark::State& state, const Workload& w, bool triggers, bool sleeping) {
    std::vector<Box> boxes = Boxes(w, triggers);
    PlainScene scene(boxes, sleeping);
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = Crates(boxes);
    state.counters["stays"] = static_cast<double>(scene.counter.stays);
    Outcome(state, scene.world);
}

// Names: side/workload/triggers-or-none/sleep-or-awake, e.g.
// "engine/pit1000/triggers/sleep". The rest of the series for the plots
// runs without triggers and with sleeping off.
void RegisterAll() {
    const int steps = Steps();
    for (const Workload& w : kWorkloads)
        for (int triggers : {0, 1})
            for (int sleep : {0, 1}) {
                if (w.sweep && (triggers || sleep)) continue;
                std::string rest = std::string("/") + w.name + (triggers ? "/triggers" : "/none") +
                                   (sleep ? "/sleep" : "/awake");
                for (int engine : {1, 0}) {
                    auto* b = benchmark::RegisterBenchmark(
                        ((engine ? "engine" : "box2d") + rest).c_str(),
                        [&w, triggers, sleep, engine](benchmark::State& st) {
                            if (engine)
                                Engine(st, w, triggers != 0, sleep != 0);
                            else
                                Plain(st, w, triggers != 0, sleep != 0);
                        });
                    b->Iterations(steps)->Unit(benchmark::kMicrosecond);
                }
            }
}

// Writes DIR/<workload>.json: {"name", "boxes": [[x, y, w, h, kind], ...]},
// kind 0 ground, 1 crate, 2 trigger (left out by the runs without).
bool WriteLayouts(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Workload& w : kWorkloads) {
        std::filesystem::path file = dir / (std::string(w.name) + ".json");
        std::ofstream out(file);
        out << "{\"name\": \"" << w.name << "\", \"boxes\": [";
        bool first = true;
        char buf[128];
        for (const Box& b : Boxes(w, true)) {
            std::snprintf(buf, sizeof buf, "%s\n[%.9g, %.9g, %.9g, %.9g, %d]", first ? "" : ",",
                          b.centre.x, b.centre.y, b.size.x, b.size.y, static_cast<int>(b.kind));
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
