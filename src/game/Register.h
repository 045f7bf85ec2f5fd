#pragma once

namespace glowwood {

class Registry;

// Registers every behaviour of the game, one explicit list per subsystem.
void RegisterGameBehaviours(Registry& r);

}  // namespace glowwood
