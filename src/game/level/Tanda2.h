#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A sign that a button or an animation turns pure green for good.
class Tanda2 : public Behaviour {
public:
    Ref<Sprite> itSelf;  // its own sprite, found on start

    static void Describe(Schema<Tanda2>& s) { s.op("GreenTanda2", &Tanda2::GreenTanda2); }

    void OnStart() override;
    void GreenTanda2();
};

}  // namespace glowwood
