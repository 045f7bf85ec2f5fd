/*
 * Recolours the sprite from trigger callbacks, ignoring colliders with another tag.
 */
#include "game/sandbox/TriggerTint.h"

#include "game/level/PuzzleColors.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void TriggerTint::OnTriggerStay(Collider& other) {
    if (sprite && other.gameObject().tag == watch) sprite->color = kPureGreen;
}

void TriggerTint::OnTriggerLeave(Collider& other) {
    // A watched collider still inside turns the sprite green again at its next stay call.
    if (sprite && other.gameObject().tag == watch) sprite->color = kPureRed;
}

}  // namespace glowwood
