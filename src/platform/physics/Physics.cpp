/*
 * Forwards overlap queries to the PhysicsWorld of the current World, so game code needs no
 * reference to either. A point or radius that is not finite finds nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace glowwood {

bool Physics::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) {
    return World::Current().System<PhysicsWorld>().OverlapCircle(point, radius, layerMask);
}

std::vector<Collider*> Physics::OverlapCircleAll(glm::vec2 point, float radius,
                                                 uint32_t layerMask) {
    return World::Current().System<PhysicsWorld>().OverlapCircleAll(point, radius, layerMask);
}

}  // namespace glowwood
