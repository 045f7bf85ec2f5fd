/*
 * Runs the last boss on two clocks: physics steps handle attacks and pursuit, frames handle facing
 * and death. The methods work through shared state: `health` selects what may run, and the
 * animator's "attack1" bool, written by Attack, holds Direction still. In the first stage the flag
 * from PemicuTandaSeru and the zone's Signal gate the swings, while the thorns come in through
 * animation events.
 */
#include "game/enemies/LastBoz.h"

#include "game/achievements/PlayGames.h"
#include "game/combat/CombatHelpers.h"
#include "game/enemies/BossSteps.h"
#include "game/enemies/PemicuTandaSeru.h"
#include "game/player/Pause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void LastBoz::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
    signal = Ref<Signal>(world().FindFirst<Signal>());
    stun = true;
    // The timers start full, so the first swing, the first turn and the first random teleport each
    // wait out a countdown.
    timerDirction1 = timerFixedDirection1;
    timerDirction2 = timerFixedDirection2;
    timer2 = timerFixed2;
    timer1 = timerFixed1;
    Instance = Ref<LastBoz>(this);
}

void LastBoz::Teleport(const Ref<GameObject>& to) {
    // The move comes first, so the effect appears at the destination. Without a target the boss
    // stays where it is, and the sound and effect still play.
    if (to) transform().SetPosition(to->transform().position());
    PlaySfx("respawn2", 1);
    SpawnAt(world(), fx, transform().position());
}

void LastBoz::Attack() {
    if (health <= 0 || PlayerDown()) return;
    if (health < 75) {
        if (stun) {
            // The second phase's entry, once, then on to the countdown in
            // the same step.
            if (pos2) transform().SetPosition(pos2->transform().position());
            PlaySfx("respawn2", 1);
            SpawnAt(world(), fx, transform().position());
            if (healthDropPos) SpawnAt(world(), healthDrop, healthDropPos->transform().position());
            stun = false;
        }
        // timer2 runs only in this stage and the entry above does not refill it, so it still holds
        // the full value from OnStart. With timerFixed2 at 1 and steps of 0.02 s, about 50 steps
        // return here before a teleport.
        if (timer2 > 0) {
            timer2 -= Time::fixedDelta;
            return;
        }
        if (Random::Range(0, 2) == 1) {
            Teleport(pos2);
            if (anim) anim->SetTrigger("attack4");
        } else {
            Teleport(pos1);
            if (anim) anim->SetTrigger("attack2");
        }
        timer2 = timerFixed2;
        return;
    }
    if (!PemicuTandaSeru::pertanda) return;
    if (signal && signal->attack) {
        if (timer1 > 0) {
            timer1 -= Time::fixedDelta;
            if (anim) anim->SetBool("attack1", false);
        } else {
            if (anim) anim->SetBool("attack1", true);
            timer1 = timerFixed1;
        }
    } else {
        timer1 = timerFixed1;
        if (anim) anim->SetBool("attack1", false);
    }
}

void LastBoz::FollowPlayer() {
    if (Pause::pause || health <= 0 || PlayerDown() || !PemicuTandaSeru::pertanda || health < 75 ||
        !player)
        return;
    glm::vec3 at = transform().position();
    // Only x is taken from the character; keeping the boss's own y and z means a jump does not
    // lift it. With timerFollow at 3 and a step of 0.02 s, the step length is 0.06 units.
    glm::vec3 to{player->transform().position().x, at.y, at.z};
    transform().SetPosition(MoveTowards(at, to, timerFollow * Time::fixedDelta));
}

void LastBoz::Direction() {
    if (health <= 0 || PlayerDown() || !player) return;
    if (anim && anim->GetBool("attack1")) return;  // never mid-swing
    // Each side has its own timer, which runs only while the character is on that side and keeps
    // its value when the character crosses over. With 0.3 s left here, a detour to the other side
    // still leaves 0.3 s on return. Equal x counts as this side.
    if (player->transform().position().x <= transform().position().x) {
        if (timerDirction1 <= 0) {
            transform().SetLocalScale({0.5f, 0.5f, 1});
            timerDirction1 = timerFixedDirection1;
        } else {
            timerDirction1 -= Time::delta;
        }
    } else {
        if (timerDirction2 <= 0) {
            transform().SetLocalScale({-0.5f, 0.5f, 1});
            timerDirction2 = timerFixedDirection2;
        } else {
            timerDirction2 -= Time::delta;
        }
    }
}

void LastBoz::RespawnDuri() {
    // Health is tested here too, because this is called by animation events and not through
    // Attack.
    if (health <= 0 || PlayerDown()) return;
    SpawnSet(world(), duri, duripos);
}

void LastBoz::RespawnDuri2() {
    if (health <= 0 || PlayerDown()) return;
    SpawnSet(world(), duri2, duripos2);
}

void LastBoz::OnTriggerEnter(Collider& other) {
    // Counts one point for each entry of the sword, not for the time it stays inside.
    if (other.gameObject().tag == "Sword") health -= 1;
}

void LastBoz::Death() {
    if (health > 0) return;
    SpawnEntry(world(), fxBozDeath, 0, transform().position());
    StartSequence(Unactivate());
}

Sequence LastBoz::Unactivate() {
    co_await Wait(0);
    SpawnEntry(world(), fxBozDeath, 1, transform().position());
    PlaySfx("enemygone", 1);
    PlaySfx("blood", 1);
    if (trans) trans->SetActive(true);
    if (PlayGames* games = FirstPlayGames(world())) games->UnlockAchievementExpert();
    Log::Note("Unlocked Achievement Expert");
    // Destroy stays last because the steps above still use the boss's position and world.
    world().Destroy(gameObject());
}

}  // namespace glowwood
