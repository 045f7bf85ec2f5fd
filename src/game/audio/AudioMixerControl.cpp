/*
 * Steps the mixer level while a key is held, scaled by frame time.
 */
#include "game/audio/AudioMixerControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace glowwood {

void AudioMixerControl::OnFrame() {
    // At 19.5 with a 0.02 s frame the step is 1, so the level reaches 20.5 and the next frame's
    // test stops it.
    if (Input::GetKey("U") && volume < kHighest) {
        volume += kDecibelsPerSecond * Time::delta;
        AudioMixer::SetFloat("sfx", volume);
    }
    if (Input::GetKey("I") && volume > kLowest) {
        volume -= kDecibelsPerSecond * Time::delta;
        AudioMixer::SetFloat("sfx", volume);
    }
}

}  // namespace glowwood
