/*
 * When a collider tagged "Player" enters, sets the player's two speeds to 0 and then switches the
 * linked objects. Each link is tested first, so an empty one is skipped.
 */
#include "game/progress/EndGame.h"

#include "game/player/Player.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void EndGame::OnTriggerEnter(Collider& other) {
    if (other.tag() != "Player") return;
    if (Player::instance) {
        Player::instance->SetSpeed(0);
        Player::instance->SetJumpSpeed(0);
    }
    if (credits) credits->SetActive(true);
    if (BGM) BGM->SetActive(true);
    for (const Ref<GameObject>& c : controllers)
        if (c) c->SetActive(false);
}

}  // namespace glowwood
