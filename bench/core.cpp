// The engine core's own costs: a frame over many behaviours, a store read,
// loading a big scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneLibrary.h"

using namespace glowwood;

namespace {

// Overrides no hook, so FrameOver with it shows what a frame costs for behaviours that have
// nothing to run.
class Idle : public Behaviour {};

// Overrides a per-frame and a fixed-step hook with one addition each, so the calls themselves
// weigh more than the work in them.
class Busy : public Behaviour {
public:
    float t = 0;
    void OnFrame() override { t += Time::delta; }
    void OnPhysicsStep() override { t -= Time::fixedDelta * 0.5f; }
};

template <class B>
void FrameOver(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("o").AddComponent<B>();
    // The first frame over the new objects runs before the timed loop, which then measures repeat
    // frames only.
    world.Frame(1 / 60.f);
    for (auto _ : state) world.Frame(1 / 60.f);
    // Items are frames times objects, so the rate reads as behaviours per second and compares
    // across the three sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(FrameOver, Idle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FrameOver, Busy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

class Marker : public Behaviour {
public:
    float speed = 0;
    Ref<GameObject> target;
    static void Describe(Schema<Marker>& s) {
        s.field("speed", &Marker::speed).field("target", &Marker::target);
    }
};

void LoadScene2000(benchmark::State& state) {
    RegisterEverything();
    // The library may call this function several times while it settles the iteration count, so
    // the type is added only once per process.
    if (!Registry::Global().Find("BenchMarker")) Registry::Global().add<Marker>("BenchMarker");
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "glowwood-bench-scene";
    fs::create_directories(root / "scenes");
    {
        // The inner scope closes the stream, which flushes the whole file to disk before the first
        // load reads it.
        std::ofstream out(root / "scenes/Big.json");
        out << "{\"format\": 1, \"objects\": [";
        for (int i = 0; i < 2000; ++i) {
            if (i) out << ",";
            // Each target names an object at or before its own place: o7 points to o3, and o0 to
            // itself.
            out << "{\"id\": \"o" << i << "\", \"tag\": \"Box\", \"position\": [" << i << ", 1],"
                << "\"components\": [{\"type\": \"BenchMarker\", \"speed\": 2.5, \"target\": \"@o"
                << (i / 2) << "\"}]}";
        }
        out << "]}";
    }
    for (auto _ : state) {
        SceneLibrary lib(root);  // a fresh library reads and parses the file each time
        // Declared after the library, so it is destroyed first and its scene source outlives it;
        // both teardowns count in the time.
        World world;
        world.SetSceneSource(&lib);
        bool ok = world.LoadSceneNow("Big");
        benchmark::DoNotOptimize(ok);
    }
    fs::remove_all(root);
}
BENCHMARK(LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
