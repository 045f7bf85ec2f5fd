/*
 * Compares grounded with its value from the previous frame to spot take-offs and landings, then
 * drives one damped spring whose value scales the look.
 */
#include "game/player/PlayerMotion.h"

#include <algorithm>

#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glowwood {

void PlayerMotion::OnStart() {
    player_ = Ref<Player>(GetComponent<Player>());
    body_ = Ref<RigidBody>(GetComponent<RigidBody>());
}

void PlayerMotion::OnFrame() {
    const float dt = Time::delta;
    if (!player_ || !body_ || dt <= 0.0f) return;
    const glm::vec2 v = body_->velocity();
    const bool grounded = player_->grounded;

    // Keeps the lowest vertical speed of the flight, because the landing may already have stopped
    // the body when grounded turns true.
    if (!grounded) fastestFall_ = std::min(fastestFall_, v.y);
    if (grounded && !wasGrounded_) {
        const float impact = -fastestFall_;
        if (impact > kHardLanding) {
            // An impact of 10 gives 10 * 0.022 = 0.22, so height starts at 0.78, width at about
            // 1.15, and 8 particles puff out.
            amount_ = -std::clamp(impact * squash, 0.06f, maxSquash);
            rate_ = 0.0f;
            if (puff) puff->Emit(std::clamp(static_cast<int>(impact * 0.8f), 3, 10));
        }
        fastestFall_ = 0.0f;
    }
    if (!grounded && wasGrounded_ && v.y > kTakeOff && puff) puff->Emit(3);
    wasGrounded_ = grounded;

    // In the air the look stretches with its speed; on the ground it springs
    // back to its own shape (with a little overshoot).
    const float goal = grounded ? 0.0f : std::clamp(std::abs(v.y) * stretch, 0.0f, maxStretch);
    // Damping of 17 is below the critical 2 * sqrt(260), about 32, hence the overshoot.
    rate_ += ((goal - amount_) * kSpring - rate_ * kDamping) * dt;
    amount_ += rate_ * dt;
    if (look) {
        Transform& t = look->transform();
        t.SetLocalScale(glm::vec3(1.0f - amount_ * 0.7f, 1.0f + amount_, t.localScale().z));
    }

    if (dust) dust->emitting = grounded && std::abs(v.x) > runDust;
}

}  // namespace glowwood
