#pragma once
#include "game/combat/RespawnHazard.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A deadly hazard: a touch takes ten hearts, which ends the run of the page
// (the game-over screen takes over).
class OneHitDied : public RespawnHazard {
public:
    OneHitDied() : RespawnHazard(kOneHit) {}

    static void Describe(Schema<OneHitDied>& s);
};

}  // namespace glowwood
