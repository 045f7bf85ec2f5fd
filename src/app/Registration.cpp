/*
 * Runs the registration functions of the engine and the game against the process-wide registry,
 * once per process.
 */
#include "app/Registration.h"

#include "game/Register.h"
#include "game/ui/ControlNames.h"
#include "platform/anim/Register.h"
#include "platform/audio/Register.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterEverything() {
    // Set before the calls below, so a repeated call returns at once without registering anything
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Global();
    RegisterPhysicsComponents(r);
    RegisterAnimComponents(r);
    RegisterRenderComponents(r);
    RegisterAudioComponents(r);
    RegisterGameBehaviours(r);
    RegisterControlNames();
}

}  // namespace glowwood
