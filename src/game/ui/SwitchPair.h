#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/Store.h"

// The settings' on/off switches: a pair of buttons per switch, entry 0 shown
// while it is on (pressing it turns it off), entry 1 while it is off.
namespace glowwood::switches {

inline void ShowPair(const std::vector<Ref<GameObject>>& pair, bool on) {
    if (pair.size() > 0 && pair[0]) pair[0]->SetActive(on);
    if (pair.size() > 1 && pair[1]) pair[1]->SetActive(!on);
}

// Writes and saves the switch, then shows the matching button.
inline void Flip(std::string_view key, bool on, const std::vector<Ref<GameObject>>& pair) {
    Store& store = Store::Current();
    store.SetString(key, std::string(on ? keys::kTrue : keys::kFalse));
    store.Save();
    ShowPair(pair, on);
}

}  // namespace glowwood::switches
