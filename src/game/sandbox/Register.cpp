/*
 * Adds the sandbox's two behaviours to the registry, each under its class name as a string.
 */
#include "game/sandbox/Register.h"

#include "game/sandbox/SandboxToy.h"
#include "game/sandbox/TriggerTint.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterSandboxBehaviours(Registry& r) {
    r.add<TriggerTint>("TriggerTint");
    r.add<SandboxToy>("SandboxToy");
}

}  // namespace glowwood
