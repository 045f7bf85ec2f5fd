/*
 * Applies the refill once: taken_ is set before anything else happens, and the item is destroyed
 * even when no PlayerHealth exists.
 */
#include "game/items/ItemHealth.h"

#include "game/items/Pickup.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/World.h"

namespace glowwood {

void ItemHealth::OnTriggerEnter(Collider& other) {
    if (taken_ || !pickup::IsPlayer(other)) return;
    taken_ = true;
    pickup::PlaySound();
    if (PlayerHealth::Instance) PlayerHealth::Instance->health += kRefill;
    world().Destroy(gameObject());
}

}  // namespace glowwood
