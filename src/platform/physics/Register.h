#pragma once

namespace glowwood {

class Registry;

// Registers RigidBody, BoxCollider and CircleCollider for scene files.
void RegisterPhysicsComponents(Registry& r);

}  // namespace glowwood
