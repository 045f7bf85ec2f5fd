/*
 * Plays a spike's sounds by position in a source list gathered once in OnStart, so calls before
 * that find the list empty.
 */
#include "game/audio/SpikeSFX.h"

#include "game/audio/SoundSwitches.h"
#include "game/player/Pause.h"

namespace glowwood {

void SpikeSFX::OnStart() {
    sources = sound::SourcesOf(gameObject());
}

void SpikeSFX::SpikesSfx(std::string name) {
    if (Pause::pause) return;
    // With effects off, a call also cuts whatever still sounds; the pause check comes first, so a
    // call during a pause stops nothing.
    if (sound::SfxOff()) {
        if (AudioSource* s = sound::At(sources, 0)) s->Stop();
        if (AudioSource* s = sound::At(sources, 1)) s->Stop();
        return;
    }
    if (AudioSource* s = sound::At(sources, name == "up" ? 0 : 1)) s->Play();
}

}  // namespace glowwood
