/*
 * Declares the combat registration call; Registry is only forward-declared, as a reference needs
 * no definition.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterCombatBehaviours(Registry& r);

}  // namespace glowwood
