#pragma once

namespace glowwood {

// Fills the process-wide registry with the engine's components and the
// game's behaviours; safe to call more than once.
void RegisterEverything();

}  // namespace glowwood
