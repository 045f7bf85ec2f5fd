// The engine's physics step against plain Box2D on the same bodies: a field
// of 1,000 boxes with 200 trigger areas whose behaviours count the stays,
// and two box pyramids (210 and 820 boxes), each with sleeping off and on.
// Goal: the engine's step costs at most 1.15x the plain Box2D step.
//
// Every run steps a fresh world 500 times (10 s of game time: the fall, the
// settling and, with sleeping on, the rest), so the engine and plain Box2D
// are timed over the same stretch of the same simulation. The end of the
// output has a table of engine / plain ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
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

constexpr int kSteps = 500;
constexpr int kRepetitions = 9;

using bench::EngineScene;
using bench::kStep;
using bench::Layout;
using bench::Listener;
using bench::PlainScene;
using Shape = bench::Box;

// 1,000 crates in 100 columns of 10 over wide ground, and 200 trigger areas
// each standing over a column.
std::vector<Shape> Field() {
    std::vector<Shape> s;
    s.push_back({{0, -0.5f}, {240, 1}, Shape::Ground});
    for (int col = 0; col < 100; ++col)
        for (int row = 0; row < 10; ++row)
            s.push_back({{-99.0f + 2.0f * col, 0.5f + 1.02f * row}, {1, 1}, Shape::Crate});
    for (int i = 0; i < 200; ++i) {
        s.push_back({{-99.25f + 1.0f * i, 2.0f}, {0.4f, 4}, Shape::Trigger});
        s.back().listens = true;
    }
    return s;
}

std::vector<Shape> Pyramid(int rows) {
    std::vector<Shape> s;
    s.push_back({{0, -0.5f}, {200, 1}, Shape::Ground});
    for (int row = 0; row < rows; ++row) {
        int count = rows - row;
        float x0 = -0.5f * 1.125f * static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i)
            s.push_back({{x0 + 1.125f * i, 0.5f + 1.0f * row}, {1, 1}, Shape::Crate});
    }
    return s;
}

// ---- the runs -------------------------------------------------------------------

enum Workload { kField, kPyramid210, kPyramid820 };

Layout Shapes(int w) {
    Layout l;
    l.boxes = w == kField ? Field() : Pyramid(w == kPyramid210 ? 20 : 40);
    return l;
}

// The boxes' summed height at the end: equal for the engine and plain Box2D
// when both ran the very same simulation.
double Height(b2World& w) {
    double sum = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) sum += b->GetPosition().y;
    return sum;
}

void Engine(benchmark::State& state) {
    EngineScene scene(Shapes(static_cast<int>(state.range(0))), state.range(1) != 0);
    for (auto _ : state) scene.physics.PhysicsStep(kStep);
    state.counters["stays"] = static_cast<double>(Listener::heard.stays);
    state.counters["pairs"] = static_cast<double>(scene.physics.touchingPairs());
    state.counters["height"] = Height(scene.physics.box2d());
}

void EngineFrame(benchmark::State& state) {
    EngineScene scene(Shapes(static_cast<int>(state.range(0))), state.range(1) != 0);
    for (auto _ : state) scene.world.Frame(kStep);
    state.counters["stays"] = static_cast<double>(Listener::heard.stays);
}

void Plain(benchmark::State& state) {
    PlainScene scene(Shapes(static_cast<int>(state.range(0))), state.range(1) != 0);
    int step = 0;
    for (auto _ : state) scene.Step(step++);
    state.counters["stays"] = static_cast<double>(scene.delivery.heard.stays);
    int touching = 0;
    for (b2Contact* c = scene.world.GetContactList(); c; c = c->GetNext())
        touching += c->IsTouching();
    state.counters["pairs"] = touching;
    state.counters["height"] = Height(scene.world);
}

// Other work on the machine only ever adds time, so the ratios use the best
// of several runs; the median is printed beside it.
// The CI smoke run (GLOWWOOD_BENCH_SMOKE=1) only checks that it still runs.
bool Smoke() {
    const char* smoke = std::getenv("GLOWWOOD_BENCH_SMOKE");
    return smoke && *smoke && std::strcmp(smoke, "0") != 0;
}

void Common(benchmark::internal::Benchmark* b) {
    b->Iterations(Smoke() ? 5 : kSteps)
        ->Repetitions(Smoke() ? 1 : kRepetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMicrosecond);
}

void Args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "sleep"});
    for (int w : {kField, kPyramid210, kPyramid820})
        for (int sleep : {0, 1}) b->Args({w, sleep});
    Common(b);
}

BENCHMARK(Engine)->Apply(Args);
BENCHMARK(Plain)->Apply(Args);
BENCHMARK(EngineFrame)
    ->ArgNames({"scene", "sleep"})
    ->Args({kField, 0})
    ->Args({kField, 1})
    ->Apply(Common);

// Prints the usual output, then engine / plain for each scene.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate)
                stats_[r.run_name.str()][r.aggregate_name] = r.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const char* scenes[] = {"field: 1000 boxes, 200 triggers", "pyramid of 210",
                                "pyramid of 820"};
        std::printf("\nCPU time per step (us), best of %d runs of %d steps [median]\n",
                    kRepetitions, kSteps);
        std::printf("  %-32s %-9s %-19s %-19s %s\n", "scene", "sleeping", "engine", "plain Box2D",
                    "engine / plain");
        for (int w : {kField, kPyramid210, kPyramid820})
            for (int sleep : {0, 1}) {
                std::string args = "/scene:" + std::to_string(w) +
                                   "/sleep:" + std::to_string(sleep) +
                                   "/iterations:" + std::to_string(kSteps) +
                                   "/repeats:" + std::to_string(kRepetitions);
                auto e = stats_.find("Engine" + args);
                auto p = stats_.find("Plain" + args);
                if (e == stats_.end() || p == stats_.end()) continue;
                double em = e->second["min"], pm = p->second["min"];
                std::printf("  %-32s %-9s %7.1f [%7.1f]   %7.1f [%7.1f]   %.3fx [%.3fx]\n",
                            scenes[w], sleep ? "on" : "off", em, e->second["median"], pm,
                            p->second["median"], em / pm,
                            e->second["median"] / p->second["median"]);
            }
    }

private:
    std::map<std::string, std::map<std::string, double>> stats_;
};

}  // namespace
}  // namespace glowwood

int main(int argc, char** argv) {
    // Engine and plain runs take turns, so a slow spell of the machine hits both.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    glowwood::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
