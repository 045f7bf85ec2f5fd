/*
 * Detects hits by comparing the boss's health with the value of the frame before, and fades the
 * flash from a timer that each loss refills. OnStart records the starting health, so the first
 * frame does not mistake it for a loss.
 */
#include "game/enemies/BossLook.h"

#include <algorithm>

#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "platform/core/Time.h"

namespace glowwood {

int BossLook::Health(int fallback) const {
    if (const auto* s = GetComponent<Spider>()) return s->health;
    if (const auto* b = GetComponent<Butterfly>()) return b->health;
    if (const auto* l = GetComponent<LastBoz>()) return l->health;
    return fallback;
}

void BossLook::OnStart() {
    last_ = Health(0);
    if (flash) flash->color.a = 0.0f;
}

void BossLook::OnFrame() {
    // With no boss behaviour found, the fallback equals the last value and nothing flashes.
    const int now = Health(last_);
    if (now < last_) {
        left_ = flashTime;
        if (sparks) sparks->Emit(sparkCount);
    }
    last_ = now;
    if (left_ > 0.0f) left_ = std::max(0.0f, left_ - Time::delta);
    // Linear fade: with peak 0.5 and flashTime 0.12, 0.06 s left gives 0.25. The test avoids
    // dividing by a zero flashTime.
    if (flash) flash->color.a = flashTime > 0.0f ? peak * left_ / flashTime : 0.0f;
}

}  // namespace glowwood
