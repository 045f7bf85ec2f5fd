#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The spider boss. It sleeps until the wake-up zone sends "wakeup", then
// fights by its health alone, looked at on every physics step:
//
//   health >= 71   slow phase: a countdown of physics steps spent in "Idle";
//                  at 0 a falling-object wait starts, two counted steps later
//                  "attackslow" fires and the countdown restarts
//   1 .. 70        weird phase: the health item shows, "attackstart" on every
//                  step, and every startTimerAttackWeird + 2 steps one of the
//                  side sweeps or the falling-object attack, at random
//   <= 0           dead: the first death effect, the hearts refilled to 5 and
//                  a removal one frame later (portal, second effect, sounds,
//                  achievement). Nothing latches it: every step until the
//                  removal does all of it again.
//
// The sword lowers `health` (PlayerAttack's "Spider" row). `Instance` and its
// health stay readable after the boss is gone; the page's portal and the boss
// music read the defeat there.
class Spider : public Behaviour {
public:
    Ref<GameObject> itemHealth;
    TemplateRef fxInAnimation;
    Ref<GameObject> fxPosition;
    std::vector<TemplateRef> fxBozDeath;
    int health = 0;
    std::vector<TemplateRef> falls;
    std::vector<Ref<GameObject>> positionfalls;
    std::vector<TemplateRef> falls2;
    std::vector<Ref<GameObject>> positionfalls2;
    TemplateRef bomb;
    float timeToBomb = 0;
    Ref<GameObject> bombPoint;
    Ref<Animator> atkRight;
    Ref<Animator> atkLeft;
    Ref<GameObject> portal;
    static inline Ref<Spider> Instance;
    Ref<Animator> anim;
    int timerAttackSlow = 0;
    int startTimerAttackSlow = 0;
    float fallingTime = 0;
    int timerAttackWeird = 0;
    int startTimerAttackWeird = 0;
    float fallingTimeWeird = 0;

    static void Describe(Schema<Spider>& s) {
        s.field("itemHealth", &Spider::itemHealth)
            .field("fxInAnimation", &Spider::fxInAnimation)
            .field("fxPosition", &Spider::fxPosition)
            .field("fxBozDeath", &Spider::fxBozDeath)
            .atLeast(2)
            .field("health", &Spider::health)
            .field("falls", &Spider::falls)
            .field("positionfalls", &Spider::positionfalls)
            .field("falls2", &Spider::falls2)
            .field("positionfalls2", &Spider::positionfalls2)
            .field("bomb", &Spider::bomb)
            .field("timeToBomb", &Spider::timeToBomb)
            .field("bombPoint", &Spider::bombPoint)
            .field("atkRight", &Spider::atkRight)
            .field("atkLeft", &Spider::atkLeft)
            .field("portal", &Spider::portal)
            .field("timerAttackSlow", &Spider::timerAttackSlow)
            .field("startTimerAttackSlow", &Spider::startTimerAttackSlow)
            .field("fallingTime", &Spider::fallingTime)
            .field("timerAttackWeird", &Spider::timerAttackWeird)
            .field("startTimerAttackWeird", &Spider::startTimerAttackWeird)
            .field("fallingTimeWeird", &Spider::fallingTimeWeird)
            .op("FxInAnimation", &Spider::FxInAnimation)
            .op("Attack3", &Spider::Attack3);
    }

    void OnCreate() override { Instance = Ref<Spider>(this); }
    void OnStart() override { anim = Ref<Animator>(GetComponent<Animator>()); }
    void OnPhysicsStep() override {
        Death();
        SlowAttack();
        WeirdAttack();
    }

    // Animation events: an effect at fxPosition, and the bomb attack (no
    // game logic calls it; the boss's animations may).
    void FxInAnimation();
    void Attack3();

private:
    void SlowAttack();
    void WeirdAttack();
    void Death();
    void AttackRight();
    void Attackleft();
    void Attack2();
    void Fall1();
    void Fall2();

    Sequence FallingObject();
    Sequence FallingObject2();
    Sequence Bomb();
    Sequence Unactivate();
};

}  // namespace glowwood
