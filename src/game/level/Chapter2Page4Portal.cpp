/*
 * Recolours the signs, then triggers its own animator; code that tests those sprites for pure
 * green sees them as on.
 */
#include "game/level/Chapter2Page4Portal.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void Chapter2Page4Portal::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Chapter2Page4Portal::PressedButtonInteract() {
    for (const Ref<Sprite>& sign : signs)
        if (sign) sign->color = kPureGreen;
    if (anim) anim->SetTrigger("interact");
}

}  // namespace glowwood
