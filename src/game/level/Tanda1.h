#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A sign that is pure green on every frame on which both of its watched
// sprites (buttons or other signs) are pure green, and pure red otherwise.
class Tanda1 : public Behaviour {
public:
    std::vector<Ref<Sprite>> tanda;  // the first two are watched
    Ref<Sprite> itSelf;              // its own sprite, found on start

    static void Describe(Schema<Tanda1>& s) { s.field("tanda", &Tanda1::tanda).atLeast(2); }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
