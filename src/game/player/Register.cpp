/*
 * Adds the eight player behaviours to a registry, each under a string equal to its class name. The
 * strings are separate literals, so renaming a class does not change the name it is registered
 * under.
 */
#include "game/player/Register.h"

#include "game/player/CameraShake.h"
#include "game/player/HandleButton.h"
#include "game/player/Pause.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSword.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterPlayerBehaviours(Registry& r) {
    r.add<Player>("Player");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<Pause>("Pause");
    r.add<HandleButton>("HandleButton");
    r.add<CameraShake>("CameraShake");
    r.add<PlayerSword>("PlayerSword");
    r.add<PlayerAttack>("PlayerAttack");
    r.add<PlayerMotion>("PlayerMotion");
}

}  // namespace glowwood
