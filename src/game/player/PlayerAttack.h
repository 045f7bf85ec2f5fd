#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class Player;

// On the sword's hit area (tagged "Sword"), a trigger that the attack
// animations switch on. Whatever enters it gets the reaction of its tag:
// camera shake, a sound, hit effects, a recoil pushing the character away
// from what it struck and, for ordinary enemies, a knockback away from the
// character. Nothing happens at exactly the same x. Ordinary enemies count
// the same touch as a lost hit point themselves (EnemyHealth).
class PlayerAttack : public Behaviour {
public:
    // Elements 0 to 3 are the hit effects picked at random, element 4 the one
    // added on every hit of a living target.
    std::vector<TemplateRef> attackFX;
    Ref<GameObject> fxPosition;
    Ref<Player> player;

    static void Describe(Schema<PlayerAttack>& s) {
        s.field("attackFX", &PlayerAttack::attackFX)
            .atLeast(5)
            .field("fxPosition", &PlayerAttack::fxPosition);
    }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
