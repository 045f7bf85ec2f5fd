#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The buttons of the two sound switches. For each switch, entry 0 is the
// button shown while it is on (pressing it turns it off) and entry 1 the one
// shown while it is off. Each operation writes and saves the switch, then
// shows the matching button, entry 0 first.
class AudioSwitchOnOff : public Behaviour {
public:
    std::vector<Ref<GameObject>> sfxs;
    std::vector<Ref<GameObject>> bgms;

    static void Describe(Schema<AudioSwitchOnOff>& s) {
        s.field("sfxs", &AudioSwitchOnOff::sfxs)
            .atLeast(2)
            .field("bgms", &AudioSwitchOnOff::bgms)
            .atLeast(2)
            .op("SFXSwitchONTOOFF", &AudioSwitchOnOff::SFXSwitchONTOOFF)
            .op("SFXSwitchOFFTOON", &AudioSwitchOnOff::SFXSwitchOFFTOON)
            .op("BGMSwitchONTOOFF", &AudioSwitchOnOff::BGMSwitchONTOOFF)
            .op("BGMSwitchOFFTOON", &AudioSwitchOnOff::BGMSwitchOFFTOON);
    }

    // Shows the buttons that match the stored switches; writes nothing.
    void OnCreate() override;

    void SFXSwitchONTOOFF();
    void SFXSwitchOFFTOON();
    void BGMSwitchONTOOFF();
    void BGMSwitchOFFTOON();
};

}  // namespace glowwood
