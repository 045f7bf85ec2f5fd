#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A two-button switch of a stored string option (the screen shake, the
// assist mode's no-damage): `on` is the button shown while the option is on
// (pressing it turns it off), `off` the one shown while it is off. With
// `onWhenAbsent` only "false" means off (as the sound switches read);
// otherwise only "true" means on. Each operation writes and saves the value,
// and every frame shows the button that matches the stored one.
class OptionSwitch : public Behaviour {
public:
    std::string key;
    bool onWhenAbsent = false;
    Ref<GameObject> on;
    Ref<GameObject> off;

    static void Describe(Schema<OptionSwitch>& s) {
        s.field("key", &OptionSwitch::key)
            .field("onWhenAbsent", &OptionSwitch::onWhenAbsent)
            .field("on", &OptionSwitch::on)
            .field("off", &OptionSwitch::off)
            .op("TurnOn", &OptionSwitch::TurnOn)
            .op("TurnOff", &OptionSwitch::TurnOff);
    }

    bool IsOn() const;
    void TurnOn() { Write(true); }
    void TurnOff() { Write(false); }
    void OnCreate() override { Show(); }
    void OnFrame() override { Show(); }

private:
    void Write(bool value);
    void Show();
};

}  // namespace glowwood
