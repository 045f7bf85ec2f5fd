#include "app/Registration.h"

#include "game/Register.h"
#include "platform/audio/Register.h"
#include "platform/render/Register.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Global();
    RegisterRenderComponents(r);
    RegisterAudioComponents(r);
    RegisterGameBehaviours(r);
}

}  // namespace glowwood
