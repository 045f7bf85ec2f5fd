/*
 * Registers the circle's radius, with its range check, before the fields colliders share.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/scene/Reflection.h"

namespace glowwood {

void CircleCollider::Describe(Schema<CircleCollider>& s) {
    s.field("radius", &CircleCollider::radius).check(&Collider::RadiusProblem);
    DescribeCommon(s);
}

}  // namespace glowwood
