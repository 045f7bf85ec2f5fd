#include "game/player/Register.h"

#include "game/player/CameraShake.h"
#include "game/player/HandleButton.h"
#include "game/player/Pause.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterPlayerBehaviours(Registry& r) {
    r.add<Player>("Player");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<Pause>("Pause");
    r.add<HandleButton>("HandleButton");
    r.add<CameraShake>("CameraShake");
}

}  // namespace glowwood
