/*
 * Drives the boss from the physics step: death is checked first, then the start delay, then one
 * step of the attack cycle. The countdown timerMove decides what a step does. Attacks are only
 * animator triggers here; the bombs come from animation events calling the bomb methods. Movement,
 * bombs and the cycle all stop once health is 0 or below.
 */
#include "game/enemies/Butterfly.h"

#include "game/achievements/PlayGames.h"
#include "game/combat/CombatHelpers.h"
#include "game/enemies/BossSteps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace glowwood {

void Butterfly::OnPhysicsStep() {
    Death();
    if (health == 0) return;
    x -= Time::fixedDelta;
    if (x > 0) return;  // the start delay still runs
    SwitchPosition();
    // Keeps x from sinking ever lower; the next step takes it just below zero, so the delay test
    // keeps passing.
    x = 0;
}

void Butterfly::SwitchPosition() {
    if (health <= 0) return;
    // The whole step works from this one value. With timerMoveFixed at 12, steps from 12 down to
    // 10 attack, those between 10 and 2 only count down, and those from 2 to just above 0 fly to
    // idle.
    float t = timerMove;
    if (t >= 10) {
        AttackPos();
        // One trigger set, the other two reset: never two at once.
        static const char* const kAttacks[] = {"attack1", "attack2", "attack3"};
        // Drawn again on each step of the attack phase, so a later pick replaces an earlier one.
        int pick = Random::Range(1, 4);
        if (anim)
            for (int i = 1; i <= 3; ++i) {
                if (i == pick)
                    anim->SetTrigger(kAttacks[i - 1]);
                else
                    anim->ResetTrigger(kAttacks[i - 1]);
            }
    }
    if (t > 0 && t <= 2) IdlePos();
    // A step that reloads neither moves the boss nor picks an attack, since neither range above
    // includes 0 or less.
    if (t <= 0)
        timerMove = timerMoveFixed;
    else
        timerMove = t - Time::fixedDelta;
}

void Butterfly::FlyTo(const Ref<GameObject>& target) {
    if (health <= 0 || !target) return;
    transform().SetPosition(MoveTowards(transform().position(), target->transform().position(),
                                        goToPositionSpeed * Time::fixedDelta));
}

void Butterfly::AttackPos() {
    FlyTo(attackTransform);
}

void Butterfly::IdlePos() {
    FlyTo(idleTransform);
}

void Butterfly::Bomb1() {
    if (health <= 0) return;
    SpawnSet(world(), bombs1, bombPositions1);
}

void Butterfly::Bomb2() {
    if (health <= 0) return;
    SpawnSet(world(), bombs2, bombPositions2);
}

void Butterfly::RespawnBomb1() {
    if (health <= 0) return;
    SpawnSet(world(), bom1, bompos1);
}

void Butterfly::RespawnBomb2() {
    if (health <= 0) return;
    SpawnSet(world(), bom2, bompos2);
}

// Spawns the first effect at once and leaves the second, the sounds and the removal to the
// sequence.
void Butterfly::Death() {
    if (health > 0) return;
    SpawnEntry(world(), fxBozDeath, 0, transform().position());
    StartSequence(Unactivate());
}

// Ends with Destroy because the steps before it still use this object's world and position.
Sequence Butterfly::Unactivate() {
    co_await Wait(0);
    SpawnEntry(world(), fxBozDeath, 1, transform().position());
    PlaySfx("enemygone", 1);
    PlaySfx("blood", 1);
    // Without a PlayGames in the scene only the unlock is skipped; the removal still goes ahead.
    if (PlayGames* games = FirstPlayGames(world())) games->UnlockAchievementProficient();
    Log::Note("Unlocked Achievement Proficient");
    world().Destroy(gameObject());
}

}  // namespace glowwood
