#pragma once

namespace glowwood {

class Registry;

// Small behaviours of the sandbox scene, where the engine's parts are tried
// out together.
void RegisterSandboxBehaviours(Registry& r);

}  // namespace glowwood
