/*
 * Drives the bomb's flight and fuse once per physics step and ends it through the Remove that a
 * hit also uses.
 */
#include "game/combat/Bomb.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

void Bomb::Describe(Schema<Bomb>& s) {
    s.field("timeToDestroy", &Bomb::timeToDestroy)
        .field("fx", &Bomb::fx)
        .field("knockBackX", &Bomb::knockBackX)
        .field("knockBackY", &Bomb::knockBackY)
        .field("speedx", &Bomb::speedx)
        .field("speedy", &Bomb::speedy);
}

void Bomb::OnPhysicsStep() {
    // A hit may already have removed the bomb in this frame; without this check the fuse could
    // still burst it as well.
    if (removed()) return;
    float step = Time::fixedDelta;
    if (RigidBody* body = GetComponent<RigidBody>())
        body->SetVelocity({speedx * step, speedy * step});
    // The fuse burns before it is tested, so a bomb with timeToDestroy 0 bursts on its first step.
    timeToDestroy -= step;
    if (timeToDestroy <= 0) {
        SpawnAt(world(), fx, transform().position());
        Remove();
    }
}

}  // namespace glowwood
