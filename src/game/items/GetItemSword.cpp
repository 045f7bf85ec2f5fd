/*
 * Splits the sword pickup in two: the trigger only freezes the player and opens the message, while
 * ItemSword records ownership. OnStart tests the same kSword flag that ItemSword stores through
 * HandleSwapAndSword, so a taken sword stays hidden when the level starts again.
 */
#include "game/items/GetItemSword.h"

#include "game/items/HandleSwapAndSword.h"
#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void GetItemSword::OnStart() {
    if (pickup::Flag(keys::kSword)) gameObject().SetActive(false);
}

void GetItemSword::OnTriggerEnter(Collider& other) {
    if (!pickup::IsPlayer(other)) return;
    pickup::PlaySound();
    pickup::FreezePlayer();
    if (canvasSword) canvasSword->SetActive(true);
}

void GetItemSword::ItemSword() {
    HandleSwapAndSword::ActivateSaveButtonSword();
    for (auto& canvas : allCanvas)
        if (canvas) canvas->SetActive(false);
    if (canvasSword) canvasSword->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace glowwood
