#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A marker that trails the character along x at `timer` units per second
// (its own y and z kept), standing still while the game is paused.
class Attack2Position : public Behaviour {
public:
    Ref<GameObject> player;
    float timer = 0;

    static void Describe(Schema<Attack2Position>& s) {
        s.field("player", &Attack2Position::player).field("timer", &Attack2Position::timer);
    }

    void OnPhysicsStep() override;
};

}  // namespace glowwood
