#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"

namespace glowwood {

class World;
class PlayGames;

// Small steps the three bosses share.

// `from` moved straight towards `to` by at most `maxStep`, never past it.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep);

// A copy of templates[i] at the world position of points[i], for every i in
// order. A template whose point the scene left out (or that is gone) is
// skipped.
void SpawnSet(World& world, const std::vector<TemplateRef>& templates,
              const std::vector<Ref<GameObject>>& points);

// A copy of list[index] at `at`, when the list has that entry.
void SpawnEntry(World& world, const std::vector<TemplateRef>& list, size_t index, glm::vec3 at);

// Whether the character has no hearts left (PlayerHealth::Instance at 0 or
// below). A scene without hearts counts as a living character.
bool PlayerDown();

// The first PlayGames of the scene, or null when the scene has none (the
// achievement is then skipped).
PlayGames* FirstPlayGames(World& world);

}  // namespace glowwood
