/*
 * Adds the defeat fade and the pause hold to the music's frame step.
 */
#include "game/audio/BossMusicController.h"

#include "game/player/Pause.h"
#include "game/player/PlayerHealth.h"

namespace glowwood {

void BossMusicController::AfterVolume() {
    bool playerDown = PlayerHealth::Instance && PlayerHealth::Instance->health <= 0;
    if (BossDefeated() || playerDown) FadeBGM();
    // BGM() must not run while paused, since it would resume the sources.
    if (Pause::pause)
        PauseSources();
    else
        BGM();
}

}  // namespace glowwood
