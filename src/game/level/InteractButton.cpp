/*
 * Holds the shared rule by which a "Pet" collider switches an interact button on or off.
 */
#include "game/level/InteractButton.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void InteractButton::ShowForPet(const Collider& other, const Ref<GameObject>& button, bool show) {
    if (other.gameObject().tag != "Pet" || !button) return;
    button->SetActive(show);
}

}  // namespace glowwood
