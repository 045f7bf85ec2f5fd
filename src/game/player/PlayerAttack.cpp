#include "game/player/PlayerAttack.h"

#include <array>
#include <string_view>

#include "game/combat/CombatHelpers.h"
#include "game/enemies/Butterfly.h"
#include "game/enemies/Spider.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace glowwood {

namespace {

// One row of the sword's reactions, run in this order: shakes, sound, hit
// effects, forces.
struct Strike {
    std::string_view tag;
    int shakes;
    std::array<const char*, 3> sounds;  // one of the first soundCount, at random
    int soundCount;
    float volume;
    int fxChoices;      // one of attackFX[0 .. fxChoices - 1]
    bool fxAtTarget;    // at the struck object, else at fxPosition
    bool livingTarget;  // attackFX[4] as well
    float recoil;       // on the character, away from what it struck
    float knockBack;    // on the struck object, away from the character
    // A boss's own part, between the sound and the hit effects: it blinks
    // out and loses a hit point.
    void (*bossHit)(GameObject& struck) = nullptr;
};

// The spider and the butterfly blink out (transparent black) while the blade
// overlaps them, and the boss of the scene loses one hit point, unchecked.
void Blink(GameObject& struck, Color c) {
    if (Sprite* sprite = struck.GetComponent<Sprite>()) sprite->color = c;
}

void SpiderHit(GameObject& struck) {
    Blink(struck, Color{0, 0, 0, 0});
    if (!Spider::Instance.empty()) Spider::Instance->health -= 1;
}

void ButterflyHit(GameObject& struck) {
    Blink(struck, Color{0, 0, 0, 0});
    if (!Butterfly::Instance.empty()) Butterfly::Instance->health -= 1;
}

// In the order the tags are tested. The last boss's own trigger area counts
// its lost hit points (LastBoz); its row here only shakes, sounds and pushes.
const std::array<Strike, 8> kStrikes = {{
    {"Box", 1, {"boxhit1", "boxhit2"}, 2, 1.0f, 3, true, false, 2000, 0},
    {"Tower", 1, {"boxhit1", "boxhit2"}, 2, 1.0f, 3, false, false, 4000, 0},
    {"SpikeCanAttack", 1, {"gearhit1"}, 1, 0.7f, 4, false, false, 4000, 0},
    {"Enemy", 1, {"blood1", "blood2", "blood3"}, 3, 0.7f, 4, false, true, 1000, 2500},
    {"Spider", 1, {"blood1", "blood2", "blood3"}, 3, 0.7f, 4, true, true, 1000, 0, SpiderHit},
    {"LastBoz", 1, {"blood1", "blood2", "blood3"}, 3, 0.7f, 4, true, true, 2000, 0},
    {"BozWeapon", 2, {"gearhit1"}, 1, 0.7f, 4, false, false, 5000, 0},
    {"kupu", 1, {"blood1", "blood2", "blood3"}, 3, 0.7f, 4, true, true, 1000, 0, ButterflyHit},
}};

constexpr size_t kLivingFx = 4;

}  // namespace

void PlayerAttack::OnCreate() {
    player = Ref<Player>(world().FindFirst<Player>());
}

void PlayerAttack::OnTriggerEnter(Collider& other) {
    GameObject& struck = other.gameObject();
    for (const Strike& row : kStrikes) {
        if (struck.tag != row.tag) continue;
        for (int i = 0; i < row.shakes; ++i) CameraShake::Shake();
        PlaySfx(row.sounds[static_cast<size_t>(Random::Range(0, row.soundCount))], row.volume);
        if (row.bossHit) row.bossHit(struck);

        glm::vec3 at = transform().position();
        if (row.fxAtTarget)
            at = struck.transform().position();
        else if (fxPosition)
            at = fxPosition->transform().position();
        size_t pick = static_cast<size_t>(Random::Range(0, row.fxChoices));
        if (pick < attackFX.size()) SpawnAt(world(), attackFX[pick], at);
        if (row.livingTarget && kLivingFx < attackFX.size())
            SpawnAt(world(), attackFX[kLivingFx], at);

        if (!player) player = Ref<Player>(world().FindFirst<Player>());
        if (!player) continue;
        int side = Away(player->transform().position().x, struck.transform().position().x);
        if (side == 0) continue;
        if (RigidBody* body = player->gameObject().GetComponent<RigidBody>())
            body->AddForce({-side * row.recoil, 0});
        if (row.knockBack != 0)
            if (RigidBody* target = other.attachedRigidbody())
                target->AddForce({side * row.knockBack, 0});
    }
}

void PlayerAttack::OnTriggerLeave(Collider& other) {
    // The spider and the butterfly get their colour back when the blade
    // leaves them: opaque white, each component given as 255 (drawn at full
    // intensity).
    GameObject& struck = other.gameObject();
    if (struck.tag == "Spider" || struck.tag == "kupu") Blink(struck, Color{255, 255, 255, 255});
}

}  // namespace glowwood
