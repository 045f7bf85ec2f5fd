#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"

namespace glowwood {

// How a shape is filled and outlined. The outline is a band of `outlineWidth`
// local units (scaled by the transform like the shape) drawn inside the shape's
// edge: the outer edge stays where the shape is, so an outlined shape covers the
// same pixels as an unoutlined one, and the fill and the band share their border
// exactly (nothing is blended twice). A band wider than the shape allows is made
// narrower: it fills a rectangle or ellipse completely, and on a polygon it
// shrinks until its inner edge no longer folds over.
struct ShapeStyle {
    ShapeStyle(Color fillColor = {}, float width = 0.0f, Color outlineColor = {0, 0, 0, 1})
        : fill(fillColor), outlineWidth(width), outline(outlineColor) {}

    Color fill;
    float outlineWidth = 0.0f;
    Color outline{0, 0, 0, 1};
};

// Tessellates the game's drawn shapes into triangles. Every shape is given in its
// own local units, centred on its origin where it has a size, and `toScreen` maps
// local points to screen pixels (any affine map: translation, rotation, scale,
// mirroring by a negative scale, the camera). Curves get as many segments as
// their size on screen needs to look round (at most ~0.2 px off the true curve).
class Shapes {
public:
    // The affine map "scale, then rotate by `rotation` radians, then move to
    // `position`". With screen pixels (y down) a positive rotation turns clockwise.
    static glm::mat3 Transform(glm::vec2 position, float rotation = 0.0f,
                               glm::vec2 scale = {1.0f, 1.0f});

    // A size.x by size.y rectangle centred on the origin.
    static void Rectangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                          const ShapeStyle& style);
    // The same with rounded corners; the radius is clamped to half the shorter side.
    static void RoundedRectangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                                 float cornerRadius, const ShapeStyle& style);
    // The ellipse inscribed in a size.x by size.y box centred on the origin. The
    // polygon is sized so that its area equals the true ellipse's.
    static void Ellipse(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                        const ShapeStyle& style);
    // The triangle a, b, c (either winding).
    static void Triangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b,
                         glm::vec2 c, const ShapeStyle& style);
    // A simple polygon (convex or concave, either winding, not self-crossing).
    // Fewer than three distinct points or no area draws nothing.
    static void Polygon(DrawList& list, const glm::mat3& toScreen,
                        std::span<const glm::vec2> points, const ShapeStyle& style);
    // A heart filling a size.x by size.y box centred on the origin (lobes
    // towards +y of the local units).
    static void Heart(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                      const ShapeStyle& style);
    // A soft light: an ellipse like Ellipse() whose colour is `centre` in the middle
    // and fades linearly to fully transparent at the rim (a triangle fan; the rim
    // keeps the colour with alpha 0, so straight-alpha blending shows no dark fringe).
    static void Glow(DrawList& list, const glm::mat3& toScreen, glm::vec2 size, Color centre);

    // Segments for a full circle of that radius in pixels (8 to 256, a multiple of 4).
    static int CircleSegments(float screenRadius);
    // Ear clipping: triangle indices (three per triangle) into `points` covering the
    // polygon. Consecutive duplicate points are skipped; a polygon without area gives
    // nothing.
    static std::vector<int> Triangulate(std::span<const glm::vec2> points);
};

}  // namespace glowwood
