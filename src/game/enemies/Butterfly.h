#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The butterfly boss. After a start delay of `x` seconds it runs a cycle of
// `timerMoveFixed` seconds on every physics step: while the countdown is 10
// or more it flies to the attack position with one of "attack1", "attack2",
// "attack3" freshly chosen (the other two reset); in its last 2 seconds it
// flies back to the idle position; at 0 or below it reloads (and is not
// counted down in that step). Its attack animations drop the four bomb sets
// through Bomb1, Bomb2, BombFall and BombUp. At health 0 or below it dies as
// the other bosses do (no latch, removal one frame later, achievement).
// `Instance` and its health stay readable after the boss is gone; the page's
// completion and the boss music read the defeat there.
class Butterfly : public Behaviour {
public:
    std::vector<TemplateRef> fxBozDeath;
    int health = 0;
    std::vector<TemplateRef> bombs1;
    std::vector<Ref<GameObject>> bombPositions1;
    std::vector<TemplateRef> bombs2;
    std::vector<Ref<GameObject>> bombPositions2;
    std::vector<TemplateRef> bom1;
    std::vector<Ref<GameObject>> bompos1;
    std::vector<TemplateRef> bom2;
    std::vector<Ref<GameObject>> bompos2;
    float goToPositionSpeed = 0;
    float timerMove = 0;
    float timerMoveFixed = 0;
    float x = 0;
    Ref<GameObject> attackTransform;
    Ref<GameObject> idleTransform;
    Ref<Animator> anim;
    static inline Ref<Butterfly> Instance;

    static void Describe(Schema<Butterfly>& s) {
        s.field("fxBozDeath", &Butterfly::fxBozDeath)
            .atLeast(2)
            .field("health", &Butterfly::health)
            .field("bombs1", &Butterfly::bombs1)
            .field("bombPositions1", &Butterfly::bombPositions1)
            .field("bombs2", &Butterfly::bombs2)
            .field("bombPositions2", &Butterfly::bombPositions2)
            .field("bom1", &Butterfly::bom1)
            .field("bompos1", &Butterfly::bompos1)
            .field("bom2", &Butterfly::bom2)
            .field("bompos2", &Butterfly::bompos2)
            .field("goToPositionSpeed", &Butterfly::goToPositionSpeed)
            .field("timerMove", &Butterfly::timerMove)
            .field("timerMoveFixed", &Butterfly::timerMoveFixed)
            .field("x", &Butterfly::x)
            .field("attackTransform", &Butterfly::attackTransform)
            .field("idleTransform", &Butterfly::idleTransform)
            .op("Bomb1", &Butterfly::Bomb1)
            .op("Bomb2", &Butterfly::Bomb2)
            .op("BombFall", &Butterfly::BombFall)
            .op("BombUp", &Butterfly::BombUp);
    }

    void OnCreate() override { Instance = Ref<Butterfly>(this); }
    void OnStart() override { anim = Ref<Animator>(GetComponent<Animator>()); }
    void OnPhysicsStep() override;

    // Animation events: the four bomb sets.
    void Bomb1();
    void Bomb2();
    void BombFall() { RespawnBomb1(); }
    void BombUp() { RespawnBomb2(); }

private:
    void SwitchPosition();
    void AttackPos();
    void IdlePos();
    void FlyTo(const Ref<GameObject>& target);
    void Death();
    void RespawnBomb1();
    void RespawnBomb2();

    Sequence Unactivate();
};

}  // namespace glowwood
