#pragma once
#include "game/combat/ContactDamage.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A flying bomb: it flies straight at (speedx, speedy) x the step time
// whatever pushes it, bursts into `fx` when its fuse runs out, and hurts the
// character it touches like a falling object (going with the hit); its hit
// gives the character a moment of grace (PlayerHealth::kBombGrace).
class Bomb : public ContactDamage {
public:
    float timeToDestroy = 0;
    int speedx = 0;
    int speedy = 0;

    Bomb() : ContactDamage(true, true) {}

    static void Describe(Schema<Bomb>& s);

    void OnPhysicsStep() override;
};

}  // namespace glowwood
