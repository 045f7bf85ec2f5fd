#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The sandbox's trigger area: its sprite is pure green while something of
// the watched tag is inside and pure red once it has left.
class TriggerTint : public Behaviour {
public:
    Ref<Sprite> sprite;
    std::string watch = "Box";

    static void Describe(Schema<TriggerTint>& s) {
        s.field("sprite", &TriggerTint::sprite).field("watch", &TriggerTint::watch);
    }

    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
