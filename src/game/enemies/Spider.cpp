/*
 * Runs the spider's fight from physics steps, calling Death, SlowAttack and WeirdAttack in that
 * order and letting `health` decide which one acts. The two attack countdowns are in steps, while
 * falling objects and the bomb wait in seconds inside sequences. Attacks set triggers on the
 * spider's own animator and, for the side sweeps, on a second one.
 */
#include "game/enemies/Spider.h"

#include "game/achievements/PlayGames.h"
#include "game/combat/CombatHelpers.h"
#include "game/enemies/BossSteps.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace glowwood {

void Spider::SlowAttack() {
    // This test and the one in WeirdAttack split at 70: health 71 runs only this method, health 70
    // only the other.
    if (health <= 70) return;
    // Only steps spent in "Idle" count: the countdown stands while an attack
    // plays.
    if (!anim || anim->GetCurrentStateName(0) != "Idle") return;
    int next;
    // With startTimerAttackSlow at 3, counted steps leave 2, 1, 0 and -1, and the fifth fires the
    // trigger and refills to 3. The falling-object wait starts on the step that leaves 0.
    if (timerAttackSlow >= 0) {
        next = timerAttackSlow - 1;
    } else {
        anim->SetTrigger("attackslow");
        next = startTimerAttackSlow;
    }
    timerAttackSlow = next;
    if (timerAttackSlow == 0) StartSequence(FallingObject());
}

void Spider::WeirdAttack() {
    if (health < 1 || health > 70) return;
    if (itemHealth) itemHealth->SetActive(true);
    if (anim) anim->SetTrigger("attackstart");
    // Counted on every step of the phase, whatever the animation does.
    if (timerAttackWeird >= 0) {
        // Starting from 2, three steps leave 1, 0 and -1 and return; the fourth finds -1 and
        // attacks, giving a period of 2 + 2 steps.
        --timerAttackWeird;
        return;
    }
    switch (Random::Range(1, 4)) {
        case 3:
            Attack2();
            break;
        case 2:
            Attackleft();
            break;
        default:
            AttackRight();
            break;
    }
    timerAttackWeird = startTimerAttackWeird;
}

void Spider::AttackRight() {
    if (health <= 0) return;
    if (atkRight) atkRight->SetTrigger("move");
    if (anim) anim->SetTrigger("attackright");
}

void Spider::Attackleft() {
    if (health <= 0) return;
    if (atkLeft) atkLeft->SetTrigger("move");
    if (anim) anim->SetTrigger("attackleft");
}

void Spider::Attack2() {
    if (health <= 0) return;
    if (anim) anim->SetTrigger("attack2");
    StartSequence(FallingObject2());
}

void Spider::Attack3() {
    // Needs its own health test because an animation event can call it outside the phase checks.
    if (health <= 0) return;
    if (anim) anim->SetTrigger("attack3");
    StartSequence(Bomb());
}

void Spider::Fall1() {
    // Tested again because the call comes after a wait, during which the health may have run out.
    // Fall2 does the same.
    if (health <= 0) return;
    SpawnSet(world(), falls, positionfalls);
}

void Spider::Fall2() {
    if (health <= 0) return;
    SpawnSet(world(), falls2, positionfalls2);
}

void Spider::FxInAnimation() {
    if (fxPosition) SpawnAt(world(), fxInAnimation, fxPosition->transform().position());
}

Sequence Spider::FallingObject() {
    co_await Wait(fallingTime);
    if (Random::Range(1, 3) == 1)
        Fall1();
    else
        Fall2();
}

Sequence Spider::FallingObject2() {
    co_await Wait(fallingTimeWeird);
    if (Random::Range(1, 3) == 1)
        Fall1();
    else
        Fall2();
}

Sequence Spider::Bomb() {
    co_await Wait(timeToBomb);
    if (bombPoint) SpawnAt(world(), bomb, bombPoint->transform().position());
}

void Spider::Death() {
    // On a step that gets past this test, the two attack methods called next return at their own
    // health tests.
    if (health > 0) return;
    SpawnEntry(world(), fxBozDeath, 0, transform().position());
    if (auto* hearts = world().FindFirst<PlayerHealth>()) hearts->health = 5;
    StartSequence(Unactivate());
}

Sequence Spider::Unactivate() {
    co_await Wait(0);
    if (portal) portal->SetActive(true);
    SpawnEntry(world(), fxBozDeath, 1, transform().position());
    PlaySfx("enemygone", 1);
    PlaySfx("blood", 1);
    if (PlayGames* games = FirstPlayGames(world())) games->UnlockAchievementSkilled();
    Log::Note("Unlocked Achievement Skilled");
    world().Destroy(gameObject());
}

}  // namespace glowwood
