/*
 * Grants the fifth heart in MoreHealth, after the trigger has frozen the player and opened the
 * canvas. The kMoreHealth flag it saves is polled by OnFrame, which keeps the item hidden in later
 * visits.
 */
#include "game/items/GetMoreHealth.h"

#include "game/items/Pickup.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void GetMoreHealth::OnFrame() {
    if (pickup::Flag(keys::kMoreHealth)) gameObject().SetActive(false);
}

void GetMoreHealth::OnTriggerEnter(Collider& other) {
    if (!pickup::IsPlayer(other)) return;
    pickup::PlaySound();
    if (canvasHealthItem) canvasHealthItem->SetActive(true);
    pickup::FreezePlayer();
}

void GetMoreHealth::MoreHealth() {
    pickup::StoreAndSave(keys::kHealth, keys::kHealthFive);
    // The heart count changes only if the store reads back the new word and a PlayerHealth exists;
    // the stored values don't depend on that instance.
    if (Store::Current().GetString(keys::kHealth) == keys::kHealthFive && PlayerHealth::Instance)
        PlayerHealth::Instance->numOfHearts = kHearts;
    pickup::StoreAndSave(keys::kMoreHealth, keys::kTrue);
    if (canvasHealthItem) canvasHealthItem->SetActive(false);
    gameObject().SetActive(false);
    if (PlayerHealth::Instance) PlayerHealth::Instance->health += kBonus;
}

}  // namespace glowwood
