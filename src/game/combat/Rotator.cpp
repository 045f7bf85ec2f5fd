/*
 * Turns the object a little each frame, multiplying the step onto the right of the local rotation
 * so that it acts about the object's own axis.
 */
#include "game/combat/Rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace glowwood {

void Rotator::OnFrame() {
    // At the default 100 and a delta of 0.02 s this is 2 degrees.
    float degrees = speedRotation * Time::delta;
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

}  // namespace glowwood
