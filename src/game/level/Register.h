/*
 * Declares the level registration call; the forward-declared Registry spares callers the
 * reflection header.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterLevelBehaviours(Registry& r);

}  // namespace glowwood
