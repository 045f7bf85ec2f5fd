#include "game/enemies/Register.h"

#include "game/enemies/Enemy1.h"
#include "game/enemies/EnemyFly.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterEnemyBehaviours(Registry& r) {
    r.add<Enemy1>("Enemy1");
    r.add<EnemyFly>("EnemyFly");
}

}  // namespace glowwood
