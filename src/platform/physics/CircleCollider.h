#pragma once
#include "platform/physics/Collider.h"

namespace glowwood {

// A circle of `radius` centred at `offset`; the radius grows with the larger
// of the object's two scales. Scene fields: radius, offset, isTrigger,
// friction, bounciness.
class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(Kind::Circle) {}
    static void Describe(Schema<CircleCollider>& s);

    Watched<float, Collider> radius{*this, 0.5f};
};

}  // namespace glowwood
