/*
 * Adds the four physics components to a registry, pairing each C++ type with the string name it is
 * registered under, as when scene files are read.
 */
#include "platform/physics/Register.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ChainCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterPhysicsComponents(Registry& r) {
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<CircleCollider>("CircleCollider");
    r.add<ChainCollider>("ChainCollider");
}

}  // namespace glowwood
