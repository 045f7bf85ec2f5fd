/*
 * Handles touch and taking separately: the trigger stores nothing, and ownership is written only
 * when ItemHealth or ItemSwap runs.
 */
#include "game/items/GetItems.h"

#include "game/items/HandleSwapAndSword.h"
#include "game/items/Pickup.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void GetItems::OnTriggerEnter(Collider& other) {
    if (!pickup::IsPlayer(other)) return;
    pickup::PlaySound();
    pickup::FreezePlayer();
    if (canvasAlert) canvasAlert->SetActive(true);
}

void GetItems::ItemHealth() {
    // Two keys are written: kHealth holds the heart level, while kItemHealth is the flag
    // HiddenHealthItem reads to hide this item later. A live PlayerHealth is also updated
    // directly.
    pickup::StoreAndSave(keys::kHealth, keys::kHealthFour);
    if (Store::Current().GetString(keys::kHealth) == keys::kHealthFour && PlayerHealth::Instance)
        PlayerHealth::Instance->numOfHearts = kHearts;
    pickup::StoreAndSave(keys::kItemHealth, keys::kTrue);
    if (canvasAlert) canvasAlert->SetActive(false);
    gameObject().SetActive(false);
    if (PlayerHealth::Instance) PlayerHealth::Instance->health += kBonus;
}

void GetItems::ItemSwap() {
    HandleSwapAndSword::ActivateSaveButtonSwap();
    // kSwap, stored by the call above, shows the button; kItemSwap hides the item through
    // HiddenPetItem.
    pickup::StoreAndSave(keys::kItemSwap, keys::kTrue);
    if (canvasAlert) canvasAlert->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace glowwood
