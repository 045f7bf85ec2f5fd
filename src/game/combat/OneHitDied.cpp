/*
 * Exposes the inherited respawn settings as scene fields; RespawnHazard runs the hit under the
 * kOneHit rules picked in the constructor.
 */
#include "game/combat/OneHitDied.h"

namespace glowwood {

void OneHitDied::Describe(Schema<OneHitDied>& s) {
    s.field("deathFx", &OneHitDied::deathFx)
        .field("liveFx", &OneHitDied::liveFx)
        .field("respawnPosition", &OneHitDied::respawnPosition)
        .field("timeToRespawn", &OneHitDied::timeToRespawn)
        .field("player", &OneHitDied::player);
}

}  // namespace glowwood
