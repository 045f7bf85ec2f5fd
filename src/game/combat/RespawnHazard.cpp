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

namespace {
// Runs the ways back. It sits on an object of its own that nothing shows or
// hides, made when first needed in a scene and ended with it: the hazard may
// be removed meanwhile (a spawned spike taken by a remover), and the hearts'
// canvas is hidden with the controls at a page's end, and a hidden object's
// sequences stand still.
class RespawnRunner : public Behaviour {
public:
    static Behaviour& In(World& world) {
        static Ref<RespawnRunner> current;
        if (!current || &current->world() != &world)
            current =
                Ref<RespawnRunner>(&world.CreateObject("Respawns").AddComponent<RespawnRunner>());
        return *current;
    }
};
}  // namespace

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
    // back to the respawn point. So does a moment of grace (a bomb knocked it
    // here) for a hazard that takes one heart; one that kills still kills.
    const bool costs = rules_.oneHeartAtATime ? PlayerHealth::HitCosts() : !options::NoDamage();
    if (PlayerHealth::Instance && costs)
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

    Behaviour& runner = RespawnRunner::In(world());
    runner.StartSequence(Respawn(timeToRespawn, rules_.respawnSound, character, respawnPosition));
    runner.StartSequence(Appear(&world(), timeToRespawn, liveFx, character, respawnPosition));
}

glm::vec3 RespawnHazard::ComeBackAt(const Ref<GameObject>& character,
                                    const Ref<GameObject>& respawnPosition) {
    if (respawnPosition) return respawnPosition->transform().position();
    // None set (a spawned copy): the character's last safe ground, never the
    // hazard it fell on.
    if (const Player* p = character->GetComponent<Player>()) return p->safeGround;
    return character->transform().position();
}

Sequence RespawnHazard::Respawn(float wait, bool sound, Ref<GameObject> character,
                                Ref<GameObject> respawnPosition) {
    co_await Wait(wait);
    if (Hearts() == 0 || !character) co_return;
    character->SetActive(true);
    if (sound) PlaySfx("respawn2", 1);
    character->transform().SetPosition(ComeBackAt(character, respawnPosition));
}

Sequence RespawnHazard::Appear(World* world, float wait, TemplateRef liveFx,
                               Ref<GameObject> character, Ref<GameObject> respawnPosition) {
    co_await Wait(wait);
    if (Hearts() == 0 || !character) co_return;
    SpawnAt(*world, liveFx, ComeBackAt(character, respawnPosition));
    CameraShake::Shake();
    if (Player::instance) {
        Player::instance->pushBtn = false;
        Player::instance->startStand = false;
    }
}

}  // namespace glowwood
