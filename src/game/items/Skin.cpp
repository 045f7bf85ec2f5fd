/*
 * Opens the message on touch and leaves unlocking to EquipSkin, whose stored word the firefly and
 * the pets menu pick up by polling.
 */
#include "game/items/Skin.h"

#include <string>

#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void Skin::OnTriggerEnter(Collider& other) {
    if (!pickup::IsPlayer(other)) return;
    pickup::PlaySound();
    pickup::FreezePlayer();
    if (canvasAlert) canvasAlert->SetActive(true);
}

void Skin::EquipSkin(int pet) {
    Store& s = Store::Current();
    // `pet` must be 1 to 5, as the keys start at pet 1 but the words at pet 0: pet 3 uses
    // kFriendsKeys[2] and kFriendsWords[3].
    s.SetString(keys::kFriendsKeys[static_cast<size_t>(pet - 1)], std::string(keys::kTrue));
    s.SetString(keys::kFriends, std::string(keys::kFriendsWords[static_cast<size_t>(pet)]));
    if (canvasAlert) canvasAlert->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace glowwood
