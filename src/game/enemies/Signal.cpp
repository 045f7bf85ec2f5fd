/*
 * Turns trigger stay and leave events into the `attack` flag, which LastBoz::Attack reads on its
 * physics steps.
 */
#include "game/enemies/Signal.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Signal::OnTriggerStay(Collider& other) {
    if (other.gameObject().tag == "Player") attack = true;
}

void Signal::OnTriggerLeave(Collider& other) {
    if (other.gameObject().tag == "Player") attack = false;
}

}  // namespace glowwood
