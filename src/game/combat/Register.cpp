/*
 * Enters the combat behaviours in the registry, each under a name equal to its type's name. A new
 * behaviour needs both its include and its own add line here to be registered.
 */
#include "game/combat/Register.h"

#include "game/combat/Bomb.h"
#include "game/combat/DestroyFallObject.h"
#include "game/combat/Destroyer.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/GroundDestroy.h"
#include "game/combat/Lifetime.h"
#include "game/combat/OneHitDied.h"
#include "game/combat/Parallax.h"
#include "game/combat/Platform.h"
#include "game/combat/RespawningSpikes.h"
#include "game/combat/Rotator.h"
#include "game/combat/SetParentObject.h"
#include "game/combat/SpawnWhenHidden.h"
#include "game/combat/Spike.h"
#include "game/combat/SpikesTop.h"
#include "game/combat/Woods.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shared bases are left out because they cannot be made on their own: ContactDamage and
// RespawnHazard have protected constructors, and Carrier leaves Carries pure virtual. Their
// subclasses are added instead. RespawnRunner needs no name either, since RespawnHazard's code
// adds it directly to an object it creates.
void RegisterCombatBehaviours(Registry& r) {
    r.add<Lifetime>("Lifetime");
    r.add<SpawnWhenHidden>("SpawnWhenHidden");
    r.add<Enemy>("Enemy");
    r.add<DestroyFallObject>("DestroyFallObject");
    r.add<Bomb>("Bomb");
    r.add<EnemyHealth>("EnemyHealth");
    r.add<Spike>("Spike");
    r.add<OneHitDied>("OneHitDied");
    r.add<SpikesTop>("SpikesTop");
    r.add<RespawningSpikes>("RespawningSpikes");
    r.add<GroundDestroy>("GroundDestroy");
    r.add<Destroyer>("Destroyer");
    r.add<Platform>("Platform");
    r.add<Woods>("Woods");
    r.add<SetParentObject>("SetParentObject");
    r.add<Parallax>("Parallax");
    r.add<Rotator>("Rotator");
}

}  // namespace glowwood
