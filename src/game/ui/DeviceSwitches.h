#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The settings' switches of the machine the game runs on: the gamepad's
// rumble and full screen. As with the sound switches, entry 0 of each pair is
// the button shown while it is on and entry 1 the one shown while it is off;
// each operation writes and saves its stored key, then shows the matching
// button. The window follows the full-screen key within a frame; the rumble
// key is read at each hit.
class DeviceSwitches : public Behaviour {
public:
    std::vector<Ref<GameObject>> rumbles;
    std::vector<Ref<GameObject>> fullscreens;

    static void Describe(Schema<DeviceSwitches>& s) {
        s.field("rumbles", &DeviceSwitches::rumbles)
            .atLeast(2)
            .field("fullscreens", &DeviceSwitches::fullscreens)
            .atLeast(2)
            .op("RumbleSwitchONTOOFF", &DeviceSwitches::RumbleSwitchONTOOFF)
            .op("RumbleSwitchOFFTOON", &DeviceSwitches::RumbleSwitchOFFTOON)
            .op("FullscreenSwitchONTOOFF", &DeviceSwitches::FullscreenSwitchONTOOFF)
            .op("FullscreenSwitchOFFTOON", &DeviceSwitches::FullscreenSwitchOFFTOON);
    }

    // Shows the buttons that match the stored keys; writes nothing. Runs every
    // frame too, since F11 and Alt+Enter change full screen behind its back.
    void OnCreate() override;
    void OnFrame() override;

    void RumbleSwitchONTOOFF();
    void RumbleSwitchOFFTOON();
    void FullscreenSwitchONTOOFF();
    void FullscreenSwitchOFFTOON();

    static bool RumbleOn();
    static bool FullscreenOn();
};

}  // namespace glowwood
