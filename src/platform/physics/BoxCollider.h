#pragma once
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace glowwood {

// A rectangle of `size` (in the object's local units) centred at `offset`.
// Scene fields: size, offset, isTrigger, friction, bounciness.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    static void Describe(Schema<BoxCollider>& s);

    Watched<glm::vec2, Collider> size{*this, glm::vec2(1, 1)};
};

}  // namespace glowwood
