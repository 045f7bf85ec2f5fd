/*
 * Adds the achievements behaviour to a registry under its scene name.
 */
#include "game/achievements/Register.h"

#include "game/achievements/PlayGames.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterAchievementsBehaviours(Registry& r) {
    r.add<PlayGames>("PlayGames");
}

}  // namespace glowwood
