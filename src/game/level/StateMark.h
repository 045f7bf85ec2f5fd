#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows the state of a pressure button or sign by shape as well as colour:
// `on` (a tick) while the watched sprite is pure green, `off` (a cross) while
// it is pure red, neither in between. The watched sprite is `watched`, else
// the sprite of this object's parent (the StateMark template sits under the
// button or sign it marks). It only reads that sprite, which the puzzles
// compare: the marks are objects of their own.
class StateMark : public Behaviour {
public:
    Ref<Sprite> watched;
    Ref<GameObject> on;
    Ref<GameObject> off;

    static void Describe(Schema<StateMark>& s) {
        s.field("watched", &StateMark::watched)
            .field("on", &StateMark::on)
            .field("off", &StateMark::off);
    }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
