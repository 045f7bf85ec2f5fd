#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An elevator's sign: shows the scene's colour `green` on every frame on which
// its button is pure green, and `red` otherwise. Those two colours are the
// scene's own: a `green` that is not exactly pure green never counts as on
// for what watches the sign.
class SignElevator : public Behaviour {
public:
    Ref<Sprite> otherButton;
    Color red;
    Color green;
    Ref<Sprite> sign;  // its own sprite, found on creation

    static void Describe(Schema<SignElevator>& s) {
        s.field("otherButton", &SignElevator::otherButton)
            .field("red", &SignElevator::red)
            .field("green", &SignElevator::green);
    }

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace glowwood
