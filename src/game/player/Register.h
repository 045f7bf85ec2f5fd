/*
 * Declares the player registration call, with Registry only forward-declared to avoid an include.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterPlayerBehaviours(Registry& r);

}  // namespace glowwood
