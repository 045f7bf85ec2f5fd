/*
 * Probes for ground with a circle overlap, flips the walking direction on a miss, then sets
 * horizontal velocity and rotation to match.
 */
#include "game/enemies/Enemy1.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace glowwood {

void Enemy1::OnStart() {
    facingRight = true;
    rig = Ref<RigidBody>(GetComponent<RigidBody>());
}

void Enemy1::OnFrame() {
    glm::vec3 probe = groundPoint ? groundPoint->transform().position() : transform().position();
    grounded =
        Physics::OverlapCircle(glm::vec2(probe), groundRadius, static_cast<uint32_t>(whatIsGround));
    // The flip comes before the velocity and rotation are set, so a turn takes effect in the same
    // frame.
    if (!grounded) facingRight = !facingRight;

    float v = speed * Time::delta;
    // The vertical velocity is read back and passed on unchanged, so walking does not cancel a
    // fall.
    float vy = rig ? rig->velocity().y : 0;
    if (facingRight) {
        if (rig) rig->SetVelocity({-v, vy});
        transform().SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        if (rig) rig->SetVelocity({v, vy});
        transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    }
}

}  // namespace glowwood
