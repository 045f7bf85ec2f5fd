#include "game/audio/MusicController.h"

#include "game/audio/SoundSwitches.h"
#include "platform/core/Log.h"

namespace glowwood {

void MusicController::OnCreate() {
    anim = Ref<Animator>(GetComponent<Animator>());
    // A scene that lists no sources means the object's own ones.
    if (sources.empty()) sources = sound::SourcesOf(gameObject());
    CopyVolume();
    PrepareSources();
    sources = sound::SourcesOf(gameObject());
    if (sources.size() < 2)
        Log::Line("music \"" + gameObject().name + "\": has " + std::to_string(sources.size()) +
                  " audio source" + (sources.size() == 1 ? "" : "s") + ", needs at least 2");
    BGM();
}

void MusicController::OnFrame() {
    CopyVolume();
    AfterVolume();
}

void MusicController::FadeBGM() {
    if (anim) anim->SetTrigger("fade");
}

void MusicController::BGM() {
    if (sound::BgmOff())
        sound::PauseAll(sources);
    else
        sound::UnPauseAll(sources);
}

void MusicController::PauseSources() {
    sound::PauseAll(sources);
}

void MusicController::CopyVolume() {
    // Only the first two tracks follow `volume`; others keep the scene's.
    for (size_t i = 0; i < 2; ++i)
        if (AudioSource* s = sound::At(sources, i)) s->volume = volume;
}

}  // namespace glowwood
