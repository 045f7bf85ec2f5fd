/*
 * Binds scene field names to members that Spike inherits from RespawnHazard, so the scene can set
 * them on each spike.
 */
#include "game/combat/Spike.h"

namespace glowwood {

void Spike::Describe(Schema<Spike>& s) {
    s.field("deathFx", &Spike::deathFx)
        .field("liveFx", &Spike::liveFx)
        .field("respawnPosition", &Spike::respawnPosition)
        .field("timeToRespawn", &Spike::timeToRespawn)
        .field("player", &Spike::player);
}

}  // namespace glowwood
