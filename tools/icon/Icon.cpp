/*
 * Draws the icon from shapes laid out in a unit square and rasterizes them in software, so a small
 * icon is drawn afresh instead of shrunk. Build fills a draw list, Draw renders that list to
 * bytes, and Write passes the bytes on as a PNG.
 */
#include "icon/Icon.h"

#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/Png.h"
#include "platform/render/Shapes.h"
#include "platform/render/SoftwareRenderer.h"

namespace glowwood {

namespace {

// The icon in units of its side: (0, 0) top-left, (1, 1) bottom-right.
void Build(DrawList& list, float side) {
    // Position and scale both grow with side, so shape sizes and polygon points can stay in icon
    // units. At side 256, at(0.5, 0.5) lands on pixel (128, 128).
    const auto at = [side](float x, float y, float rotation = 0.0f) {
        return Shapes::Transform({x * side, y * side}, rotation, {side, side});
    };
    const Color night{0.06f, 0.13f, 0.17f, 1.0f};
    const Color wood{0.03f, 0.24f, 0.17f, 1.0f};
    const Color moss{0.10f, 0.36f, 0.20f, 1.0f};
    const Color glow{1.0f, 0.86f, 0.35f, 0.85f};
    const Color body{1.0f, 0.93f, 0.48f, 1.0f};
    const Color wing{0.85f, 0.97f, 1.0f, 0.75f};

    // The shapes are added back to front: square, trees, hill, light, wings, body, head.
    Shapes::RoundedRectangle(list, at(0.5f, 0.5f), {0.94f, 0.94f}, 0.2f, ShapeStyle(night));
    // Two fir trees and a hill, kept inside the rounded corners.
    const glm::vec2 leftTree[] = {{0.10f, 0.78f}, {0.24f, 0.30f}, {0.38f, 0.78f}};
    const glm::vec2 rightTree[] = {{0.64f, 0.80f}, {0.79f, 0.36f}, {0.92f, 0.80f}};
    // The points are already icon coordinates, so the transform stays at the origin and just
    // scales.
    Shapes::Polygon(list, at(0, 0), leftTree, ShapeStyle(wood));
    Shapes::Polygon(list, at(0, 0), rightTree, ShapeStyle(wood));
    const glm::vec2 hill[] = {{0.03f, 0.80f}, {0.30f, 0.70f}, {0.55f, 0.68f}, {0.80f, 0.72f},
                              {0.97f, 0.78f}, {0.97f, 0.80f}, {0.92f, 0.90f}, {0.80f, 0.97f},
                              {0.20f, 0.97f}, {0.08f, 0.90f}, {0.03f, 0.80f}};
    Shapes::Polygon(list, at(0, 0), hill, ShapeStyle(moss));
    // The firefly and its light.
    Shapes::Glow(list, at(0.5f, 0.47f), {0.86f, 0.86f}, glow);
    // The wings mirror each other about x = 0.5, with opposite tilts.
    Shapes::Ellipse(list, at(0.40f, 0.38f, -0.5f), {0.24f, 0.13f}, ShapeStyle(wing));
    Shapes::Ellipse(list, at(0.60f, 0.38f, 0.5f), {0.24f, 0.13f}, ShapeStyle(wing));
    Shapes::Ellipse(list, at(0.5f, 0.49f), {0.17f, 0.26f}, ShapeStyle(body));
    Shapes::Ellipse(list, at(0.5f, 0.35f), {0.11f, 0.10f}, ShapeStyle({0.20f, 0.16f, 0.10f, 1}));
}

}  // namespace

std::vector<std::uint8_t> Icon::Draw(int size) {
    DrawList list;
    list.SetScreenSize({static_cast<float>(size), static_cast<float>(size)});
    // Zero alpha keeps the corners outside the rounded square transparent.
    list.SetClearColor({0, 0, 0, 0});
    Build(list, static_cast<float>(size));
    SoftwareRenderer renderer;
    renderer.DrawFrame(list);
    const auto pixels = renderer.image().Pixels();
    // Copied out, because the renderer ends with this function.
    return {pixels.begin(), pixels.end()};
}

bool Icon::Write(int size, const std::string& path, std::string* error) {
    const std::vector<std::uint8_t> rgba = Draw(size);
    return WritePng(path, rgba, size, size, error);
}

}  // namespace glowwood
