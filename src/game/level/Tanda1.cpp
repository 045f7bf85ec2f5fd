/*
 * Combines two watched sprites into this sign's colour.
 */
#include "game/level/Tanda1.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void Tanda1::OnStart() {
    itSelf = Ref<Sprite>(GetComponent<Sprite>());
}

void Tanda1::OnFrame() {
    if (!itSelf) return;
    // Writing the exact constants lets another sign watch this one in turn.
    itSelf->color = FirstAllPureGreen(tanda, 2) ? kPureGreen : kPureRed;
}

}  // namespace glowwood
