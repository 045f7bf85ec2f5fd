/*
 * Sets the second menu track's pitch, skipping it when absent.
 */
#include "game/audio/BGM_MainMenu.h"

#include "game/audio/SoundSwitches.h"

namespace glowwood {

void BGM_MainMenu::PrepareSources() {
    if (AudioSource* s = sound::At(sources, 1)) s->pitch = 2;
}

}  // namespace glowwood
