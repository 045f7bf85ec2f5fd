/*
 * Runs a hit in a fixed order: hearts, effects and sounds, death state, knockback, own removal.
 * Subclasses steer it by the two constructor flags, and removed_ stops any further hit once Remove
 * has run.
 */
#include "game/combat/ContactDamage.h"

#include "game/combat/CombatHelpers.h"
#include "game/player/CameraShake.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

void ContactDamage::OnCollisionBegin(Collider& other) {
    if (other.gameObject().tag != "Player" || removed_) return;
    GameObject& touching = other.gameObject();
    GameObject& character = CharacterObject(world(), touching);

    // Without a PlayerHealth this stays 1, so the hit never leads to the death state.
    int hearts = 1;
    // The assist mode's no-damage and a moment of grace keep the hearts; the
    // hit still knocks back.
    if (PlayerHealth::Instance) {
        PlayerHealth& h = *PlayerHealth::Instance;
        // The cost is settled before grace starts, so a bomb's own hit can still take a heart: 3
        // becomes 2.
        hearts = PlayerHealth::HitCosts() ? (h.health -= 1) : h.health;
        // Grace already running is not started again, so a second bomb does not prolong it.
        if (startsGrace_ && !h.InGrace()) h.StartGrace();
    }
    SpawnAt(world(), fx, touching.transform().position());
    CameraShake::Shake();
    PlayOneOf({"takedamage1", "takedamage2"}, 1);
    PlaySfx("blood1", 1);
    if (hearts == 0) EnterDeathState(character);

    // The knockback comes also with the hit that kills.
    int side = Away(transform().position().x, touching.transform().position().x);
    RigidBody* body = character.GetComponent<RigidBody>();
    if (side != 0 && body) {
        // Clearing the velocity first keeps the character's earlier speed out of the push. With
        // side -1 and knockBackX 200 the force along x is -200; knockBackY keeps its sign on both
        // sides.
        body->SetVelocity({0, 0});
        body->AddForce({static_cast<float>(side * knockBackX), static_cast<float>(knockBackY)});
    }

    if (destroyedByHit_) Remove();
}

void ContactDamage::Remove() {
    // The flag takes effect at once, even if the object lives on until the frame ends.
    removed_ = true;
    world().Destroy(gameObject());
}

}  // namespace glowwood
