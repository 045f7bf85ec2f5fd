#include "game/player/PlayerAttack.h"

#include <array>
#include <string_view>

#include "game/combat/CombatHelpers.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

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
};

// In the order the tags are tested. The bosses' rows go where they are marked:
// they react to the sword in their own way (Spider.cpp, LastBoz.cpp,
// Butterfly.cpp) with the same sounds, attackFX elements and recoil rule.
const std::array<Strike, 5> kStrikes = {{
    {"Box", 1, {"boxhit1", "boxhit2"}, 2, 1.0f, 3, true, false, 2000, 0},
    {"Tower", 1, {"boxhit1", "boxhit2"}, 2, 1.0f, 3, false, false, 4000, 0},
    {"SpikeCanAttack", 1, {"gearhit1"}, 1, 0.7f, 4, false, false, 4000, 0},
    {"Enemy", 1, {"blood1", "blood2", "blood3"}, 3, 0.7f, 4, false, true, 1000, 2500},
    // "Spider" and "LastBoz": the bosses' rows.
    {"BozWeapon", 2, {"gearhit1"}, 1, 0.7f, 4, false, false, 5000, 0},
    // "kupu": the butterfly's row.
}};

constexpr size_t kLivingFx = 4;

}  // namespace

void PlayerAttack::OnCreate() { player = Ref<Player>(world().FindFirst<Player>()); }

void PlayerAttack::OnTriggerEnter(Collider& other) {
    GameObject& struck = other.gameObject();
    for (const Strike& row : kStrikes) {
        if (struck.tag != row.tag) continue;
        for (int i = 0; i < row.shakes; ++i) CameraShake::Shake();
        PlaySfx(row.sounds[static_cast<size_t>(Random::Range(0, row.soundCount))], row.volume);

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
    // Only the spider ("Spider") and the butterfly ("kupu") react when the
    // blade leaves them: they get their colour back. Their rows come with them.
}

}  // namespace glowwood
