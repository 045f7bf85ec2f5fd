/*
 * Supplies the butterfly's defeat test to the shared boss music step.
 */
#include "game/audio/BGMBut.h"

#include "game/enemies/Butterfly.h"

namespace glowwood {

bool BGMBut::BossDefeated() const {
    return !Butterfly::Instance.empty() && Butterfly::Instance->health <= 0;
}

}  // namespace glowwood
