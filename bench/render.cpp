// Drawing costs: building a frame's DrawList from a scene of 300 sprites and
// 40 UI elements (CPU only), a frame of particles stepped and drawn, and
// drawing that list with the software rasterizer at 1280x720.
// The counting operator new below pairs with free(); GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Particles.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

// Counts heap allocations, to show what a warm frame allocates.
static std::atomic<long> allocations{0};
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace glowwood;

namespace {

// A page-like scene: ground tiles, boxes, round things, a few lights, and a
// control layout of buttons with labels.
void BuildScene(World& world) {
    Input::SetScreenSize({1280, 720});
    GameObject& cam = world.CreateObject("camera");
    cam.AddComponent<Camera>().size = 5;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = world.CreateObject("sprite");
        o.transform().SetPosition({-9.0f + 0.06f * i, -4.0f + (i % 17) * 0.5f, 0});
        o.transform().SetLocalEulerAngles({0, i % 5 == 0 ? 180.0f : 0.0f, (i % 7) * 9.0f});
        Sprite& s = o.AddComponent<Sprite>();
        s.size = {0.4f + (i % 3) * 0.3f, 0.4f + (i % 4) * 0.2f};
        s.color = {0.2f + (i % 5) * 0.15f, 0.5f, 0.8f - (i % 3) * 0.2f, 1};
        s.shape = static_cast<ShapeKind>(i % 4);  // rectangle, rounded, ellipse, triangle
        s.outline = i % 2 ? 0.04f : 0.0f;
        s.glow = i % 30 == 0 ? 0.5f : 0.0f;
        s.sortOrder = i % 3;
    }
    GameObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world.CreateObject("ui", &canvas);
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {(i % 8) / 8.0f + 0.06f, (i / 8) / 5.0f + 0.1f};
        r.sizeDelta = {180, 120};
        if (i % 4 == 3) {
            Text& t = o.AddComponent<Text>();
            t.text = i % 8 == 3 ? "Jump" : "Arrows or A/D to move\nSpace to jump";
            t.fontSize = 40;
        } else {
            Image& img = o.AddComponent<Image>();
            img.color = {1, 1, 1, 0.3f};
            img.outline = i % 2 ? 4.0f : 0.0f;
        }
    }
    world.Frame(1 / 60.0f);  // creation and layout
}

void BuildDrawList(benchmark::State& state) {
    RegisterEverything();
    World world;
    BuildScene(world);
    RenderSystem& drawing = world.System<RenderSystem>();
    drawing.Build();
    long before = allocations.load();
    for (auto _ : state) {
        drawing.Build();
        benchmark::DoNotOptimize(drawing.drawList().TriangleCount());
    }
    state.counters["triangles"] = drawing.drawList().TriangleCount();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BuildDrawList)->Unit(benchmark::kMicrosecond);

// A busy moment's particles: twelve emitters streaming (dust, a swirl, a
// trail, fireflies), about 300 particles alive, stepped and drawn each frame;
// a warm frame allocates nothing.
void ParticlesStepAndDraw(benchmark::State& state) {
    RegisterEverything();
    World world;
    Input::SetScreenSize({1280, 720});
    world.CreateObject("camera").AddComponent<Camera>().size = 5;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = world.CreateObject("emitter");
        o.transform().SetPosition({-8.0f + 1.4f * i, -2.0f + (i % 3), 0});
        auto& e = o.AddComponent<ParticleEmitter>();
        e.maxParticles = 30;
        e.emitting = true;
        e.rate = 30;
        e.lifetime = {0.8f, 1.2f};
        e.spread = 360;
        e.glow = i % 2 ? 0.1f : 0.0f;
        e.orbit = i % 3 == 0 ? 120.0f : 0.0f;
        e.stretch = i % 4 == 1 ? 0.05f : 0.0f;
    }
    RenderSystem& drawing = world.System<RenderSystem>();
    // Every pool full and the draw list grown to its largest frame: warm.
    for (int i = 0; i < 600; ++i) {
        world.Frame(1 / 60.0f);
        drawing.Build();
    }
    long before = allocations.load();
    for (auto _ : state) {
        world.Frame(1 / 60.0f);
        drawing.Build();
        benchmark::DoNotOptimize(drawing.drawList().TriangleCount());
    }
    state.counters["triangles"] = drawing.drawList().TriangleCount();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(ParticlesStepAndDraw)->Unit(benchmark::kMicrosecond);

void SoftwareRasterizerFrame(benchmark::State& state) {
    RegisterEverything();
    World world;
    BuildScene(world);
    RenderSystem& drawing = world.System<RenderSystem>();
    drawing.Build();
    SoftwareRenderer out;
    out.DrawFrame(drawing.drawList());
    for (auto _ : state) out.DrawFrame(drawing.drawList());
    state.counters["pixels"] = 1280.0 * 720.0;
}
BENCHMARK(SoftwareRasterizerFrame)->Unit(benchmark::kMillisecond);

// The whole frame as a headless screenshot run draws it: logic, layout,
// the list and the software rasterizer.
void WorldFrameWithSoftwareRenderer(benchmark::State& state) {
    RegisterEverything();
    World world;
    BuildScene(world);
    SoftwareRenderer out;
    world.System<RenderSystem>().SetRenderer(&out);
    for (auto _ : state) world.Frame(1 / 60.0f);
    world.System<RenderSystem>().SetRenderer(nullptr);
}
BENCHMARK(WorldFrameWithSoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
