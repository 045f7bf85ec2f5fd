/*
 * Plays an object's own sources by index on behalf of its animation events. OnStart collects the
 * list that PlayIndex looks up.
 */
#include "game/audio/PlayingSfxInAnimation.h"

#include "game/audio/SoundSwitches.h"
#include "game/player/Pause.h"
#include "platform/core/Log.h"

namespace glowwood {

void PlayingSfxInAnimation::OnStart() {
    source = sound::SourcesOf(gameObject());
}

void PlayingSfxInAnimation::PlayIndex(size_t k) {
    // With two sources, index 2 gives null and takes the logging path.
    AudioSource* s = sound::At(source, k);
    if (!s) {
        // A scene error: the animation names a sound the object does not carry.
        if (!reported_)
            Log::Line("PlayingSfxInAnimation on \"" + gameObject().name + "\": no audio source " +
                      std::to_string(k) + " (the object has " + std::to_string(source.size()) +
                      ")");
        // One flag covers all indices, so each object logs at most one missing source.
        reported_ = true;
        return;
    }
    if (sound::SfxOff())
        s->Pause();
    else
        s->Play();
    // Follows Play so that the pause has the last word.
    if (Pause::pause) s->Pause();
}

}  // namespace glowwood
