/*
 * Passes one interaction on to the lights, the gears and its own animator, skipping any reference
 * that is not there.
 */
#include "game/level/Chapter2Page3Portal.h"

namespace glowwood {

void Chapter2Page3Portal::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Chapter2Page3Portal::InteractButtonPressed() {
    for (const Ref<Animator>& l : lights)
        if (l) l->SetTrigger("on");
    if (gears) gears->SetTrigger("move");
    if (anim) anim->SetTrigger("interact");
}

}  // namespace glowwood
