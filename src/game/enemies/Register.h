/*
 * Declares the function that adds the enemy behaviours to a Registry.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterEnemyBehaviours(Registry& r);

}  // namespace glowwood
