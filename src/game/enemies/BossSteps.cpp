/*
 * Stateless helpers for moving, spawning and looking things up, in which a missing list entry or
 * instance leads to a skip or a plain answer rather than an error.
 */
#include "game/enemies/BossSteps.h"

#include "game/achievements/PlayGames.h"
#include "game/combat/CombatHelpers.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/World.h"

namespace glowwood {

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    glm::vec3 d = to - from;
    float length = glm::length(d);
    // Within one step the result is exactly the target. The zero test matters for a negative
    // maxStep, where coinciding points would otherwise reach the division below.
    if (length <= maxStep || length == 0) return to;
    // From x 0 to x 10 with maxStep 2 this gives x 2.
    return from + d / length * maxStep;
}

void SpawnSet(World& world, const std::vector<TemplateRef>& templates,
              const std::vector<Ref<GameObject>>& points) {
    for (size_t i = 0; i < templates.size(); ++i) {
        // The lists pair up by index and may differ in length; surplus points are not read.
        if (i >= points.size() || !points[i]) continue;
        SpawnAt(world, templates[i], points[i]->transform().position());
    }
}

void SpawnEntry(World& world, const std::vector<TemplateRef>& list, size_t index, glm::vec3 at) {
    if (index < list.size()) SpawnAt(world, list[index], at);
}

bool PlayerDown() {
    return PlayerHealth::Instance && PlayerHealth::Instance->health <= 0;
}

PlayGames* FirstPlayGames(World& world) {
    return world.FindFirst<PlayGames>();
}

}  // namespace glowwood
