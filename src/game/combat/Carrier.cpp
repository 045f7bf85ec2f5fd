/*
 * Attaches touching objects to this one and lets them go again, with the subclass's Carries
 * choosing by tag at both ends.
 */
#include "game/combat/Carrier.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Carrier::OnCollisionBegin(Collider& other) {
    if (Carries(other.gameObject().tag)) other.gameObject().SetParent(&gameObject(), true);
}

void Carrier::OnCollisionEnd(Collider& other) {
    if (Carries(other.gameObject().tag)) other.gameObject().SetParent(nullptr, true);
}

}  // namespace glowwood
