/*
 * Copies the signs' state into the animator each frame, while collisions decide whether the
 * character is parented to the elevator.
 */
#include "game/level/Chapter1Page3Elevator.h"

#include "game/audio/GameplaySFX.h"
#include "game/level/PuzzleColors.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Chapter1Page3Elevator::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Chapter1Page3Elevator::OnFrame() {
    // Written every frame, true or false, so "move" drops as soon as either sign stops being pure
    // green.
    if (anim) anim->SetBool("move", FirstAllPureGreen(signs, 2));
}

void Chapter1Page3Elevator::OnCollisionBegin(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    // As a child, the character is carried along by the elevator's own movement.
    other.gameObject().SetParent(&gameObject());
}

void Chapter1Page3Elevator::OnCollisionEnd(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    other.gameObject().SetParent(nullptr);
}

void Chapter1Page3Elevator::PlaySFX() {
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("elevator", 1);
}

}  // namespace glowwood
