#pragma once
#include "game/combat/RespawnHazard.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Spikes: a touch costs one heart, hides the character and brings it back at
// the respawn point after `timeToRespawn`; on the last heart it dies instead.
class Spike : public RespawnHazard {
public:
    Spike() : RespawnHazard(kSpike) {}

    static void Describe(Schema<Spike>& s);
};

}  // namespace glowwood
