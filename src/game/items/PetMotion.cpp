#include "game/items/PetMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glowwood {

void PetMotion::OnStart() {
    last_ = glm::vec2(transform().position());
}

void PetMotion::OnFrame() {
    const float dt = Time::delta;
    if (dt <= 0.0f) return;
    // Its own motion: the follow sets its place, steering its body's speed.
    const glm::vec2 here(transform().position());
    const glm::vec2 v = (here - last_) / dt;
    last_ = here;
    const float speed = glm::length(v);
    const float amount = std::clamp(speed / fullSpeed, 0.0f, 1.0f);
    if (v.x > 0.3f) facing_ = 1.0f;
    if (v.x < -0.3f) facing_ = -1.0f;
    // Nose up as it climbs, down as it dives (half the angle of its path, at
    // most `lean`), eased so a jolt of the follow does not snap it.
    float want = 0.0f;
    if (speed > 0.3f)
        want = std::clamp(std::atan2(v.y, std::abs(v.x)) * 57.2958f * 0.5f, -lean, lean);
    tilt_ += (want - tilt_) * std::min(1.0f, dt * 8.0f);
    if (look) {
        Transform& t = look->transform();
        const glm::vec3 s = t.localScale();
        t.SetLocalScale(glm::vec3(std::abs(s.x) * facing_, s.y, s.z));
        // Mirrored, a turn the same way would dip the nose: it turns back.
        t.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, tilt_ * facing_));
    }
    if (trail) {
        trail->emitting = true;
        trail->rate = idleRate + (trailRate - idleRate) * amount;
        if (body) {
            const Color c = body->color;
            trail->colorStart = Color{c.r, c.g, c.b, 0.9f};
            trail->colorEnd = Color{c.r, c.g, c.b, 0.0f};
        }
    }
}

}  // namespace glowwood
