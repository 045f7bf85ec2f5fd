/*
 * Checks the pixels SoftwareRasterizer produces for small draw lists: edge coverage, blending,
 * gradients, textures, clipping, clearing and threads. A test fills a DrawList, calls Clear and
 * then Draw, or ClearAndDraw for both, and reads bytes through PixelAt or Pixels. Some tests
 * compare with values worked out by hand; others draw one scene in two ways, such as with one
 * thread and with four, and compare the images. Draw blends onto what the image already holds, so
 * the background has to be set first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/render/Shapes.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

const Color kBlack{0, 0, 0, 1};

// Both triangles go in with one AddTriangles call, so the list holds the rectangle as a single
// shape. Splitting the call would send it through the triangle path instead.
void AddRect(DrawList& list, glm::vec2 from, glm::vec2 to, Color color) {
    const Vertex v[4] = {
        {from, color}, {{to.x, from.y}, color}, {to, color}, {{from.x, to.y}, color}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, idx);
}

void AddTriangle(DrawList& list, glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
    const Vertex v[3] = {{a, color}, {b, color}, {c, color}};
    const int idx[3] = {0, 1, 2};
    list.AddTriangles(v, idx);
}

// Returns the largest difference in any of the four channels, alpha included, so a limit of 1
// binds each channel separately.
int Near(Rgba a, Rgba b) {
    int worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST(SoftwareRasterizerTest, FilledRectangleCoversExactlyItsPixels) {
    SoftwareRasterizer raster(64, 48);
    raster.Clear(kBlack);
    DrawList list;
    AddRect(list, {10, 20}, {40, 35}, {1, 0, 0, 1});
    raster.Draw(list);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Edges on whole coordinates leave no partial pixels: x from 10 to 40 fills columns 10
            // to 39, and the pixel at 40 belongs to whatever lies beyond the edge.
            const bool inside = x >= 10 && x < 40 && y >= 20 && y < 35;
            ASSERT_EQ(raster.PixelAt(x, y), (inside ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255}))
                << x << "," << y;
        }
    }
}

TEST(SoftwareRasterizerTest, APlainRectangleDrawsTheSamplesOfItsTwoTriangles) {
    // A rectangle given as one shape is drawn whole; given as two shapes of one
    // triangle each it goes the triangles' way: the same image, bit for bit.
    struct Case {
        glm::vec2 from, to;
        Color color;
        // Chooses which corners the inner edge joins, 0 and 2 or 1 and 3. The result must not
        // depend on it.
        bool otherDiagonal;
    };
    const Case cases[] = {
        {{2.3f, 1.6f}, {41.7f, 20.2f}, {1, 0.5f, 0, 1}, false},
        {{-7.5f, 3.25f}, {12.125f, 40.9f}, {0, 1, 1, 0.4f}, true},
        {{10, 5}, {30, 25}, {1, 1, 1, 1}, false},
        {{30.9f, -3}, {70, 9.01f}, {0.2f, 0.3f, 1, 0.7f}, true},
        {{5.5f, 30.5f}, {5.9f, 47.2f}, {1, 0, 1, 1}, false},  // thinner than a pixel
        // Edges right on sample points: the fill rule decides.
        {{3.375f, 4.125f}, {20.875f, 18.625f}, {0.9f, 0.9f, 0.2f, 0.6f}, false},
    };
    // Runs once with a single thread and once with three, so that both drawing paths are compared
    // with the work split up as well.
    for (int threads : {1, 3}) {
        SoftwareRasterizer whole(64, 48, threads), halves(64, 48, threads);
        DrawList one, two;
        for (const Case& c : cases) {
            const Vertex v[4] = {{c.from, c.color},
                                 {{c.to.x, c.from.y}, c.color},
                                 {c.to, c.color},
                                 {{c.from.x, c.to.y}, c.color}};
            const int a[6] = {0, 1, 2, 0, 2, 3}, b[6] = {0, 1, 3, 1, 2, 3};
            const int* idx = c.otherDiagonal ? b : a;
            one.AddTriangles(v, std::span<const int>(idx, 6));
            // Two calls of three indices each keep the halves apart as separate shapes, while the
            // single call above passes all six as one.
            two.AddTriangles(v, std::span<const int>(idx, 3));
            two.AddTriangles(v, std::span<const int>(idx + 3, 3));
        }
        for (SoftwareRasterizer* r : {&whole, &halves}) r->Clear({0.1f, 0.1f, 0.1f, 1});
        whole.Draw(one);
        halves.Draw(two);
        // Comparing against a bare begin iterator is valid because both images are 64 by 48. The
        // translucent cases matter most, since a sample drawn twice or missed changes its colour.
        EXPECT_TRUE(
            std::equal(whole.Pixels().begin(), whole.Pixels().end(), halves.Pixels().begin()))
            << threads;
    }
}

TEST(SoftwareRasterizerTest, EdgesThroughPixelsAreAntialiasedByCoverage) {
    SoftwareRasterizer raster(32, 8);
    raster.Clear(kBlack);
    DrawList list;
    AddRect(list, {4.5f, 0}, {20.25f, 8}, {1, 1, 1, 1});
    raster.Draw(list);
    EXPECT_EQ(raster.PixelAt(3, 4)[0], 0);
    // The edge at 4.5 leaves the right half of column 4 covered, and 255 * 2 / 4 = 127.5 rounds to
    // 128. At 20.25 a quarter of the column is covered: 63.75 becomes 64.
    EXPECT_EQ(raster.PixelAt(4, 4)[0], 128);  // two of four samples
    EXPECT_EQ(raster.PixelAt(5, 4)[0], 255);
    EXPECT_EQ(raster.PixelAt(20, 4)[0], 64);  // one of four
    EXPECT_EQ(raster.PixelAt(21, 4)[0], 0);
}

// Every pixel must show one blend of the translucent colour over black, never
// two: triangles sharing an edge split the samples on it between them.
void ExpectSingleBlend(const SoftwareRasterizer& raster, Rgba once, int x0, int y0, int x1,
                       int y1) {
    // The ends x1 and y1 are excluded. A failed ASSERT leaves only this helper, so the caller goes
    // on with its next case.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ASSERT_EQ(raster.PixelAt(x, y), once) << x << "," << y;
    }
}

TEST(SoftwareRasterizerTest, AdjacentTrianglesDoNotBlendTwiceAlongSharedEdges) {
    const Color half{1, 1, 1, 0.5f};
    // One blend of half white over black gives 127.5, rounded to 128. A second blend would give
    // about 191, and a single sample blended twice would already lift the pixel to about 144, so
    // exact equality finds one wrong sample.
    const Rgba once{128, 128, 128, 255};
    struct Case {
        const char* name;
        std::vector<std::array<glm::vec2, 3>> triangles;
        // True adds each triangle as its own shape, false puts them all into one call; sharing an
        // edge must work across shapes as well as within one.
        bool separateCalls;
    };
    const std::vector<Case> cases = {
        {"quad split on a slanted diagonal",
         {{{{2, 2}, {30.3f, 2}, {30.3f, 29.7f}}}, {{{2, 2}, {30.3f, 29.7f}, {2, 29.7f}}}},
         false},
        {"same, two draw calls",
         {{{{2, 2}, {30.3f, 2}, {30.3f, 29.7f}}}, {{{2, 2}, {30.3f, 29.7f}, {2, 29.7f}}}},
         true},
        // x = 10.375 runs exactly through one sample of every pixel in column 10.
        {"shared edge through sample points, opposite windings",
         {{{{2, 2}, {10.375f, 2}, {10.375f, 30}}},
          {{{2, 2}, {2, 30}, {10.375f, 30}}},
          {{{10.375f, 2}, {30, 2}, {10.375f, 30}}},
          {{{30, 2}, {30, 30}, {10.375f, 30}}}},
         true},
        {"fan of thin triangles around a point",
         [] {
             std::vector<std::array<glm::vec2, 3>> fan;
             const glm::vec2 c{16.3f, 15.9f};
             const glm::vec2 ring[] = {{2, 2},   {9.1f, 2}, {17, 2}, {30, 2},   {30, 11.6f},
                                       {30, 30}, {21, 30},  {2, 30}, {2, 18.2f}};
             // The modulo joins the last ring point to the first, so the nine triangles close
             // around the centre and leave no gap.
             for (int i = 0; i < 9; ++i) fan.push_back({c, ring[i], ring[(i + 1) % 9]});
             return fan;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRasterizer raster(32, 32);
        raster.Clear(kBlack);
        DrawList list;
        if (c.separateCalls) {
            for (const auto& t : c.triangles) AddTriangle(list, t[0], t[1], t[2], half);
        } else {
            std::vector<Vertex> v;
            std::vector<int> idx;
            for (const auto& t : c.triangles) {
                for (glm::vec2 p : t) {
                    idx.push_back(static_cast<int>(v.size()));
                    // Each triangle gets its own copies of the corners, so the rasterizer can
                    // recognise a shared edge only by equal positions, not by equal indices.
                    v.push_back({p, half});
                }
            }
            list.AddTriangles(v, idx);
        }
        raster.Draw(list);
        // The checked area stops short of the outer edges at 2 and 29.7, where partly covered
        // pixels would rightly differ from a full blend.
        ExpectSingleBlend(raster, once, 3, 3, 29, 29);
    }
}

TEST(SoftwareRasterizerTest, TessellatedShapesBlendOnceInside) {
    SoftwareRasterizer raster(128, 128);
    raster.Clear(kBlack);
    DrawList list;
    const Color half{0, 1, 0, 0.5f};
    Shapes::Ellipse(list, Shapes::Transform({64.3f, 63.8f}, 0.2f), {100, 80}, half);
    raster.Draw(list);
    // Inside the ellipse every pixel is the one blend; nowhere is it more.
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Rgba p = raster.PixelAt(x, y);
            ASSERT_LE(p[1], 128) << x << "," << y;
            // The half axes are 48 and 38 instead of 50 and 40, and the limit below is 0.9. That
            // margin makes up for ignoring the rotation of 0.2 and keeps edge pixels out of the
            // exact check.
            const float dx = (x + 0.5f - 64.3f) / 48.0f, dy = (y + 0.5f - 63.8f) / 38.0f;
            if (dx * dx + dy * dy < 0.9f) {
                ASSERT_EQ(p[1], 128) << x << "," << y;
            }
        }
    }
}

// Drawing a list at once gathers edge samples of consecutive triangles before
// blending them; it must give the image of drawing every triangle on its own.
TEST(SoftwareRasterizerTest, DrawingAListAtOnceMatchesDrawingTriangleByTriangle) {
    struct Case {
        const char* name;
        bool gradient;
        bool oneColour;
    };
    const Case cases[] = {
        {"overlapping translucent triangles of one colour", false, true},
        {"overlapping triangles of many colours", false, false},
        {"overlapping gradient triangles", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The generator is created anew with a fixed seed for each case, so a case gives the same
        // triangles whichever cases ran before it.
        std::mt19937 rng(7);
        auto coord = [&](float hi) { return std::uniform_real_distribution<float>(0, hi)(rng); };
        auto colour = [&] {
            if (c.oneColour) return Color{0.9f, 0.3f, 0.1f, 0.45f};
            // Braces evaluate their items from left to right, so the random numbers go to the
            // channels in a fixed order. Alpha lies between 0.3 and 1.
            return Color{coord(1), coord(1), coord(1), 0.3f + coord(0.7f)};
        };
        std::vector<Vertex> v;
        std::vector<int> idx;
        // A fan of adjacent triangles, then loose overlapping ones on top of it.
        const glm::vec2 centre{30.3f, 29.6f};
        for (int i = 0; i < 12; ++i) {
            // Twelve steps of 0.5236, about pi / 6, close the circle. The end angle of one
            // triangle is computed just like the start angle of the next, so their shared edge has
            // identical coordinates.
            const float a0 = i * 0.5236f, a1 = (i + 1) * 0.5236f;
            // Without a gradient the outer corners repeat the inner colour, which makes each
            // triangle flat; with one, both outer corners share a second colour.
            const Color inner = colour(), outer = c.gradient ? colour() : inner;
            idx.insert(idx.end(), {static_cast<int>(v.size()), static_cast<int>(v.size()) + 1,
                                   static_cast<int>(v.size()) + 2});
            v.push_back({centre, inner, {}});
            v.push_back({centre + 25.0f * glm::vec2(std::cos(a0), std::sin(a0)), outer, {}});
            v.push_back({centre + 25.0f * glm::vec2(std::cos(a1), std::sin(a1)), outer, {}});
        }
        for (int i = 0; i < 40; ++i) {
            const Color a = colour();
            for (int j = 0; j < 3; ++j) {
                idx.push_back(static_cast<int>(v.size()));
                v.push_back({{coord(64), coord(64)}, c.gradient ? colour() : a, {}});
            }
        }
        SoftwareRasterizer atOnce(64, 64), oneByOne(64, 64);
        atOnce.Clear({0.1f, 0.2f, 0.3f, 1});
        oneByOne.Clear({0.1f, 0.2f, 0.3f, 1});
        DrawList all;
        all.AddTriangles(v, idx);
        atOnce.Draw(all);
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            DrawList one;
            // The three corners are copied out and renumbered from 0, because each triangle goes
            // into a list of its own.
            const Vertex tri[3] = {v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
            const int i3[3] = {0, 1, 2};
            one.AddTriangles(tri, i3);
            // A Draw call per triangle blends its samples before the next triangle arrives, which
            // gives the reference result for overlaps.
            oneByOne.Draw(one);
        }
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                worst = std::max(worst, Near(atOnce.PixelAt(x, y), oneByOne.PixelAt(x, y)));
        }
        EXPECT_LE(worst, 2);  // the same up to rounding
    }
}

TEST(SoftwareRasterizerTest, ThreadsDrawTheSameImageBitForBit) {
    DrawList list;
    std::mt19937 rng(11);
    // The lower bound of -10 puts some shapes across the left and top edges. It applies to the
    // colour channels too, so many of them are negative and get clamped when drawn.
    auto coord = [&](float hi) { return std::uniform_real_distribution<float>(-10, hi)(rng); };
    for (int i = 0; i < 60; ++i) {
        const Color c{coord(1), coord(1), coord(1), 0.4f};
        // The order in which the arguments draw their random numbers is up to the compiler. That
        // does no harm here, as both images are drawn from the same list.
        const glm::mat3 at = Shapes::Transform({coord(110), coord(170)}, coord(6));
        if (i % 3 == 0) Shapes::Glow(list, at, {40, 30}, c);
        if (i % 3 == 1) Shapes::Ellipse(list, at, {30, 50}, ShapeStyle(c, 2, {0, 0, 0, 1}));
        if (i % 3 == 2) Shapes::Rectangle(list, at, {45, 12}, c);
    }
    SoftwareRasterizer one(100, 160, 1), four(100, 160, 4);
    // The images below could match without any threading, so this first confirms that the four
    // requested threads are in use.
    EXPECT_EQ(four.Threads(), 4);
    for (SoftwareRasterizer* r : {&one, &four}) {
        r->Clear({0.2f, 0.2f, 0.2f, 1});
        r->Draw(list);
        // The first pass leaves edge pixels holding separate samples, and the second has to blend
        // into those as well as into whole pixels.
        r->Draw(list);  // again over split pixels
    }
    EXPECT_TRUE(std::equal(one.Pixels().begin(), one.Pixels().end(), four.Pixels().begin()));
}

TEST(SoftwareRasterizerTest, BlendsStraightAlphaOver) {
    struct Case {
        Color background;
        Color source;
        Rgba expected;
    };
    // Each channel is source * alpha + background * (1 - alpha): black at 0.25 over white leaves
    // 255 * 0.75 = 191. Over a fully transparent background, white at 0.5 gives 128 in all four
    // channels, so the stored colour is already weighted by its alpha.
    const Case cases[] = {
        {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
        {{1, 1, 1, 1}, {0, 0, 0, 0.25f}, {191, 191, 191, 255}},
        {{0, 0, 0, 0}, {1, 1, 1, 0.5f}, {128, 128, 128, 128}},
        {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0}, {51, 102, 153, 255}},
        {{0.2f, 0.4f, 0.6f, 1}, {0.1f, 0.9f, 0.3f, 1}, {26, 230, 77, 255}},
    };
    for (const Case& c : cases) {
        // The image is 8 by 8 and the rectangle covers it whole, so the pixel read below has no
        // edge nearby and shows blending alone.
        SoftwareRasterizer raster(8, 8);
        raster.Clear(c.background);
        DrawList list;
        AddRect(list, {0, 0}, {8, 8}, c.source);
        raster.Draw(list);
        EXPECT_LE(Near(raster.PixelAt(3, 3), c.expected), 1)
            << int(raster.PixelAt(3, 3)[0]) << " " << int(raster.PixelAt(3, 3)[1]) << " "
            << int(raster.PixelAt(3, 3)[2]) << " " << int(raster.PixelAt(3, 3)[3]);
    }
}

TEST(SoftwareRasterizerTest, ColoursOutsideZeroToOneAreClampedWhenDrawn) {
    SoftwareRasterizer raster(16, 4);
    raster.Clear({0.5f, 0.5f, 0.5f, 1});
    DrawList list;
    AddRect(list, {0, 0}, {8, 4}, {255, 2, -1, 1});
    // A gradient whose ends are out of range: the ends clamp, then interpolate.
    const Vertex v[4] = {{{8, 0}, {3, 0, 0, 1}},
                         {{16, 0}, {-3, 0, 0, 1}},
                         {{16, 4}, {-3, 0, 0, 1}},
                         {{8, 4}, {3, 0, 0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, idx);
    raster.Draw(list);
    EXPECT_EQ(raster.PixelAt(2, 2), (Rgba{255, 255, 0, 255}));
    // Clamping after interpolation would fail here: 3 falling to -3 is still 2.625 at this pixel's
    // centre, which would read 255 instead of 239.
    EXPECT_NEAR(raster.PixelAt(8, 2)[0], 239, 1);  // 1 - 0.5 / 8 of the way from 1 to 0
    EXPECT_NEAR(raster.PixelAt(15, 2)[0], 16, 1);
}

// The red ramp spans 256 pixels and is read at their centres, so pixel 0 expects about 0.5 and
// pixel 255 about 254.5. The limit of 0.51 is just over the half step that rounding to a byte can
// cost.
TEST(SoftwareRasterizerTest, InterpolatesVertexColoursAtPixelCentres) {
    SoftwareRasterizer raster(256, 2);
    raster.Clear(kBlack);
    DrawList list;
    const Vertex v[4] = {{{0, 0}, {0, 0, 0, 1}},
                         {{256, 0}, {1, 0, 0, 1}},
                         {{256, 2}, {1, 0, 0, 1}},
                         {{0, 2}, {0, 0, 0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, idx);
    raster.Draw(list);
    for (int x = 0; x < 256; ++x) {
        // Vertex colours become bytes first, so x reads (x + 0.5) / 256 * 255.
        ASSERT_NEAR(raster.PixelAt(x, 1)[0], (x + 0.5) * 255.0 / 256.0, 0.51) << x;
    }
}

TEST(SoftwareRasterizerTest, EitherWindingDrawsTheSamePixels) {
    SoftwareRasterizer a(40, 40), b(40, 40);
    a.Clear(kBlack);
    b.Clear(kBlack);
    DrawList ccw, cw;
    AddTriangle(ccw, {3.2f, 4.7f}, {35.1f, 12.3f}, {11.8f, 37.4f}, {1, 0.5f, 0.25f, 0.75f});
    // The same three corners with the last two swapped, which turns the triangle the other way
    // round.
    AddTriangle(cw, {3.2f, 4.7f}, {11.8f, 37.4f}, {35.1f, 12.3f}, {1, 0.5f, 0.25f, 0.75f});
    a.Draw(ccw);
    b.Draw(cw);
    EXPECT_TRUE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()));
    // Two images left empty would also be equal, so this makes sure that a pixel inside the
    // triangle was drawn.
    EXPECT_NE(a.PixelAt(15, 18), (Rgba{0, 0, 0, 255}));
}

TEST(SoftwareRasterizerTest, HugeAndFarTrianglesAreClippedNotLost) {
    SoftwareRasterizer raster(64, 32);
    raster.Clear(kBlack);
    DrawList list;
    AddRect(list, {-1e7f, -1e7f}, {1e7f, 1e7f}, {0, 0, 1, 1});
    // The left corners lie millions of units away, yet the edges at x = 20 and at rows 10 and 20
    // must still land exactly on their pixels.
    AddRect(list, {-5e6f, 10}, {20, 20}, {1, 0, 0, 1});
    AddTriangle(list, {1e9f, 1e9f}, {2e9f, 1e9f}, {1e9f, 2e9f}, {0, 1, 0, 1});  // far away
    const float nan = std::nanf("");
    // A triangle with a NaN corner must leave no mark; any green near the top left corner would
    // fail the loop below.
    AddTriangle(list, {nan, 0}, {10, 0}, {0, 10}, {0, 1, 0, 1});
    raster.Draw(list);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool red = x < 20 && y >= 10 && y < 20;
            ASSERT_EQ(raster.PixelAt(x, y), (red ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}));
        }
    }
}

TEST(SoftwareRasterizerTest, TexturedQuadsSampleAndTint) {
    DrawList list;
    // 2x2 texture: white, clear, half-transparent green, opaque grey.
    const std::vector<std::uint8_t> texels = {255, 255, 255, 255, 0,   0,   0,   0,
                                              0,   255, 0,   128, 100, 100, 100, 255};
    // The same texels are added twice because the filter belongs to the texture and not to the
    // quad.
    const TextureId nearest = list.AddTexture(2, 2, texels, TextureFilter::Nearest);
    const TextureId linear = list.AddTexture(2, 2, texels, TextureFilter::Linear);
    list.AddQuad(nearest, {0, 0}, {4, 4}, {1, 0, 0, 1});  // 2x magnified, red tint
    list.AddQuad(linear, {4, 0}, {2, 2});                 // 1:1, texel centres on pixel centres
    list.AddQuad(999, {0, 4}, {8, 4});                    // unknown texture: skipped
    // The quad runs from 6.5 to 8.5, past the right edge of the 8 pixel image. Pixel 7 has its
    // centre at 7.5, one texel into the quad, exactly between the centres of the first two texels.
    list.AddQuad(linear, {6.5f, 2}, {2, 2});              // half a pixel off: texels mixed
    SoftwareRasterizer raster(8, 8);
    raster.Clear(kBlack);
    raster.Draw(list);

    EXPECT_EQ(raster.PixelAt(0, 0), (Rgba{255, 0, 0, 255}));  // white * red
    EXPECT_EQ(raster.PixelAt(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(raster.PixelAt(2, 0), (Rgba{0, 0, 0, 255}));    // clear texel
    EXPECT_EQ(raster.PixelAt(3, 3), (Rgba{100, 0, 0, 255}));  // grey * red
    EXPECT_EQ(raster.PixelAt(4, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(raster.PixelAt(5, 0), (Rgba{0, 0, 0, 255}));
    // The green texel has alpha 128, so over black it leaves about half of 255.
    EXPECT_LE(Near(raster.PixelAt(4, 1), Rgba{0, 128, 0, 255}), 1);
    EXPECT_EQ(raster.PixelAt(5, 1), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(raster.PixelAt(3, 6), (Rgba{0, 0, 0, 255}));
    // Halfway between the white texel and the clear one: half white, half covering.
    EXPECT_LE(Near(raster.PixelAt(7, 2), Rgba{64, 64, 64, 255}), 1);
}

TEST(SoftwareRasterizerTest, ClearAndDrawUnderOpaqueBandsMatchesAFreshImage) {
    // Rows that opaque bands as wide as the image cover whole are not cleared
    // first; whatever the image held before (split edge pixels among it), the
    // picture is the one drawn on a cleared image. Bands meet inside a pixel row
    // and one stops short of the right edge; with the light pass before them the
    // clear shows through the light.
    struct Case {
        bool lightFirst;
        float rightEdge;
    };
    for (const Case& c : {Case{false, 50}, Case{false, 49.5f}, Case{true, 50}}) {
        // An unrelated picture drawn first, with slanted edges and a translucent layer, so that
        // the reused image starts out with other colours and split pixels.
        DrawList before;
        before.SetClearColor({0.1f, 0.5f, 0.9f, 1});
        AddTriangle(before, {1.3f, 1.1f}, {48.7f, 30.2f}, {5.5f, 39.9f}, {1, 1, 1, 1});
        AddRect(before, {0, 0}, {50, 40}, {0, 1, 0, 0.5f});
        DrawList bands;
        bands.SetClearColor({0.8f, 0.2f, 0.1f, 1});
        if (c.lightFirst) {
            // A 1 by 1 light map is a single RGBA value filled in through the returned pointer
            // before the list is drawn. It scales the clear colour by channel: green 51 * 200 /
            // 255 becomes 40, while blue at 255 stays 26.
            std::uint8_t* map = bands.SetLight(1, 1);
            map[0] = 128, map[1] = 200, map[2] = 255, map[3] = 255;
        }
        AddRect(bands, {-3, -2}, {50, 10.5f}, {0.2f, 0.3f, 0.4f, 1});
        AddRect(bands, {0, 10.5f}, {c.rightEdge, 25}, {0.5f, 0.3f, 0.1f, 1});
        AddRect(bands, {0, 25}, {53, 33.25f}, {0.1f, 0.6f, 0.2f, 1});
        // A translucent triangle on top splits pixels inside the bands. It ends at x = 30.7, so
        // the checks in column 49 see only bands and clear colour.
        AddTriangle(bands, {2.3f, 3.1f}, {30.7f, 20.2f}, {15.5f, 36.9f}, {1, 1, 0, 0.6f});
        SoftwareRasterizer used(50, 40, 1), fresh(50, 40, 1);
        used.ClearAndDraw(before);
        used.ClearAndDraw(bands);
        fresh.ClearAndDraw(bands);
        EXPECT_TRUE(std::equal(used.Pixels().begin(), used.Pixels().end(), fresh.Pixels().begin()))
            << c.lightFirst << " " << c.rightEdge;
        // Rows 33 to 39 lie under no band: the clear colour, lit when the light
        // comes first (bands drawn after it are not).
        EXPECT_EQ(fresh.PixelAt(49, 39),
                  (c.lightFirst ? Rgba{103, 40, 26, 255} : Rgba{204, 51, 26, 255}));
        EXPECT_EQ(fresh.PixelAt(49, 5), (Rgba{51, 77, 102, 255}));
        // The row where two bands meet mixes them; past the short band's end the
        // clear colour shows in the samples it leaves.
        const bool full = c.rightEdge == 50;
        // Two samples belong to each band, so red is (51 + 128) / 2, rounded to 90. With the short
        // band one of its two samples shows the clear colour instead: (51 + 51 + 128 + 204) / 4
        // rounds to 109.
        EXPECT_EQ(fresh.PixelAt(49, 10), (full ? Rgba{90, 77, 64, 255} : Rgba{109, 71, 64, 255}));
        // At 49.5 the short band covers half the pixel, so red is (128 + 204) / 2 = 166.
        EXPECT_EQ(fresh.PixelAt(49, 15), (full ? Rgba{128, 77, 26, 255} : Rgba{166, 64, 26, 255}));
    }
}

TEST(SoftwareRasterizerTest, ClearResetsEdgeSamples) {
    SoftwareRasterizer raster(16, 16);
    raster.Clear(kBlack);
    DrawList list;
    // Slanted edges leave many pixels with separate samples, which the Clear below has to discard
    // along with the pixel colours.
    AddTriangle(list, {1.3f, 1.1f}, {14.7f, 2.2f}, {5.5f, 14.9f}, {1, 1, 1, 1});
    raster.Draw(list);
    raster.Clear({0, 1, 0, 1});
    DrawList empty;
    // Drawing an empty list gives leftover samples a chance to be written back; if Clear had kept
    // them, old edge pixels would reappear over the green.
    raster.Draw(empty);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(raster.PixelAt(x, y), (Rgba{0, 255, 0, 255}));
    }
    // Reading outside the image returns four zeros instead of touching the pixel buffer.
    EXPECT_EQ(raster.PixelAt(-1, 0), (Rgba{0, 0, 0, 0}));
    // Pixels holds four bytes for each pixel with no padding between rows, 1024 in all here.
    EXPECT_EQ(raster.Pixels().size(), 16u * 16u * 4u);
}

}  // namespace
}  // namespace glowwood
