// Drawing the game's own pages: building a frame's DrawList from the loaded
// scene, and drawing that list with the software rasterizer at 1280x720 and at
// 2340x1080 (a phone's shape), as the window draws it on a machine without a
// GPU. The rasterizer's figures are the CPU time of the whole process, every
// drawing thread included.
//
// Each page is loaded, run for two and a half seconds of game time without input
// (so that the scene's fade-in is over and the camera, animations and drifting
// things have settled) and then drawn over and over from that frame. `--benchmark_filter=Chapter1Page0` picks pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"

using namespace glowwood;

namespace {

const std::vector<std::string> kPages = {
    "Chapter1Page0", "Chapter1Page1", "Chapter1Page2", "Chapter1Page3", "Chapter1Page4",
    "Chapter1Page5", "Chapter1Page6", "Chapter2Page0", "Chapter2Page1", "Chapter2Page2",
    "Chapter2Page3", "Chapter2Page4", "Chapter2Page5", "Chapter3Page0", "Chapter3Page1",
    "Chapter3Page2", "Chapter3Page3", "Chapter3Page4", "Chapter4Page0", "Chapter4Page1",
    "Chapter4Page2", "Chapter4Page3", "Chapter5Page0", "Chapter5Page1", "Chapter5Page2"};

struct Screen {
    const char* name;
    glm::vec2 size;
};
constexpr Screen kScreens[] = {{"1280x720", {1280, 720}}, {"2340x1080", {2340, 1080}}};

// A page loaded and run for 150 frames, its screen set to `screen`.
struct LoadedPage {
    Store store;
    std::unique_ptr<SceneLibrary> library;
    World world;

    bool Load(const std::string& name, glm::vec2 screen) {
        RegisterEverything();
        Store::SetCurrent(&store);
        library = std::make_unique<SceneLibrary>(GLOWWOOD_ASSET_DIR);
        world.SetSceneSource(library.get());
        Input::SetScreenSize(screen);
        if (!world.LoadSceneNow(name)) return false;
        const std::vector<InputEvent> none;
        for (int i = 0; i < 150; ++i) {
            Input::BeginFrame(none);
            world.Frame(1 / 60.f);
        }
        return true;
    }
    ~LoadedPage() { Store::SetCurrent(nullptr); }
};

// The page's drawing, its list built once; null (the benchmark skipped) when
// the page does not load.
RenderSystem* Drawing(benchmark::State& state, LoadedPage& p, const std::string& page,
                      glm::vec2 screen) {
    if (!p.Load(page, screen)) {
        state.SkipWithError("the page did not load");
        return nullptr;
    }
    RenderSystem& drawing = p.world.System<RenderSystem>();
    drawing.Build();
    return &drawing;
}

void BuildPageDrawList(benchmark::State& state, const std::string& page, glm::vec2 screen) {
    LoadedPage p;
    RenderSystem* system = Drawing(state, p, page, screen);
    if (!system) return;
    RenderSystem& drawing = *system;
    for (auto _ : state) {
        drawing.Build();
        benchmark::DoNotOptimize(drawing.drawList().TriangleCount());
    }
    state.counters["triangles"] = drawing.drawList().TriangleCount();
    state.counters["threads"] = 1;
}

void DrawPageSoftware(benchmark::State& state, const std::string& page, glm::vec2 screen,
                      int threads) {
    LoadedPage p;
    RenderSystem* system = Drawing(state, p, page, screen);
    if (!system) return;
    RenderSystem& drawing = *system;
    SoftwareRenderer out(threads);
    out.DrawFrame(drawing.drawList());
    for (auto _ : state) out.DrawFrame(drawing.drawList());
    state.counters["triangles"] = drawing.drawList().TriangleCount();
    state.counters["threads"] = out.image().Threads();
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

int Register() {
    for (const std::string& page : kPages) {
        benchmark::RegisterBenchmark(("BuildDrawList/" + page + "/2340x1080").c_str(),
                                     [page](benchmark::State& s) {
                                         BuildPageDrawList(s, page, {2340, 1080});
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", Min);
        for (const Screen& screen : kScreens) {
            const glm::vec2 size = screen.size;
            // Every drawing thread (the window without a GPU), and the same work on
            // one thread: its CPU time is the least the frame costs, and steadier
            // on a busy machine.
            benchmark::RegisterBenchmark(
                ("SoftwareFrame/" + page + "/" + screen.name).c_str(),
                [page, size](benchmark::State& s) { DrawPageSoftware(s, page, size, 0); })
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->ComputeStatistics("min", Min);
            benchmark::RegisterBenchmark(
                ("SoftwareFrameOneThread/" + page + "/" + screen.name).c_str(),
                [page, size](benchmark::State& s) { DrawPageSoftware(s, page, size, 1); })
                ->Unit(benchmark::kMillisecond)
                ->ComputeStatistics("min", Min);
        }
    }
    return 0;
}

const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
