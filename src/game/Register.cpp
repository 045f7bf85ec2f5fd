#include "game/Register.h"

#include "game/audio/Register.h"
#include "game/combat/Register.h"
#include "game/enemies/Register.h"
#include "game/player/Register.h"
#include "game/progress/Register.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterGameBehaviours(Registry& r) {
    RegisterPlayerBehaviours(r);
    RegisterAudioBehaviours(r);
    RegisterProgressBehaviours(r);
    RegisterCombatBehaviours(r);
    RegisterEnemyBehaviours(r);
}

}  // namespace glowwood
