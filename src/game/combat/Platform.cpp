/*
 * Turns the character's touch into the animator's "hide" flag; without an animator it does
 * nothing.
 */
#include "game/combat/Platform.h"

#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Platform::Hide(bool on) {
    if (anim) anim->SetBool("hide", on);
}

void Platform::OnFrame() {
    // As long as a Player is found the flag is left alone, so the collision handlers decide it.
    if (!world().FindFirst<Player>()) Hide(false);
}

void Platform::OnCollisionBegin(Collider& other) {
    if (other.gameObject().tag == "Player") Hide(true);
}

void Platform::OnCollisionEnd(Collider& other) {
    if (other.gameObject().tag == "Player") Hide(false);
}

}  // namespace glowwood
