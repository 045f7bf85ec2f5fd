/*
 * Holds or resumes the gear's source every frame from the switch and the pause state.
 */
#include "game/audio/GearSFX.h"

#include "game/audio/SoundSwitches.h"
#include "game/player/Pause.h"

namespace glowwood {

void GearSFX::OnFrame() {
    if (!source) return;
    if (sound::SfxOff())
        source->Pause();
    else
        source->UnPause();
    // Comes last so that the pause overrides the resume above.
    if (Pause::pause) source->Pause();
}

}  // namespace glowwood
