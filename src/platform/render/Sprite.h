#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A heart fills its box: two lobes at the top and the point at the bottom.
enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse, Triangle, Polygon, Heart };

template <>
struct FieldCodec<ShapeKind> {
    static constexpr const char* kExpected =
        "one of \"rectangle\", \"roundedRectangle\", \"ellipse\", \"triangle\", \"polygon\", "
        "\"heart\"";
    static bool Read(const Json& j, ShapeKind& out, ReadContext&, const std::string&);
};

// A drawn shape in the world: the game needs no image files. The colour is
// kept exactly as set (the puzzles compare it) and clamped only when drawn.
class Sprite : public Behaviour {
public:
    ShapeKind shape = ShapeKind::Rectangle;
    glm::vec2 size{1.0f, 1.0f};         // world units, before the object's scale
    glm::vec2 offset{0.0f, 0.0f};
    float cornerRadius = 0.15f;          // rounded rectangles
    std::vector<glm::vec2> points;       // triangles (3) and polygons, local units
    Color color;
    Color outlineColor{0, 0, 0, 1};
    float outline = 0;                   // outline width in local units
    float glow = 0;                      // radius of a soft light around it (0: none)
    Color glowColor{1, 1, 0.6f, 0.5f};
    int sortOrder = 0;                   // higher draws over lower

    static void Describe(Schema<Sprite>& s);
};

}  // namespace glowwood
