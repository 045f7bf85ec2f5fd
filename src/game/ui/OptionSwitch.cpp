/*
 * Reads and writes one stored option, and derives the visible button from the store each time.
 */
#include "game/ui/OptionSwitch.h"

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

bool OptionSwitch::IsOn() const {
    const std::string v = Store::Current().GetString(key);
    // A value that is neither kTrue nor kFalse therefore reads as `onWhenAbsent`.
    return onWhenAbsent ? v != keys::kFalse : v == keys::kTrue;
}

void OptionSwitch::Write(bool value) {
    Store& s = Store::Current();
    s.SetString(key, std::string(value ? keys::kTrue : keys::kFalse));
    s.Save();
    Show();
}

void OptionSwitch::Show() {
    const bool now = IsOn();
    // Show runs every frame, so SetActive is called only when the state differs.
    if (on && on->activeSelf() != now) on->SetActive(now);
    if (off && off->activeSelf() == now) off->SetActive(!now);
}

}  // namespace glowwood
