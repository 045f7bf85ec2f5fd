/*
 * Sets the source's playOnAwake from the stored sound-effect switch.
 */
#include "game/audio/ItemSFX.h"

#include "game/audio/SoundSwitches.h"

namespace glowwood {

void ItemSFX::OnStart() {
    if (source) source->playOnAwake = !sound::SfxOff();
}

}  // namespace glowwood
