#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On the character: once the sword has been collected (stored "sword" is
// "true") it shows the attack button and gives the sword layer (layer 1 of
// the character's animator) its full weight, for the rest of the scene.
class PlayerSword : public Behaviour {
public:
    static constexpr int kSwordLayer = 1;

    Ref<GameObject> btnAttack;
    Ref<Animator> anim;

    static void Describe(Schema<PlayerSword>& s) { s.field("btnAttack", &PlayerSword::btnAttack); }

    void OnCreate() override { anim = Ref<Animator>(GetComponent<Animator>()); }
    void OnFrame() override;
};

}  // namespace glowwood
