/*
 * Turns the point a fixed angle per physics step, using the step number to ignore further pet
 * contacts within the same step.
 */
#include "game/items/ParentPetPoint.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void ParentPetPoint::OnTriggerStay(Collider& other) {
    if (other.tag() != "Pet") return;
    const int64_t step = world().physicsSteps();
    if (step == turnedAtStep_) return;
    turnedAtStep_ = step;
    Transform& t = transform();
    // At a fixedDelta of 0.02 this is 90 * 0.02 = 1.8 degrees a step.
    float angle = glm::radians(kDegreesPerSecond * Time::fixedDelta);
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(angle, glm::vec3(0, 0, 1)));
}

}  // namespace glowwood
