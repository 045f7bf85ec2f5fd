#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A filled UI shape over its rectangle. Switching the behaviour off
// (SetEnabled(false)) hides it; the colour is kept exactly as set.
class Image : public Behaviour {
public:
    Color color;
    ShapeKind shape = ShapeKind::RoundedRectangle;
    float cornerRadius = 16.0f;  // canvas units
    Color outlineColor{0, 0, 0, 0.35f};
    float outline = 0;
    bool raycastTarget = true;   // takes touches (and keeps them from what lies below)

    static void Describe(Schema<Image>& s) {
        s.field("color", &Image::color)
            .field("shape", &Image::shape)
            .field("cornerRadius", &Image::cornerRadius)
            .field("outlineColor", &Image::outlineColor)
            .field("outline", &Image::outline)
            .field("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace glowwood
