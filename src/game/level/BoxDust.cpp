/*
 * Samples the body's velocity each frame and drives one emitter from it, with fall_ carrying the
 * steepest fall from frame to frame.
 */
#include "game/level/BoxDust.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace glowwood {

void BoxDust::OnFrame() {
    if (!body_ || !dust || Time::delta <= 0.0f) return;
    const glm::vec2 v = body_->velocity();
    const bool resting = std::abs(v.y) < 0.3f;
    // A landing at -6.5 emits 6 particles; one at -3.5 truncates to 3 and is raised to 4.
    if (resting && fall_ < -kDrop) dust->Emit(std::clamp(static_cast<int>(-fall_), 4, 10));
    // Must follow the landing test, because resting clears the fall it reads.
    fall_ = resting ? 0.0f : std::min(fall_, v.y);
    const bool sliding = resting && std::abs(v.x) > minSpeed;
    dust->emitting = sliding;
    // Thrown back and up, against the way it goes.
    if (sliding) dust->angle = v.x > 0 ? 155.0f : 25.0f;
}

}  // namespace glowwood
