/*
 * Counts sword touches down and carries out the enemy's death on the last one.
 */
#include "game/combat/EnemyHealth.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void EnemyHealth::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Sword") return;
    health -= 1;
    // From health 2 the touches give 1, then 0 and death; one more before the object goes gives -1
    // and does not repeat it.
    if (health != 0) return;
    SpawnAt(world(), deathfx, transform().position());
    PlaySfx("enemygone", 1);
    PlaySfx("blood", 1);
    world().Destroy(gameObject());
}

}  // namespace glowwood
