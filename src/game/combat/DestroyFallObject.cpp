/*
 * Exposes the effect and knockback inherited from ContactDamage as scene fields; the base runs the
 * hit itself.
 */
#include "game/combat/DestroyFallObject.h"

namespace glowwood {

void DestroyFallObject::Describe(Schema<DestroyFallObject>& s) {
    s.field("fx", &DestroyFallObject::fx)
        .field("knockBackX", &DestroyFallObject::knockBackX)
        .field("knockBackY", &DestroyFallObject::knockBackY);
}

}  // namespace glowwood
