/*
 * Keeps the two stored sound switches and their button pairs in step. OnCreate only shows the
 * stored state, while the four operations go through Flip, which saves before it shows. No audio
 * source is touched here: MusicController, for one, reads its switch every frame and so follows by
 * itself.
 */
#include "game/audio/AudioSwitchOnOff.h"

#include <string_view>

#include "game/audio/SoundSwitches.h"

namespace glowwood {

namespace {

void ShowPair(const std::vector<Ref<GameObject>>& pair, bool on) {
    // Each entry is tested separately, so a short list or an empty reference leaves just that
    // button alone.
    if (pair.size() > 0 && pair[0]) pair[0]->SetActive(on);
    if (pair.size() > 1 && pair[1]) pair[1]->SetActive(!on);
}

void Flip(std::string_view key, bool on, const std::vector<Ref<GameObject>>& pair) {
    Store& store = Store::Current();
    store.SetString(key, std::string(on ? keys::kTrue : keys::kFalse));
    store.Save();
    ShowPair(pair, on);
}

}  // namespace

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
