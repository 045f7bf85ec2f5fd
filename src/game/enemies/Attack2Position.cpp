/*
 * Moves the object towards the player's x on each physics step, by at most timer times the step
 * length: at 5 units per second and 0.02 s, 0.1 units.
 */
#include "game/enemies/Attack2Position.h"

#include "game/enemies/BossSteps.h"
#include "game/player/Pause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace glowwood {

void Attack2Position::OnPhysicsStep() {
    if (Pause::pause || !player) return;
    glm::vec3 at = transform().position();
    glm::vec3 to{player->transform().position().x, at.y, at.z};
    transform().SetPosition(MoveTowards(at, to, timer * Time::fixedDelta));
}

}  // namespace glowwood
