// A page has a few hundred animated things at most (spikes, torches, trees,
// fireflies, enemies, UI), each with a looping idle clip. Goal: 1,000
// animators with a two-track looping clip advance in under 0.5 ms, a
// thirtieth of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/anim/Register.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace glowwood {
namespace {

// The field a torch's clip flickers.
class BenchGlow : public Behaviour {
public:
    float glow = 0;
    static void Describe(Schema<BenchGlow>& s) { s.field("glow", &BenchGlow::glow); }
};

constexpr const char* kTorch = R"({
  "format": 1,
  "layers": [{"states": [{"name": "Burn", "clip": "burn"}]}],
  "clips": {"burn": {"length": 1.2, "loop": true, "tracks": [
    {"property": "localPosition.y", "keys": [[0, 0], [0.3, 0.1], [0.6, 0], [0.9, -0.1], [1.2, 0]]},
    {"property": "BenchGlow.glow", "keys": [[0, 0.6], [0.4, 1], [0.8, 0.7], [1.2, 0.6]]}
  ]}}
})";

// 1,000 torches in a world, built and past their first frame.
class Torches {
public:
    explicit Torches(int count) {
        Registry& r = Registry::Global();
        if (!r.Find("Animator")) RegisterAnimComponents(r);
        if (!r.Find("BenchGlow")) r.add<BenchGlow>("BenchGlow");
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("glowwood-bench-anim-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "animations");
        std::ofstream(dir_ / "animations" / "torch.json") << kTorch;
        AnimatorLibrary::SetRoot(dir_);
        for (int i = 0; i < count; ++i) {
            GameObject& o = world.CreateObject("Torch");
            o.AddComponent<BenchGlow>();
            o.AddComponent<Animator>().controller = "torch";
        }
        world.Frame(1.0f / 60);
    }
    ~Torches() {
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
        std::filesystem::remove_all(dir_);
    }

    World world;

private:
    std::filesystem::path dir_;
};

// The animation step alone.
void BM_Animate1000(benchmark::State& state) {
    Torches t(1000);
    auto& system = t.world.System<AnimationSystem>();
    if (system.count() != 1000) state.SkipWithError("animators missing");
    for (auto _ : state) system.Animate(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Animate1000)->Unit(benchmark::kMicrosecond);

// A whole frame of the same world (the other steps have nothing to do).
void BM_Frame1000(benchmark::State& state) {
    Torches t(1000);
    for (auto _ : state) t.world.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glowwood

BENCHMARK_MAIN();
