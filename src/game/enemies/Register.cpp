/*
 * Ties the enemy behaviour classes to the names under which a Registry knows them.
 */
#include "game/enemies/Register.h"

#include "game/enemies/Attack2Position.h"
#include "game/enemies/BossLook.h"
#include "game/enemies/BozWeapon.h"
#include "game/enemies/Butterfly.h"
#include "game/enemies/Enemy1.h"
#include "game/enemies/EnemyFly.h"
#include "game/enemies/HandleSpiderWakeUp.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Pemicu.h"
#include "game/enemies/PemicuTandaSeru.h"
#include "game/enemies/Signal.h"
#include "game/enemies/Spider.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterEnemyBehaviours(Registry& r) {
    // The name is plain text that the compiler does not tie to the class, so renaming a class
    // leaves its registered name unchanged. A new behaviour needs its header above and a line
    // here.
    r.add<Enemy1>("Enemy1");
    r.add<BossLook>("BossLook");
    r.add<EnemyFly>("EnemyFly");
    r.add<Spider>("Spider");
    r.add<HandleSpiderWakeUp>("HandleSpiderWakeUp");
    r.add<LastBoz>("LastBoz");
    r.add<Signal>("Signal");
    r.add<BozWeapon>("BozWeapon");
    r.add<Attack2Position>("Attack2Position");
    r.add<Butterfly>("Butterfly");
    r.add<PemicuTandaSeru>("PemicuTandaSeru");
    r.add<Pemicu>("Pemicu");
}

}  // namespace glowwood
