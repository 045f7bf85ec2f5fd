/*
 * Turns the player's trigger contacts into single hits. Colliders that enter are kept in a list,
 * and a contact does harm only if no other collider of the same object is already there. Leaving
 * takes a collider out again, which is what makes the next hit possible.
 */
#include "game/enemies/BozWeapon.h"

#include <algorithm>

#include "game/combat/CombatHelpers.h"
#include "game/player/CameraShake.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

void BozWeapon::OnTriggerEnter(Collider& other) {
    GameObject& touching = other.gameObject();
    if (touching.tag != "Player") return;
    // Entries that are gone or out of physics are dropped first; they would otherwise count as
    // still inside and suppress the next hit.
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->inPhysics(); });
    // When the body enters an empty list this is false and the hit lands; when the push area
    // follows, the body is found and nothing more happens.
    const bool alreadyHit = std::any_of(inside_.begin(), inside_.end(), [&](const Ref<Collider>& c) {
        return c.get() != &other && &c->gameObject() == &touching;
    });
    // Recorded before the early return, so a collider that did not hit still keeps the object
    // counted as inside until it leaves.
    if (std::none_of(inside_.begin(), inside_.end(),
                     [&](const Ref<Collider>& c) { return c.get() == &other; }))
        inside_.push_back(Ref<Collider>(other));
    if (alreadyHit) return;
    CameraShake::Shake();
    if (player) SpawnAt(world(), fxPlayerHit, player->transform().position());
    Ref<PlayerHealth> hearts = PlayerHealth::Instance;
    if (hearts && !options::NoDamage()) hearts->health -= 1;  // no-damage keeps them
    PlayOneOf({"takedamage1", "takedamage2"}, 1);
    PlaySfx("blood1", 1);
    // Only the hit that takes the last heart: from 0 to -1 the character is
    // already out of play.
    if (hearts && hearts->health == 0) touching.SetActive(false);
    if (!bos) return;
    // The side multiplies the force along x: 1 gives 3000, -1 gives -3000, and 0 means no push.
    int side = Away(bos->transform().position().x, touching.transform().position().x);
    if (side == 0) return;
    if (RigidBody* body = other.attachedRigidbody()) body->AddForce({side * 3000.0f, 0});
}

void BozWeapon::OnTriggerLeave(Collider& other) {
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
}

}  // namespace glowwood
