/*
 * Ties Sprite to scene data: Describe pairs each field name with the member it fills, and the
 * codec turns a shape's name into its enum value.
 */
#include "platform/render/Sprite.h"

namespace glowwood {

// The match is exact and case-sensitive. Anything that is not a string, or is an unknown name,
// returns false and leaves `out` untouched. A new ShapeKind needs its name here and in kExpected.
bool FieldCodec<ShapeKind>::Read(const Json& j, ShapeKind& out, ReadContext&, const std::string&) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s == "rectangle") out = ShapeKind::Rectangle;
    else if (s == "roundedRectangle") out = ShapeKind::RoundedRectangle;
    else if (s == "ellipse") out = ShapeKind::Ellipse;
    else if (s == "triangle") out = ShapeKind::Triangle;
    else if (s == "polygon") out = ShapeKind::Polygon;
    else if (s == "heart") out = ShapeKind::Heart;
    else return false;
    return true;
}

void Sprite::Describe(Schema<Sprite>& s) {
    s.field("shape", &Sprite::shape)
        .field("size", &Sprite::size)
        .field("offset", &Sprite::offset)
        .field("cornerRadius", &Sprite::cornerRadius)
        .field("points", &Sprite::points)
        .field("color", &Sprite::color)
        .field("outlineColor", &Sprite::outlineColor)
        .field("outline", &Sprite::outline)
        .field("glow", &Sprite::glow)
        .field("glowColor", &Sprite::glowColor)
        .field("sortOrder", &Sprite::sortOrder);
}

}  // namespace glowwood
