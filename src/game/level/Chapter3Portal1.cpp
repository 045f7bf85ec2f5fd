/*
 * Fans one interaction out to the listed animators and then its own, skipping missing ones.
 */
#include "game/level/Chapter3Portal1.h"

namespace glowwood {

void Chapter3Portal1::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Chapter3Portal1::PressedButtonInteract() {
    for (const Ref<Animator>& a : othersAnim)
        if (a) a->SetTrigger("move");
    if (anim) anim->SetTrigger("interact");
}

}  // namespace glowwood
