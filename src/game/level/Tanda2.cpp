/*
 * Turns its own sprite green on request, with no step that turns it back.
 */
#include "game/level/Tanda2.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void Tanda2::OnStart() {
    itSelf = Ref<Sprite>(GetComponent<Sprite>());
}

void Tanda2::GreenTanda2() {
    if (itSelf) itSelf->color = kPureGreen;
}

}  // namespace glowwood
