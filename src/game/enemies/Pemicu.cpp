/*
 * Turns the entry of a collider tagged "Player" into an animator trigger, skipping empty list
 * entries.
 */
#include "game/enemies/Pemicu.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Pemicu::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    for (const Ref<Animator>& a : anim)
        if (a) a->SetTrigger("move");
}

}  // namespace glowwood
