/*
 * Builds the sources from the clip list on creation, then plays or adjusts them by clip name.
 */
#include "game/audio/UISFX.h"

#include "game/audio/GameplaySFX.h"
#include "platform/audio/AudioSource.h"

namespace glowwood {

void UISFX::OnCreate() {
    Instance = Ref<UISFX>(this);
    sources = MakeClipSources(gameObject(), clips);
}

void UISFX::PlaySfx(std::string name) {
    PlayClipByName(clips, sources, name, volume);
}

void UISFX::SfxVolume(const std::string& name, float vol) {
    // Entry i of both lists belongs together, so the loop ends with the shorter one; where names
    // repeat, each match is set.
    for (size_t i = 0; i < clips.size() && i < sources.size(); ++i)
        if (clips[i].name == name && sources[i]) sources[i]->volume = vol;
}

}  // namespace glowwood
