/*
 * Drives the animator's "visible" bool from trigger events; the latest matching enter or leave
 * decides, with no count kept of colliders inside.
 */
#include "game/level/HIdden.h"

#include "platform/physics/Collider.h"

namespace glowwood {

void HIdden::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
}

void HIdden::OnTriggerEnter(Collider& other) {
    // An object without an Animator ignores the event.
    if (other.gameObject().tag == triggeredSomethingAndShowsUp && anim)
        anim->SetBool("visible", true);
}

void HIdden::OnTriggerLeave(Collider& other) {
    if (other.gameObject().tag == triggeredSomethingAndShowsUp && anim)
        anim->SetBool("visible", false);
}

}  // namespace glowwood
