// One frame of the sandbox scene headless: physics with a falling box and a
// trigger, an animator with an event, the UI and a playing sound.
#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"
#include "BuildPaths.h"

using namespace glowwood;

static void SandboxFrame(benchmark::State& state) {
    RegisterEverything();
    Store store;
    Store::SetCurrent(&store);
    SceneLibrary lib(GLOWWOOD_ASSET_DIR);
    World world;
    world.SetSceneSource(&lib);
    if (!world.LoadSceneNow("Sandbox")) {
        state.SkipWithError("the Sandbox scene did not load");
        return;
    }
    const std::vector<InputEvent> none;
    for (int i = 0; i < 120; ++i) {  // let the box land first
        Input::BeginFrame(none);
        world.Frame(1 / 60.f);
    }
    for (auto _ : state) {
        Input::BeginFrame(none);
        world.Frame(1 / 60.f);
    }
    Store::SetCurrent(nullptr);
}
BENCHMARK(SandboxFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
