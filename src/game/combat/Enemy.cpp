/*
 * Exposes the inherited effect and knockback settings; ContactDamage runs the hit.
 */
#include "game/combat/Enemy.h"

namespace glowwood {

void Enemy::Describe(Schema<Enemy>& s) {
    s.field("fx", &Enemy::fx)
        .field("knockBackX", &Enemy::knockBackX)
        .field("knockBackY", &Enemy::knockBackY);
}

}  // namespace glowwood
