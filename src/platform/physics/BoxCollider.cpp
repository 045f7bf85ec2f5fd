/*
 * Registers the box's size, with its range check, before the fields colliders share.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/Reflection.h"

namespace glowwood {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.field("size", &BoxCollider::size).check(&Collider::SizeProblem);
    DescribeCommon(s);
}

}  // namespace glowwood
