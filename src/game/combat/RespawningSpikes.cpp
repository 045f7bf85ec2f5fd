/*
 * Counts a timer down frame by frame; the frame that finds it at or below zero spawns and reloads
 * instead of counting.
 */
#include "game/combat/RespawningSpikes.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/Time.h"

namespace glowwood {

void RespawningSpikes::OnFrame() {
    if (countDown <= 0) {
        SpawnAt(world(), spikes, transform().position());
        countDown = timerFixed;
    } else {
        countDown -= Time::delta;
    }
}

}  // namespace glowwood
