#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/Lighting.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

TEST(LightingTest, TheMapHasATexelForEveryFewPixelsOfTheScreen) {
    struct Case {
        glm::vec2 screen;
        glm::ivec2 map;
    };
    // 8 px a texel, or a 90th of a taller screen's height.
    for (const Case& c :
         {Case{{1280, 720}, {160, 90}}, Case{{2340, 1080}, {195, 90}}, Case{{1024, 768}, {120, 90}},
          Case{{200, 100}, {25, 13}}, Case{{7, 1}, {1, 1}}, Case{{0, -5}, {1, 1}}}) {
        EXPECT_EQ(Lighting::MapSize(c.screen), c.map) << c.screen.x << "x" << c.screen.y;
    }
}

// A 10x10 map over a 100x100 screen: texel (i, j) has its centre at
// (10 i + 5, 10 j + 5).
Rgba TexelOf(const std::vector<std::uint8_t>& map, int i, int j) {
    const std::size_t at = (static_cast<std::size_t>(j) * 10 + i) * 4;
    return {map[at], map[at + 1], map[at + 2], map[at + 3]};
}

TEST(LightingTest, LightsAddToTheAmbientWithASoftFalloffAndClamp) {
    struct Case {
        const char* what;
        std::vector<ScreenLight> lights;
        int i, j;
        Rgba texel;
    };
    const Color ambient{0.2f, 0.3f, 0.4f, 1};
    const Rgba dark{51, 77, 102, 255};
    const ScreenLight centred{{55, 55}, {40, 40}, {0.5f, 0.25f, 0, 1}};
    const std::vector<Case> cases = {
        {"no light: the ambient everywhere", {}, 3, 7, dark},
        {"at the light's centre: all it adds", {centred}, 5, 5, {179, 140, 102, 255}},
        // Half the radius away: (1 - 0.25)^2 = 0.5625 of it.
        {"half its radius away", {centred}, 7, 5, {123, 112, 102, 255}},
        {"at its radius: nothing", {centred}, 9, 5, dark},
        {"beyond its radius: nothing", {centred}, 0, 0, dark},
        {"an oval light reaches further across than down",
         {{{55, 55}, {40, 20}, {0.5f, 0.25f, 0, 1}}},
         7,
         5,
         {123, 112, 102, 255}},
        {"an oval light, as far down: nothing",
         {{{55, 55}, {40, 20}, {0.5f, 0.25f, 0, 1}}},
         5,
         7,
         dark},
        {"two lights add up and clamp at full",
         {{{55, 55}, {40, 40}, {0.7f, 0.8f, 0.1f, 1}}, {{55, 55}, {40, 40}, {0.6f, 0, 0, 1}}},
         5,
         5,
         {255, 255, 128, 255}},
        {"a light without a radius adds nothing", {{{55, 55}, {0, 40}, {1, 1, 1, 1}}}, 5, 5, dark},
        {"a light off the map adds nothing", {{{-500, 55}, {40, 40}, {1, 1, 1, 1}}}, 0, 5, dark},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> map(10 * 10 * 4);
        std::vector<float> scratch;
        Lighting::Fill(map.data(), 10, 10, {100, 100}, ambient, c.lights, scratch);
        EXPECT_EQ(TexelOf(map, c.i, c.j), c.texel) << c.what;
    }
}

DrawList WhiteScreen(int w, int h) {
    DrawList list;
    list.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    const Color white{1, 1, 1, 1};
    const Vertex v[4] = {{{0, 0}, white},
                         {{static_cast<float>(w), 0}, white},
                         {{static_cast<float>(w), static_cast<float>(h)}, white},
                         {{0, static_cast<float>(h)}, white}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, idx);
    return list;
}

TEST(LightingTest, TheMapMultipliesWhatWasDrawnBeforeItWithBilinearFiltering) {
    // A 2x1 map over a 16x4 screen: texel centres at x = 4 and x = 12; left of
    // the first and right of the second the edge texels hold.
    DrawList list = WhiteScreen(16, 4);
    std::uint8_t* map = list.SetLight(2, 1);
    ASSERT_NE(map, nullptr);
    const std::uint8_t texels[8] = {0, 64, 255, 255, 255, 64, 0, 255};
    std::copy(texels, texels + 8, map);
    SoftwareRasterizer raster(16, 4, 1);
    raster.Clear({0, 0, 0, 1});
    raster.Draw(list);
    struct Case {
        int x;
        Rgba pixel;
    };
    for (const Case& c : {Case{0, {0, 64, 255, 255}}, Case{3, {0, 64, 255, 255}},
                          Case{8, {143, 64, 112, 255}},  // 0.5625 of the way across
                          Case{10, {207, 64, 48, 255}}, Case{15, {255, 64, 0, 255}}}) {
        for (int y = 0; y < 4; ++y) EXPECT_EQ(raster.PixelAt(c.x, y), c.pixel) << c.x << "," << y;
    }
}

TEST(LightingTest, EveryPixelGetsTheBilinearMixOfTheMapWithinOneLevel) {
    // Maps whose texels do not divide the screen evenly, with neighbours that
    // agree (the flat spans) and that do not (the stepped ones).
    // A map of its own size (texels tens of pixels wide, so that the long runs
    // of pixels are stepped too) has its first two columns in full light and the
    // next two equal.
    struct Case {
        int w, h;
        glm::ivec2 map{0, 0};  // 0: the game's size for the screen
    };
    for (const Case& c : {Case{16, 3}, Case{37, 9}, Case{101, 20}, Case{5, 5},
                          Case{203, 30, {7, 3}}, Case{1000, 12, {9, 4}}}) {
        DrawList list = WhiteScreen(c.w, c.h);
        const bool own = c.map.x > 0;
        const glm::ivec2 size =
            own ? c.map : Lighting::MapSize({static_cast<float>(c.w), static_cast<float>(c.h)});
        std::uint8_t* map = list.SetLight(size.x, size.y);
        for (int i = 0; i < size.x * size.y; ++i) {
            const int col = i % size.x;
            map[i * 4] = static_cast<std::uint8_t>(col % 3 == 0 ? 40 : 40 + 50 * col % 215);
            map[i * 4 + 1] = static_cast<std::uint8_t>((i * 37) % 256);
            map[i * 4 + 2] = 200;
            map[i * 4 + 3] = 255;
            if (own && col < 4) {
                const std::uint8_t v = col < 2 ? 255 : 120;
                map[i * 4] = map[i * 4 + 1] = map[i * 4 + 2] = v;
            }
        }
        SoftwareRasterizer raster(c.w, c.h, 1);
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        auto texel = [&](int i, int j, int ch) {
            i = std::clamp(i, 0, size.x - 1);
            j = std::clamp(j, 0, size.y - 1);
            return static_cast<double>(map[(j * size.x + i) * 4 + ch]);
        };
        int worst = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const double u = (x + 0.5) * size.x / c.w - 0.5, v = (y + 0.5) * size.y / c.h - 0.5;
                const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
                const double fu = u - i, fv = v - j;
                for (int ch = 0; ch < 3; ++ch) {
                    const double want =
                        (texel(i, j, ch) * (1 - fu) + texel(i + 1, j, ch) * fu) * (1 - fv) +
                        (texel(i, j + 1, ch) * (1 - fu) + texel(i + 1, j + 1, ch) * fu) * fv;
                    worst = std::max(worst, std::abs(raster.PixelAt(x, y)[ch] -
                                                     static_cast<int>(std::lround(want))));
                }
            }
        }
        EXPECT_LE(worst, 1) << c.w << "x" << c.h;
    }
}

TEST(LightingTest, WhatIsDrawnAfterTheLightIsNotLitAndEdgePixelsAreLitToo) {
    DrawList list = WhiteScreen(16, 8);
    // A white triangle's slanted edge splits pixels into samples before the light.
    const Color white{1, 1, 1, 1};
    const Vertex tri[3] = {{{0, 0}, {1, 0, 0, 1}}, {{16, 8}, {1, 0, 0, 1}}, {{0, 8}, {1, 0, 0, 1}}};
    const int idx[3] = {0, 1, 2};
    list.AddTriangles(tri, idx);
    std::uint8_t* map = list.SetLight(1, 1);
    const std::uint8_t half[4] = {128, 128, 128, 255};
    std::copy(half, half + 4, map);
    // Drawn over the lit picture: stays as it is.
    const Vertex over[4] = {{{12, 0}, white}, {{16, 0}, white}, {{16, 2}, white}, {{12, 2}, white}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(over, quad);
    EXPECT_EQ(list.Batches().size(), 2u);  // the light pass ends the batch
    EXPECT_EQ(list.Light().batch, 1);

    for (int threads : {1, 4}) {
        SoftwareRasterizer raster(16, 8, threads);
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        EXPECT_EQ(raster.PixelAt(1, 6), (Rgba{128, 0, 0, 255}));       // red, lit by half
        EXPECT_EQ(raster.PixelAt(10, 1), (Rgba{128, 128, 128, 255}));  // white, lit by half
        EXPECT_EQ(raster.PixelAt(13, 1), (Rgba{255, 255, 255, 255}));  // drawn after the light
        // On the edge two samples are red and two white: their average, lit by half.
        EXPECT_EQ(raster.PixelAt(5, 2), (Rgba{128, 65, 65, 255}));
    }
}

TEST(LightingTest, ClearingTheListDropsTheLightPass) {
    DrawList list = WhiteScreen(4, 4);
    ASSERT_NE(list.SetLight(1, 1), nullptr);
    EXPECT_TRUE(list.Light().Active());
    list.Clear();
    EXPECT_FALSE(list.Light().Active());
    EXPECT_EQ(list.SetLight(0, 3), nullptr);
    EXPECT_FALSE(list.Light().Active());
}

}  // namespace
}  // namespace glowwood
