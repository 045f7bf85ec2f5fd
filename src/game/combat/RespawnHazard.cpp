#include "game/combat/RespawnHazard.h"

#include "game/combat/CombatHelpers.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

int RespawnHazard::Hearts() {
    return PlayerHealth::Instance ? PlayerHealth::Instance->health : 1;
}

int RespawnHazard::TakeHearts(int health, bool oneHeartAtATime) {
    if (!oneHeartAtATime) return health - 10;
    // Spikes step 5 -> 4 -> ... -> 0 and leave any other value as it is.
    return health >= 1 && health <= 5 ? health - 1 : health;
}

void RespawnHazard::OnCollisionBegin(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    GameObject& touching = other.gameObject();
    Ref<GameObject> character = player ? player : Ref<GameObject>(touching);

    CameraShake::Shake();
    if (rules_.hitSounds) {
        PlaySfx("hitspikes", 1);
        PlaySfx("blood", 0.35f);
    }
    // The assist mode's no-damage keeps the hearts: the character only goes
    // back to the respawn point.
    if (PlayerHealth::Instance && !options::NoDamage())
        PlayerHealth::Instance->health =
            TakeHearts(PlayerHealth::Instance->health, rules_.oneHeartAtATime);
    for (GameObject* box : world().FindAllWithTag("Box"))
        if (RigidBody* body = box->GetComponent<RigidBody>()) {
            body->SetMass(kBoxWeight);
            body->SetGravityScale(kBoxWeight);
        }
    // Off any carrier first, so that nothing carries the hidden character.
    character->SetParent(nullptr, true);
    SpawnAt(world(), deathFx, touching.transform().position());

    if (Hearts() != 0) {
        character->SetActive(false);
    } else if (rules_.deathStateAtZero) {
        EnterDeathState(*character);
    } else {
        glm::vec3 p = touching.transform().position();
        touching.transform().SetPosition({p.x, kFarBelow, p.z});
    }

    Behaviour& runner = PlayerHealth::Instance ? static_cast<Behaviour&>(*PlayerHealth::Instance)
                                               : static_cast<Behaviour&>(*this);
    runner.StartSequence(Respawn(timeToRespawn, rules_.respawnSound, character, respawnPosition));
    runner.StartSequence(Appear(&world(), timeToRespawn, liveFx, character, respawnPosition));
}

Sequence RespawnHazard::Respawn(float wait, bool sound, Ref<GameObject> character,
                                Ref<GameObject> respawnPosition) {
    co_await Wait(wait);
    if (Hearts() == 0 || !character) co_return;
    character->SetActive(true);
    if (sound) PlaySfx("respawn2", 1);
    if (respawnPosition)
        character->transform().SetPosition(respawnPosition->transform().position());
}

Sequence RespawnHazard::Appear(World* world, float wait, TemplateRef liveFx,
                               Ref<GameObject> character, Ref<GameObject> respawnPosition) {
    co_await Wait(wait);
    if (Hearts() == 0 || !character) co_return;
    glm::vec3 at = respawnPosition ? respawnPosition->transform().position()
                                   : character->transform().position();
    SpawnAt(*world, liveFx, at);
    CameraShake::Shake();
    if (Player::instance) {
        Player::instance->pushBtn = false;
        Player::instance->startStand = false;
    }
}

}  // namespace glowwood
