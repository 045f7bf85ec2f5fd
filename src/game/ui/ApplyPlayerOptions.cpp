/*
 * Copies the player's options to the mixer and the clock, overwriting what was there, so a changed
 * option needs no notification.
 */
#include "game/ui/ApplyPlayerOptions.h"

#include "game/progress/PlayerOptions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace glowwood {

void ApplyPlayerOptions::Apply() {
    AudioMixer::SetVolume("music", options::MusicVolume());
    AudioMixer::SetVolume("sfx", options::SfxVolume());
    Time::assist = options::GameSpeed();
}

}  // namespace glowwood
