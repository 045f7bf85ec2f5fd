/*
 * Supplies the spider's defeat test to the shared boss music step.
 */
#include "game/audio/BGMSpider.h"

#include "game/enemies/Spider.h"

namespace glowwood {

bool BGMSpider::BossDefeated() const {
    return !Spider::Instance.empty() && Spider::Instance->health <= 0;
}

}  // namespace glowwood
