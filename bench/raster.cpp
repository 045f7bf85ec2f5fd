// The drawing core on 1280x720 frames of 300 mixed shapes: tessellation, the
// software rasterizer, and both together.
//
// "frame" is laid out like a level: a backdrop, hills and trees, ground and
// platforms, many small items, a few characters made of shapes, fireflies'
// glows and the on-screen buttons with labels (about 2x overdraw).
// "stress" is 300 random shapes of 12 to 160 px, a sixth of them big glows and a
// third translucent (about 4x overdraw): a worst case rather than a game frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Shapes.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {
namespace {

// Builds two fixed scenes as lists of items, turns a list into triangles in a DrawList, and fills
// those triangles with the software rasterizer, timing each half alone and the two together. Both
// scenes come from constant seeds, are built once per process and are then only read, so the
// benchmarks of one scene all work on the same shapes. A benchmark that draws a scene first adds
// the label texture to its own list, because the label items are drawn with the id this returns.
// Scenes, lists and rasterizers are set up before the timed loops, which leaves only per-frame
// work inside them.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kTau = 6.2831853f;

// The order matters: StressScene casts i % 6 to this type, so the six shapes must stay in front
// and Label, which needs a texture, must stay last.
enum class Kind { Rectangle, Rounded, Ellipse, Triangle, Polygon, Glow, Label };

// One flat record serves every kind, and Tessellate reads only what a kind needs: corner for
// Rounded, points for Polygon, and just the fill of the style for Glow and Label. A label's
// rotation is ignored.
struct Item {
    Kind kind = Kind::Rectangle;
    glm::vec2 position{0, 0}, size{0, 0};
    float rotation = 0;
    ShapeStyle style;
    float corner = 0;
    std::vector<glm::vec2> points;  // polygons, in pixels
};

// Leaves corner and points empty, so callers making a Rounded or Polygon item set them afterwards.
Item MakeItem(Kind kind, glm::vec2 position, glm::vec2 size, float rotation, ShapeStyle style) {
    Item item;
    item.kind = kind;
    item.position = position;
    item.size = size;
    item.rotation = rotation;
    item.style = style;
    return item;
}

// Alternates outer points at 0.5 of the size with inner ones at 0.22, around the origin. With 5
// tips and a size of 26 x 26 that is 10 points, 36 degrees apart, at radii of 13 and 5.72 pixels.
std::vector<glm::vec2> Star(glm::vec2 size, int tips) {
    std::vector<glm::vec2> star;
    for (int p = 0; p < tips * 2; ++p) {
        const float r = p % 2 == 0 ? 0.5f : 0.22f;
        const float angle = kTau * static_cast<float>(p) / static_cast<float>(tips * 2);
        star.push_back({r * size.x * std::cos(angle), r * size.y * std::sin(angle)});
    }
    return star;
}

std::vector<Item> StressScene() {
    std::vector<Item> items;
    items.push_back(MakeItem(Kind::Rectangle, {kWidth / 2.0f, kHeight / 2.0f}, {kWidth, kHeight}, 0,
                             Color{0.08f, 0.12f, 0.2f, 1}));
    std::mt19937 rng(20240611);
    // All random state lives in rng, so the order of the calls decides the scene: one draw more or
    // less changes every shape after it.
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    // 291 shapes, which with the backdrop and the 8 labels make 300.
    for (int i = 1; i < 292; ++i) {
        Item item = MakeItem(static_cast<Kind>(i % 6), {uniform(0, kWidth), uniform(0, kHeight)},
                             {}, 0, {});
        // The common scale s keeps both sides of a shape related: they range from 12 * 0.6 = 7.2
        // to 160 * 1.4 = 224 pixels, before glows grow by half.
        const float s = uniform(12, 160);
        item.size = {s * uniform(0.6f, 1.4f), s * uniform(0.6f, 1.4f)};
        item.rotation = uniform(0, kTau);
        // These cycles share factors with the i % 6 that picks the kind. Multiples of 3 are
        // rectangles or triangles, so only those are translucent; multiples of 4 are even, so only
        // rectangles, ellipses and stars get the 3 pixel outline.
        const Color fill{uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 3 == 0 ? 0.6f : 1.0f};
        item.style = ShapeStyle(fill, i % 4 == 0 ? 3.0f : 0.0f, {0.05f, 0.05f, 0.1f, 1});
        item.corner = item.size.y * 0.25f;
        if (item.kind == Kind::Glow) item.size *= 1.5f;
        // The star is built from the size, so this has to come after the size is final.
        if (item.kind == Kind::Polygon) item.points = Star(item.size, 6);
        items.push_back(item);
    }
    for (int i = 0; i < 8; ++i) {
        items.push_back(MakeItem(Kind::Label, {40.0f + 150.0f * i, 30.0f}, {160, 40}, 0,
                                 Color{1, 0.9f, 0.6f, 1}));
    }
    return items;
}

// The counts add up to 300: backdrop 1, hills 6, trees 72, ground 1, platforms 12, small items
// 126, characters 60, glows 6, buttons and labels 16. Changing one loop changes the total that the
// stress scene matches.
std::vector<Item> FrameScene() {
    std::vector<Item> items;
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto add = [&](Kind kind, glm::vec2 at, glm::vec2 size, Color fill, float rotation = 0,
                   float outline = 0) {
        Item item =
            MakeItem(kind, at, size, rotation, ShapeStyle(fill, outline, {0.1f, 0.08f, 0.06f, 1}));
        // Taking the shorter side keeps the radius below half of either side; a platform 28 high
        // gets 8.4 pixels.
        item.corner = std::min(size.x, size.y) * 0.3f;
        if (kind == Kind::Polygon) item.points = Star(size, 5);
        items.push_back(item);
    };
    add(Kind::Rectangle, {640, 360}, {kWidth, kHeight}, {0.10f, 0.14f, 0.26f, 1});  // sky
    for (int i = 0; i < 6; ++i) {                                                   // far hills
        add(Kind::Ellipse, {i * 260.0f, 600}, {420, 260}, {0.13f, 0.22f, 0.2f, 1});
    }
    // y grows downwards, so subtracting lifts a part above the base. For h = 100 the trunk covers
    // 0 to 40 above the base, the lower crown 25 to 85 and the upper one 57.5 to 102.5, so the
    // parts overlap without gaps.
    for (int i = 0; i < 24; ++i) {  // trees: trunk and two crowns
        const glm::vec2 base{uniform(0, kWidth), uniform(540, 600)};
        const float h = uniform(90, 180);
        add(Kind::Rectangle, base - glm::vec2(0, h * 0.2f), {h * 0.12f, h * 0.4f},
            {0.3f, 0.2f, 0.1f, 1});
        add(Kind::Triangle, base - glm::vec2(0, h * 0.55f), {h * 0.6f, h * 0.6f},
            {0.1f, 0.35f, 0.2f, 1});
        add(Kind::Triangle, base - glm::vec2(0, h * 0.8f), {h * 0.45f, h * 0.45f},
            {0.12f, 0.42f, 0.22f, 1});
    }
    add(Kind::Rectangle, {640, 680}, {kWidth, 80}, {0.25f, 0.18f, 0.12f, 1});  // ground
    for (int i = 0; i < 12; ++i) {                                             // platforms
        add(Kind::Rounded, {60.0f + i * 110.0f, uniform(300, 520)}, {uniform(120, 220), 28},
            {0.45f, 0.35f, 0.25f, 1}, 0, 2);
    }
    for (int i = 0; i < 126; ++i) {  // coins, gems and spikes
        const glm::vec2 at{uniform(20, kWidth - 20), uniform(120, 640)};
        switch (i % 4) {
            case 0:
                add(Kind::Ellipse, at, {22, 22}, {1, 0.8f, 0.2f, 1}, 0, 2);
                break;
            case 1:
                add(Kind::Polygon, at, {26, 26}, {0.5f, 0.9f, 1, 1}, uniform(0, kTau));
                break;
            case 2:
                add(Kind::Triangle, at, {20, 24}, {0.8f, 0.8f, 0.85f, 1});
                break;
            case 3:
                add(Kind::Rounded, at, {18, 26}, {0.9f, 0.3f, 0.4f, 1}, uniform(0, kTau));
                break;
        }
    }
    for (int i = 0; i < 10; ++i) {  // characters: body, head, eyes, feet
        // The parts are placed from this point without following the body's tilt of up to 0.2
        // radians. The head reaches 6 pixels into the upright body, and the eyes are added after
        // the head to lie over it.
        const glm::vec2 at{uniform(60, kWidth - 60), uniform(250, 600)};
        const Color body{uniform(0.3f, 1), uniform(0.3f, 1), uniform(0.3f, 1), 1};
        add(Kind::Rounded, at, {44, 52}, body, uniform(-0.2f, 0.2f), 2);
        add(Kind::Ellipse, at - glm::vec2(0, 36), {36, 32}, body, 0, 2);
        add(Kind::Ellipse, at + glm::vec2(-8, -38), {8, 10}, {1, 1, 1, 1});
        add(Kind::Ellipse, at + glm::vec2(8, -38), {8, 10}, {1, 1, 1, 1});
        add(Kind::Rounded, at + glm::vec2(-12, 30), {16, 10}, {0.2f, 0.15f, 0.1f, 1});
        add(Kind::Rounded, at + glm::vec2(12, 30), {16, 10}, {0.2f, 0.15f, 0.1f, 1});
    }
    for (int i = 0; i < 6; ++i) {  // fireflies and lamps
        add(Kind::Glow, {uniform(100, kWidth - 100), uniform(150, 550)},
            i < 4 ? glm::vec2(120, 120) : glm::vec2(240, 240), {1, 0.9f, 0.4f, 0.7f});
    }
    for (int i = 0; i < 8; ++i) {  // on-screen buttons with labels
        // Two groups of four, at x = 80 to 410 and 780 to 1110, leave the middle of the screen
        // free.
        const glm::vec2 at{i < 4 ? 80.0f + i * 110.0f : 780.0f + (i - 4) * 110.0f, 660};
        add(Kind::Rounded, at, {96, 64}, {1, 1, 1, 0.35f}, 0, 3);
        // The shift is half the label's 80 x 24 size.
        add(Kind::Label, at - glm::vec2(40, 12), {80, 24}, {1, 1, 1, 0.9f});
    }
    return items;
}

TextureId AddLabelTexture(DrawList& list) {
    // A stand-in for a text bitmap: 160x40 of soft alpha.
    std::vector<std::uint8_t> rgba(160 * 40 * 4, 255);
    // Only alpha varies; the colour stays white. As 7 and 256 share no factor, any 256 texels in a
    // row take every alpha value once.
    for (int i = 0; i < 160 * 40; ++i) rgba[i * 4 + 3] = static_cast<std::uint8_t>((i * 7) % 256);
    return list.AddTexture(160, 40, std::move(rgba));
}

void Tessellate(const std::vector<Item>& items, DrawList& list, TextureId label) {
    // Without this, each timed iteration would add another copy of the scene. The label id is used
    // again after the clear, so this relies on the list keeping its textures.
    list.Clear();
    for (const Item& item : items) {
        const glm::mat3 m = Shapes::Transform(item.position, item.rotation);
        const glm::vec2 half = item.size * 0.5f;
        switch (item.kind) {
            case Kind::Rectangle:
                Shapes::Rectangle(list, m, item.size, item.style);
                break;
            case Kind::Rounded:
                Shapes::RoundedRectangle(list, m, item.size, item.corner, item.style);
                break;
            case Kind::Ellipse:
                Shapes::Ellipse(list, m, item.size, item.style);
                break;
            case Kind::Triangle:
                // The base lies at +half.y and the tip at -half.y, which points the triangle up on
                // the screen.
                Shapes::Triangle(list, m, {-half.x, half.y}, {half.x, half.y}, {0, -half.y},
                                 item.style);
                break;
            case Kind::Polygon:
                // The points already carry the size in pixels, so only the transform is passed
                // along.
                Shapes::Polygon(list, m, item.points, item.style);
                break;
            case Kind::Glow:
                Shapes::Glow(list, m, item.size, item.style.fill);
                break;
            case Kind::Label:
                list.AddQuad(label, item.position, item.size, item.style.fill);
                break;
        }
    }
}

const std::vector<Item>& SceneOf(int which) {
    // The first call builds both scenes, whichever is asked for. Callers fetch the scene before
    // their timed loop, so this cost is not measured.
    static const std::vector<Item> frame = FrameScene(), stress = StressScene();
    return which == 0 ? frame : stress;
}

void Counters(benchmark::State& state, const DrawList& list, int shapes) {
    state.counters["shapes"] = shapes;
    state.counters["triangles"] = list.TriangleCount();
}

void BM_Tessellate(benchmark::State& state, int which) {
    const std::vector<Item>& items = SceneOf(which);
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    for (auto _ : state) {
        Tessellate(items, list, label);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    Counters(state, list, static_cast<int>(items.size()));
}

// `threads` 0: as many as the rasterizer picks for 720 rows on this machine.
void BM_Rasterize(benchmark::State& state, int which, int threads) {
    const std::vector<Item>& items = SceneOf(which);
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    Tessellate(items, list, label);
    SoftwareRasterizer raster(kWidth, kHeight, threads);
    state.counters["threads"] = raster.Threads();
    for (auto _ : state) {
        // Translucent shapes would otherwise blend over the previous iteration's picture.
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.Pixels().data());
    }
    Counters(state, list, static_cast<int>(items.size()));
}

void BM_Frame(benchmark::State& state, int which) {
    const std::vector<Item>& items = SceneOf(which);
    DrawList list;
    const TextureId label = AddLabelTexture(list);
    SoftwareRasterizer raster(kWidth, kHeight);
    for (auto _ : state) {
        Tessellate(items, list, label);
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        benchmark::DoNotOptimize(raster.Pixels().data());
    }
    Counters(state, list, static_cast<int>(items.size()));
}

BENCHMARK_CAPTURE(BM_Tessellate, frame, 0)->Unit(benchmark::kMillisecond);
// Benchmark's default CPU time covers only the main thread, so the runs that may use several
// threads are measured by wall clock; the single-thread ones keep CPU time.
BENCHMARK_CAPTURE(BM_Rasterize, frame, 0, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Rasterize, frame_1thread, 0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, frame, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tessellate, stress, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterize, stress, 1, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Rasterize, stress_1thread, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, stress, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only a full-screen backdrop: the floor cost of a frame (clear and one fill).
void BM_BackdropOnly(benchmark::State& state) {
    DrawList list;
    Shapes::Rectangle(list, Shapes::Transform({kWidth / 2.0f, kHeight / 2.0f}), {kWidth, kHeight},
                      Color{0.08f, 0.12f, 0.2f, 1});
    // One thread, so the result compares directly with the _1thread runs.
    SoftwareRasterizer raster(kWidth, kHeight, 1);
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
