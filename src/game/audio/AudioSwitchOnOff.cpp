#include "game/audio/AudioSwitchOnOff.h"

#include <string_view>

#include "game/audio/SoundSwitches.h"
#include "game/ui/SwitchPair.h"

namespace glowwood {

using switches::Flip;
using switches::ShowPair;

void AudioSwitchOnOff::OnCreate() {
    ShowPair(sfxs, !sound::SfxOff());
    ShowPair(bgms, !sound::BgmOff());
}

void AudioSwitchOnOff::SFXSwitchONTOOFF() {
    Flip(keys::kSfxOn, false, sfxs);
}
void AudioSwitchOnOff::SFXSwitchOFFTOON() {
    Flip(keys::kSfxOn, true, sfxs);
}
void AudioSwitchOnOff::BGMSwitchONTOOFF() {
    Flip(keys::kBgmOn, false, bgms);
}
void AudioSwitchOnOff::BGMSwitchOFFTOON() {
    Flip(keys::kBgmOn, true, bgms);
}

}  // namespace glowwood
