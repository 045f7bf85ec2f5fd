/*
 * Supplies the last boss's defeat test to the shared music step.
 */
#include "game/audio/BGMLast.h"

#include "game/enemies/LastBoz.h"

namespace glowwood {

bool BGMLast::BossDefeated() const {
    return !LastBoz::Instance.empty() && LastBoz::Instance->health <= 0;
}

}  // namespace glowwood
