#pragma once
#include <vector>

#include "game/enemies/Signal.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The last boss. Its health decides the stage:
//
//   >= 75   waits for PemicuTandaSeru::pertanda, then walks after the
//           character along x and swings ("attack1" true for one physics
//           step) every timerFixed1 seconds while the character stands in
//           the attack zone; leaving the zone restarts the countdown
//   1 .. 74 on its first step (latched by `stun`, also before the flag) it
//           teleports to pos2 and drops the health item; every timerFixed2
//           seconds, from that same step on, it teleports to pos1 ("attack2")
//           or pos2 ("attack4") at random
//   <= 0    dead: the first death effect on every frame until its removal one
//           frame later (second effect, sounds, `trans`, achievement)
//
// Every frame it turns to the character's side at half scale once that
// side's timer has run out, except mid-swing. While the character has no
// hearts left it neither attacks, walks, turns nor raises thorns; it can
// still die. The sword lowers its health through its own trigger area.
// `Instance` and its health stay readable after the boss is gone.
class LastBoz : public Behaviour {
public:
    Ref<GameObject> trans;
    TemplateRef fx;
    Ref<GameObject> player;
    float timerFollow = 0;
    std::vector<TemplateRef> fxBozDeath;
    TemplateRef healthDrop;
    Ref<GameObject> healthDropPos;
    int health = 0;
    static inline Ref<LastBoz> Instance;
    Ref<GameObject> pos1;
    Ref<GameObject> pos2;
    float timerDirction1 = 0;
    float timerFixedDirection1 = 0;
    float timerDirction2 = 0;
    float timerFixedDirection2 = 0;
    float timer1 = 0;
    float timerFixed1 = 0;
    float timer2 = 0;
    float timerFixed2 = 0;
    std::vector<TemplateRef> duri;
    std::vector<Ref<GameObject>> duripos;
    std::vector<TemplateRef> duri2;
    std::vector<Ref<GameObject>> duripos2;
    Ref<Animator> anim;
    Ref<Signal> signal;
    bool stun = true;

    static void Describe(Schema<LastBoz>& s) {
        s.field("trans", &LastBoz::trans)
            .field("fx", &LastBoz::fx)
            .field("player", &LastBoz::player)
            .field("timerFollow", &LastBoz::timerFollow)
            .field("fxBozDeath", &LastBoz::fxBozDeath)
            .atLeast(2)
            .field("healthDrop", &LastBoz::healthDrop)
            .field("healthDropPos", &LastBoz::healthDropPos)
            .field("health", &LastBoz::health)
            .field("pos1", &LastBoz::pos1)
            .field("pos2", &LastBoz::pos2)
            .field("timerFixedDirection1", &LastBoz::timerFixedDirection1)
            .field("timerFixedDirection2", &LastBoz::timerFixedDirection2)
            .field("timerFixed1", &LastBoz::timerFixed1)
            .field("timerFixed2", &LastBoz::timerFixed2)
            .field("duri", &LastBoz::duri)
            .field("duripos", &LastBoz::duripos)
            .field("duri2", &LastBoz::duri2)
            .field("duripos2", &LastBoz::duripos2)
            .op("RespawnDuri", &LastBoz::RespawnDuri)
            .op("RespawnDuri2", &LastBoz::RespawnDuri2);
    }

    void OnStart() override;
    void OnPhysicsStep() override {
        Attack();
        FollowPlayer();
    }
    void OnFrame() override {
        Direction();
        Death();
    }
    void OnTriggerEnter(Collider& other) override;

    // Animation events of the attacks: the two sets of thorns.
    void RespawnDuri();
    void RespawnDuri2();

private:
    void Attack();
    void FollowPlayer();
    void Direction();
    void Death();
    void Teleport(const Ref<GameObject>& to);

    Sequence Unactivate();
};

}  // namespace glowwood
