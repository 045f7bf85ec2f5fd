/*
 * Copies a button's state onto a sign on every frame.
 */
#include "game/level/SignElevator.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void SignElevator::OnCreate() {
    sign = Ref<Sprite>(GetComponent<Sprite>());
}

void SignElevator::OnFrame() {
    if (!sign) return;
    // An unset or destroyed button reads as off, so the sign shows `red`.
    sign->color = IsPureGreen(otherButton) ? green : red;
}

}  // namespace glowwood
