/*
 * Keeps the stored keys as the only state: the switch operations write them through Flip, and each
 * frame the buttons are shown again from what the store holds.
 */
#include "game/ui/DeviceSwitches.h"

#include "game/ui/SwitchPair.h"

namespace glowwood {

using switches::Flip;
using switches::ShowPair;

bool DeviceSwitches::RumbleOn() {
    // Any value but kFalse counts as on, whereas full screen below needs exactly kTrue.
    return Store::Current().GetString(keys::kRumble) != keys::kFalse;
}

bool DeviceSwitches::FullscreenOn() {
    return Store::Current().GetString(keys::kFullscreen) == keys::kTrue;
}

void DeviceSwitches::OnCreate() {
    // Sets the buttons at creation, without waiting for the first frame.
    OnFrame();
}

void DeviceSwitches::OnFrame() {
    ShowPair(rumbles, RumbleOn());
    ShowPair(fullscreens, FullscreenOn());
}

void DeviceSwitches::RumbleSwitchONTOOFF() {
    Flip(keys::kRumble, false, rumbles);
}
void DeviceSwitches::RumbleSwitchOFFTOON() {
    Flip(keys::kRumble, true, rumbles);
}
void DeviceSwitches::FullscreenSwitchONTOOFF() {
    Flip(keys::kFullscreen, false, fullscreens);
}
void DeviceSwitches::FullscreenSwitchOFFTOON() {
    Flip(keys::kFullscreen, true, fullscreens);
}

}  // namespace glowwood
