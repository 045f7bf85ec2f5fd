/*
 * Fills one registry with the game's behaviours by handing it to the registration function of one
 * game area after another.
 */
#include "game/Register.h"

#include "game/achievements/Register.h"
#include "game/audio/Register.h"
#include "game/combat/Register.h"
#include "game/controls/Register.h"
#include "game/enemies/Register.h"
#include "game/items/Register.h"
#include "game/level/Register.h"
#include "game/player/Register.h"
#include "game/progress/Register.h"
#include "game/sandbox/Register.h"
#include "game/ui/Register.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The areas run in the order written, player first and achievements last; a new area needs both
// its include and its call here.
void RegisterGameBehaviours(Registry& r) {
    RegisterPlayerBehaviours(r);
    RegisterAudioBehaviours(r);
    RegisterProgressBehaviours(r);
    RegisterLevelBehaviours(r);
    RegisterSandboxBehaviours(r);
    RegisterItemsBehaviours(r);
    RegisterControlsBehaviours(r);
    RegisterUiBehaviours(r);
    RegisterCombatBehaviours(r);
    RegisterEnemyBehaviours(r);
    RegisterAchievementsBehaviours(r);
}

}  // namespace glowwood
