/*
 * Checks that Shapes turns rectangles, ellipses, polygons and glows into triangles of the right
 * area, colour and number. A test draws into a DrawList, and Measure walks its batches and sums
 * the triangle areas, signed and unsigned. ExpectCoveredOnce then compares the two sums with each
 * other and with an area known from a formula or from Shoelace, so folds and wrong totals show up
 * as numbers. Two tests also pass the list to SoftwareRasterizer and read pixels back. kArrow and
 * kStar are the shared concave outlines, one for each winding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/Shapes.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {
namespace {

constexpr float kPi = 3.14159265358979f;

// The two sums agree in size only when no triangle turns against the others: areas of 500 and -300
// give a signed sum of 200 but an absolute sum of 800.
struct Areas {
    double signedSum = 0;  // sum of signed triangle areas
    double absSum = 0;     // sum of their sizes
    int triangles = 0;
};

// The areas of every triangle in the list whose first vertex has `only` colour
// (all triangles when no colour is given).
Areas Measure(const DrawList& list, const Color* only = nullptr) {
    Areas out;
    for (const DrawBatch& batch : list.Batches()) {
        // Indices are read in threes, so indexCount has to be a multiple of 3; a leftover index
        // would make the inner loop read past the batch.
        for (int i = 0; i < batch.indexCount; i += 3) {
            const Vertex* v[3];
            for (int j = 0; j < 3; ++j) {
                // Indices count from the batch's own first vertex, so firstVertex must be added to
                // reach the right entry in the shared vertex array.
                v[j] =
                    &list.Vertices()[batch.firstVertex + list.Indices()[batch.firstIndex + i + j]];
            }
            if (only && !(v[0]->color == *only)) continue;
            const glm::vec2 a = v[1]->pos - v[0]->pos, b = v[2]->pos - v[0]->pos;
            // Half the cross product of two edges, positive for one winding and negative for the
            // other. The casts make the products double, so float rounding doesn't eat into the
            // tight tolerances.
            const double area =
                0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
            out.signedSum += area;
            out.absSum += std::abs(area);
            ++out.triangles;
        }
    }
    return out;
}

// A shape is covered exactly once when its triangles all turn the same way and
// add up to its area.
void ExpectCoveredOnce(const Areas& areas, double expected, double tolerance) {
    // The slack grows with the area, and the added 1e-9 keeps the limit above zero when nothing
    // was drawn.
    EXPECT_NEAR(std::abs(areas.signedSum), areas.absSum, 1e-6 * areas.absSum + 1e-9)
        << "triangles of both windings: some overlap or fold";
    // The tolerance is a fraction of the expected area: 1e-6 on 800 allows an error of 0.0008.
    EXPECT_NEAR(areas.absSum, expected, tolerance * expected);
}

// Polygon area from the cross products of neighbouring corners, with the modulo joining the last
// corner to the first. It holds for concave outlines and either winding as long as edges don't
// cross; for kArrow the products add up to 1400, so the area is 700.
double Shoelace(const std::vector<glm::vec2>& p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) * 0.5;
}

// Even-odd test: counts the edges crossed by a ray going right from p, and an odd count means
// inside.
bool InsidePolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // The first condition skips edges that don't span p.y. It also drops horizontal ones, so
        // the division never sees b.y equal to a.y, and it counts a corner lying on the ray for
        // only one side.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

const std::vector<glm::vec2> kArrow = {{0, 0},   {40, 0},  {40, 10}, {20, 10},
                                       {20, 30}, {10, 20}, {0, 30}};  // concave, counter-clockwise
const std::vector<glm::vec2> kStar = [] {
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {  // clockwise, five deep notches
        const float angle = -2.0f * kPi * static_cast<float>(i) / 10.0f;
        // Even corners lie at radius 25 and odd ones at 9, 36 degrees apart, which makes every odd
        // corner a notch.
        const float r = i % 2 == 0 ? 25.0f : 9.0f;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return star;
}();

// One shape with its exact area before any transform; tolerance is relative, as ExpectCoveredOnce
// expects.
struct AreaCase {
    const char* name;
    std::function<void(DrawList&, const glm::mat3&)> draw;
    double area;
    double tolerance;
};

const Color kFill{0.2f, 0.6f, 1.0f, 1.0f};

std::vector<AreaCase> AreaCases() {
    return {
        {"rectangle",
         [](DrawList& l, const glm::mat3& m) {
             Shapes::Rectangle(l, m, {40, 20}, kFill);
         },
         800.0, 1e-6},
        {"rounded rectangle",
         [](DrawList& l, const glm::mat3& m) {
             // Each rounded corner loses a 6 by 6 square less a quarter circle, so the four
             // together take (4 - pi) * 36 = 30.9 from 800.
             Shapes::RoundedRectangle(l, m, {40, 20}, 6, kFill);
         },
         800.0 - (4.0 - kPi) * 36.0, 1e-4},
        {"pill (radius clamped to half the height)",
         [](DrawList& l, const glm::mat3& m) {
             // The radius of 50 becomes 10, leaving a 20 by 20 middle and two half circles that
             // make one full circle: 400 + 314.2.
             Shapes::RoundedRectangle(l, m, {40, 20}, 50, kFill);
         },
         20.0 * 20.0 + kPi * 100.0, 1e-4},
        {"ellipse",
         [](DrawList& l, const glm::mat3& m) {
             Shapes::Ellipse(l, m, {60, 30}, kFill);
         },
         kPi * 30.0 * 15.0, 1e-4},
        {"small circle",
         [](DrawList& l, const glm::mat3& m) {
             // Few segments make this the hard case for area. A polygon with 20 corners on the
             // true circle would cover about 1.6 percent too little, so 1e-4 holds only if the
             // corners are placed to match the circle's area.
             Shapes::Ellipse(l, m, {3, 3}, kFill);
         },
         kPi * 1.5 * 1.5, 1e-4},
        {"triangle",
         [](DrawList& l, const glm::mat3& m) {
             Shapes::Triangle(l, m, {0, 0}, {30, 5}, {10, 25}, kFill);
         },
         0.5 * std::abs(30.0 * 25.0 - 5.0 * 10.0), 1e-6},
        {"concave arrow",
         [](DrawList& l, const glm::mat3& m) { Shapes::Polygon(l, m, kArrow, kFill); },
         Shoelace(kArrow), 1e-6},
        {"clockwise star",
         [](DrawList& l, const glm::mat3& m) { Shapes::Polygon(l, m, kStar, kFill); },
         Shoelace(kStar), 1e-5},
    };
}

TEST(ShapesTest, AreasMatchTheShapesUnderEveryKindOfTransform) {
    struct TransformCase {
        const char* name;
        glm::mat3 toScreen;
        // The factor by which the transform changes areas, without its sign: scaling by 2 and 3
        // gives 6, and a mirror gives 1.
        double areaScale;
    };
    const TransformCase transforms[] = {
        {"identity", Shapes::Transform({0, 0}), 1.0},
        {"moved and rotated", Shapes::Transform({300, 200}, 0.7f), 1.0},
        {"scaled", Shapes::Transform({50, 60}, 0.0f, {2, 3}), 6.0},
        {"mirrored", Shapes::Transform({100, 100}, 0.3f, {-1, 1}), 1.0},
        {"screen y down", Shapes::Transform({640, 360}, 0.0f, {1.5f, -1.5f}), 2.25},
    };
    for (const AreaCase& shape : AreaCases()) {
        for (const TransformCase& t : transforms) {
            SCOPED_TRACE(std::string(shape.name) + ", " + t.name);
            DrawList list;
            shape.draw(list, t.toScreen);
            // A mirror flips the sign of all triangles together, which the absolute values in
            // ExpectCoveredOnce accept; what fails is a mix of signs.
            ExpectCoveredOnce(Measure(list), shape.area * t.areaScale, shape.tolerance);
        }
    }
}

TEST(ShapesTest, MirroredShapesStillDrawTheirPixels) {
    // A rotated, mirrored ellipse and arrow land on the image with their full area.
    const glm::mat3 mirrored = Shapes::Transform({150, 100}, 0.4f, {-2, 2});
    // Scaling by -2 and 2 multiplies areas by 4, so the ellipse should cover about 3016 pixels and
    // the arrow 2800. Dropping triangles by winding would leave the image black.
    for (int which = 0; which < 2; ++which) {
        DrawList list;
        double area;
        if (which == 0) {
            Shapes::Ellipse(list, mirrored, {40, 24}, Color{1, 1, 1, 1});
            area = kPi * 20 * 12 * 4;
        } else {
            Shapes::Polygon(list, mirrored, kArrow, Color{1, 1, 1, 1});
            area = Shoelace(kArrow) * 4;
        }
        SoftwareRasterizer raster(256, 256);
        raster.Clear({0, 0, 0, 1});
        raster.Draw(list);
        double covered = 0;
        for (int y = 0; y < 256; ++y) {
            // White on black makes the red byte the covered share of the pixel, so edge pixels add
            // their fraction to the sum.
            for (int x = 0; x < 256; ++x) covered += raster.PixelAt(x, y)[0] / 255.0;
        }
        EXPECT_NEAR(covered, area, 0.01 * area) << (which == 0 ? "ellipse" : "arrow");
    }
}

TEST(ShapesTest, ConcaveTriangulationStaysInsideThePolygon) {
    const std::vector<glm::vec2> comb = {{0, 0},   {50, 0},  {50, 30}, {40, 30}, {40, 10}, {30, 10},
                                         {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const std::vector<glm::vec2> polygons[] = {kArrow, kStar, comb};
    for (const auto& poly : polygons) {
        const std::vector<int> tris = Shapes::Triangulate(poly);
        // A simple polygon of n corners splits into n - 2 triangles; the comb's 12 corners give 10
        // triangles and 30 indices.
        ASSERT_EQ(tris.size(), (poly.size() - 2) * 3);
        double area = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
            // A triangle laid across a notch has its centre outside the polygon. The area sum
            // below complements this by catching overlaps and gaps.
            EXPECT_TRUE(InsidePolygon(poly, (a + b + c) / 3.0f)) << "triangle " << i / 3;
            area += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        EXPECT_NEAR(area, Shoelace(poly), 1e-3);
    }
}

TEST(ShapesTest, TriangulateSkipsRepeatedAndCollinearPointsAndRefusesDegenerateInput) {
    // A square with a repeated corner, a point in the middle of a side and the first
    // point repeated at the end.
    const std::vector<glm::vec2> square = {{0, 0},   {10, 0}, {10, 0}, {20, 0},
                                           {20, 20}, {0, 20}, {0, 0}};
    const std::vector<int> tris = Shapes::Triangulate(square);
    double area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        // The returned indices refer to the caller's points, skipped ones included. Numbering only
        // the four kept corners would pick points on the bottom side here and give an area of 0.
        const glm::vec2 a = square[tris[i]], b = square[tris[i + 1]], c = square[tris[i + 2]];
        area += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_NEAR(area, 400.0, 1e-6);

    const std::vector<std::vector<glm::vec2>> degenerate = {{},
                                                            {{1, 1}},
                                                            {{0, 0}, {5, 5}},
                                                            {{0, 0}, {5, 5}, {10, 10}},
                                                            {{3, 3}, {3, 3}, {3, 3}},
                                                            {{0, 0}, {1, 0}, {std::nanf(""), 1}}};
    for (const auto& points : degenerate) {
        // Too few distinct points, points on one line and a NaN coordinate all give an empty
        // result, and Polygon then adds nothing to the list.
        EXPECT_TRUE(Shapes::Triangulate(points).empty());
        DrawList list;
        Shapes::Polygon(list, Shapes::Transform({0, 0}), points, kFill);
        EXPECT_TRUE(list.Empty());
    }
}

TEST(ShapesTest, SelfCrossingPolygonEndsWithBoundedOutput) {
    const std::vector<glm::vec2> bowtie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, -3}};
    const std::vector<int> tris = Shapes::Triangulate(bowtie);
    // Crossing edges leave no correct area to compare with, so only the limits are checked: at
    // most 9 indices for 5 points, each below 5.
    EXPECT_LE(tris.size(), (bowtie.size() - 2) * 3);
    for (int i : tris) EXPECT_LT(i, static_cast<int>(bowtie.size()));
}

TEST(ShapesTest, OutlineIsABandInsideTheEdgeThatMeetsTheFillExactly) {
    const Color fill{0, 1, 0, 1}, line{1, 0, 0, 1};
    // The band is 2 wide and lies inside the edge, so each side moves in by 2: a 40 by 20
    // rectangle keeps a 36 by 16 fill of 576, and the band takes the other 224.
    const ShapeStyle style(fill, 2.0f, line);
    struct Case {
        const char* name;
        std::function<void(DrawList&)> draw;
        double outer, inner;
        double tolerance;
    };
    const glm::mat3 at = Shapes::Transform({100, 100}, 0.25f);
    const std::vector<Case> cases = {
        {"rectangle",
         [&](DrawList& l) {
             Shapes::Rectangle(l, at, {40, 20}, style);
         },
         800, 36 * 16, 1e-5},
        {"ellipse",
         [&](DrawList& l) {
             Shapes::Ellipse(l, at, {40, 20}, style);
         },
         kPi * 200, kPi * 18 * 8, 1e-4},
        {"rounded rectangle",
         [&](DrawList& l) {
             // The inner corner radius shrinks with the band, from 5 to 3, which is why the inner
             // area loses (4 - pi) * 9.
             Shapes::RoundedRectangle(l, at, {40, 20}, 5, style);
         },
         800 - (4 - kPi) * 25, 36 * 16 - (4 - kPi) * 9, 1e-4},
        {"square polygon",
         [&](DrawList& l) {
             // This outline runs clockwise, so the inset has to follow the winding; moving the
             // wrong way would grow the fill beyond 900 instead of shrinking it to 676.
             const std::vector<glm::vec2> sq = {{0, 0}, {0, 30}, {30, 30}, {30, 0}};
             Shapes::Polygon(l, at, sq, style);
         },
         900, 26 * 26, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        c.draw(list);
        ExpectCoveredOnce(Measure(list), c.outer, c.tolerance);
        ExpectCoveredOnce(Measure(list, &fill), c.inner, c.tolerance);
        // The band is smaller than the whole shape, so the same absolute error is a larger share
        // of it; hence the tripled tolerance.
        ExpectCoveredOnce(Measure(list, &line), c.outer - c.inner, 3 * c.tolerance);
    }

    // A concave polygon with a band far wider than its arms: the band narrows,
    // and nothing lands outside the polygon.
    for (float width : {1.0f, 4.0f, 8.0f, 30.0f, 500.0f}) {
        SCOPED_TRACE(width);
        DrawList star;
        Shapes::Polygon(star, at, kStar, ShapeStyle(fill, width, line));
        ExpectCoveredOnce(Measure(star), Shoelace(kStar), 1e-5);
        EXPECT_GT(Measure(star, &line).absSum, 0.0);
    }

    // Wider than the shape: all band, no fill.
    DrawList thick;
    Shapes::Rectangle(thick, at, {10, 10}, ShapeStyle(fill, 50.0f, line));
    EXPECT_EQ(Measure(thick, &fill).triangles, 0);
    ExpectCoveredOnce(Measure(thick, &line), 100, 1e-5);
}

TEST(ShapesTest, CirclesGetSegmentsFromTheirSizeOnScreen) {
    // The polygon of a circle stays within a fraction of a pixel of the true
    // circle at every size, while small circles stay cheap.
    const float radii[] = {2, 8, 30, 120, 400};
    int previous = 0;
    for (float r : radii) {
        SCOPED_TRACE(r);
        DrawList list;
        // A unit circle scaled up by the transform: the size that counts is on screen.
        Shapes::Ellipse(list, Shapes::Transform({500, 500}, 0.0f, {r, r}), {2, 2}, kFill);
        const auto& v = list.Vertices();
        const int n = static_cast<int>(v.size());
        EXPECT_GE(n, previous);
        previous = n;
        float worst = 0;
        for (int i = 0; i < n; ++i) {
            const glm::vec2 a = v[i].pos - glm::vec2(500), b = v[(i + 1) % n].pos - glm::vec2(500);
            // Corners and edge middles are both measured, since a polygon strays furthest at one
            // or the other. It also requires all vertices to be on the rim: one at the centre
            // would be off by r.
            worst = std::max(worst, std::abs(std::hypot(a.x, a.y) - r));
            const glm::vec2 mid = (a + b) * 0.5f;
            worst = std::max(worst, std::abs(std::hypot(mid.x, mid.y) - r));
        }
        EXPECT_LE(worst, 0.3f);
        if (r <= 8) {
            EXPECT_LE(n, 20);
        }
    }
    // The segment count has a ceiling of 256 and a floor of 8, even for a radius of zero.
    EXPECT_LE(Shapes::CircleSegments(1e9f), 256);
    EXPECT_EQ(Shapes::CircleSegments(0), 8);
}

TEST(ShapesTest, GlowFadesFromTheCentreColourToTransparentAtTheRim) {
    DrawList list;
    const Color centre{1.0f, 0.9f, 0.4f, 0.8f};
    Shapes::Glow(list, Shapes::Transform({64, 64}), {100, 60}, centre);
    const auto& v = list.Vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].pos, glm::vec2(64, 64));
    EXPECT_EQ(v[0].color, centre);
    int rim = 0;
    for (const Vertex& vertex : v) {
        // Dividing by the half axes maps the ellipse to a unit circle, so t is 0 at the centre and
        // 1 at the rim.
        const glm::vec2 d = (vertex.pos - glm::vec2(64, 64)) / glm::vec2(50, 30);
        const float t = std::hypot(d.x, d.y);
        EXPECT_EQ(vertex.color.r, centre.r);  // no dark fringe: the colour stays, alpha fades
        EXPECT_LE(vertex.color.a, centre.a);
        if (vertex.color.a == 0.0f) {
            EXPECT_NEAR(t, 1.0f, 0.02f);  // transparent only at the rim
            ++rim;
        }
    }
    EXPECT_GE(rim, 8);
    ExpectCoveredOnce(Measure(list), kPi * 50 * 30, 0.01);

    SoftwareRasterizer raster(128, 128);
    raster.Clear({0, 0, 0, 1});
    raster.Draw(list);
    EXPECT_GT(raster.PixelAt(64, 64)[0], 190);
    EXPECT_LT(raster.PixelAt(64 + 48, 64)[0], 10);
    // The centre of pixel 89 is 25.5 from the middle, or 0.51 of the half width, so 0.49 of 204 is
    // left, about 100.
    EXPECT_NEAR(raster.PixelAt(64 + 25, 64)[0], 0.8 * 255 * (1 - 25.5 / 50), 3);  // linear fade
    EXPECT_GT(raster.PixelAt(64 + 20, 64)[0], raster.PixelAt(64 + 35, 64)[0]);
    EXPECT_EQ(raster.PixelAt(64 + 52, 64)[0], 0);
}

}  // namespace
}  // namespace glowwood
