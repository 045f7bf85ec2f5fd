// The drawing core on a busy frame: 300 mixed shapes (one full-screen backdrop,
// rectangles, rounded rectangles, ellipses, triangles, concave polygons, glows,
// some outlined or translucent, a few text labels) into 1280x720.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Shapes.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShapes = 300;

struct Scene {
    struct Item {
        int kind;
        glm::vec2 position, size;
        float rotation;
        ShapeStyle style;
        std::vector<glm::vec2> star;  // pixels, for the polygons
    };
    std::vector<Item> items;
};

Scene MakeScene() {
    Scene scene;
    std::mt19937 rng(20240611);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int i = 1; i < kShapes; ++i) {
        Scene::Item item;
        item.kind = i % 6;
        item.position = {uniform(0, kWidth), uniform(0, kHeight)};
        const float s = uniform(12, 160);
        item.size = {s * uniform(0.6f, 1.4f), s * uniform(0.6f, 1.4f)};
        item.rotation = uniform(0, 6.2831853f);
        Color fill{uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 3 == 0 ? 0.6f : 1.0f};
        item.style = ShapeStyle(fill, i % 4 == 0 ? 3.0f : 0.0f, {0.05f, 0.05f, 0.1f, 1});
        if (item.kind == 4) {
            for (int p = 0; p < 12; ++p) {  // a six-pointed star
                const float r = p % 2 == 0 ? 0.5f : 0.22f;
                const float angle = 6.2831853f * static_cast<float>(p) / 12.0f;
                item.star.push_back({r * item.size.x * std::cos(angle), r * item.size.y * std::sin(angle)});
            }
        }
        scene.items.push_back(item);
    }
    return scene;
}

TextureId AddLabelTexture(DrawList& list) {
    // A stand-in for a text bitmap: 160x40 of soft alpha.
    std::vector<std::uint8_t> rgba(160 * 40 * 4, 255);
    for (int i = 0; i < 160 * 40; ++i) rgba[i * 4 + 3] = static_cast<std::uint8_t>((i * 7) % 256);
    return list.AddTexture(160, 40, std::move(rgba));
}

void Tessellate(const Scene& scene, DrawList& list, TextureId label) {
    list.Clear();
    Shapes::Rectangle(list, Shapes::Transform({kWidth / 2.0f, kHeight / 2.0f}),
                      {kWidth, kHeight}, Color{0.08f, 0.12f, 0.2f, 1});
    for (const Scene::Item& item : scene.items) {
        const glm::mat3 m = Shapes::Transform(item.position, item.rotation);
        switch (item.kind) {
            case 0: Shapes::Rectangle(list, m, item.size, item.style); break;
            case 1: Shapes::RoundedRectangle(list, m, item.size, item.size.y * 0.25f, item.style); break;
            case 2: Shapes::Ellipse(list, m, item.size, item.style); break;
            case 3:
                Shapes::Triangle(list, m, {-item.size.x / 2, -item.size.y / 2},
                                 {item.size.x / 2, -item.size.y / 2}, {0, item.size.y / 2},
                                 item.style);
                break;
            case 4:
                Shapes::Polygon(list, m, item.star, item.style);
                break;
            case 5: Shapes::Glow(list, m, item.size * 1.5f, item.style.fill); break;
        }
    }
    for (int i = 0; i < 8; ++i) {
        list.AddQuad(label, {40.0f + 150.0f * i, 30.0f}, {160, 40}, {1, 0.9f, 0.6f, 1});
    }
}

void BM_TessellateScene(benchmark::State& state) {
    const Scene scene = MakeScene();
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    for (auto _ : state) {
        Tessellate(scene, list, label);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["triangles"] = list.TriangleCount();
    state.counters["shapes/s"] =
        benchmark::Counter(kShapes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TessellateScene)->Unit(benchmark::kMillisecond);

void BM_RasterizeScene(benchmark::State& state) {
    const Scene scene = MakeScene();
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    Tessellate(scene, list, label);
    SoftwareRasterizer raster(kWidth, kHeight);
    for (auto _ : state) {
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.Pixels().data());
    }
    state.counters["triangles"] = list.TriangleCount();
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RasterizeScene)->Unit(benchmark::kMillisecond);

void BM_FullFrame(benchmark::State& state) {
    const Scene scene = MakeScene();
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    SoftwareRasterizer raster(kWidth, kHeight);
    for (auto _ : state) {
        Tessellate(scene, list, label);
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.Pixels().data());
    }
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// Only the backdrop: the floor cost of a frame (clear, one full-screen fill, resolve).
void BM_BackdropOnly(benchmark::State& state) {
    DrawList list;
    Shapes::Rectangle(list, Shapes::Transform({kWidth / 2.0f, kHeight / 2.0f}), {kWidth, kHeight},
                      Color{0.08f, 0.12f, 0.2f, 1});
    SoftwareRasterizer raster(kWidth, kHeight);
    for (auto _ : state) {
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.Pixels().data());
    }
}
BENCHMARK(BM_BackdropOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glowwood

BENCHMARK_MAIN();
