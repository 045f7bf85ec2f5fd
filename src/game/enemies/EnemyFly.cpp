/*
 * Counts down in seconds to raise the animator's "attack" bool, and spawns the bombs when the
 * animation asks.
 */
#include "game/enemies/EnemyFly.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glowwood {

void EnemyFly::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
    waktu = waktuFixed;
}

void EnemyFly::Attakcing() {
    if (waktu > 0) {
        waktu -= Time::delta;
        if (anim) anim->SetBool("attack", false);
    } else {
        // The bool rises on the frame that finds the timer spent; the refill sends the next frame
        // into the other branch, which lowers it.
        if (anim) anim->SetBool("attack", true);
        waktu = waktuFixed;
    }
}

void EnemyFly::Bombs() {
    for (size_t i = 0; i < bombs.size(); ++i) {
        // A bomb whose drop point the scene left out is not dropped.
        if (i >= bombPositions.size() || !bombPositions[i]) continue;
        SpawnAt(world(), bombs[i], bombPositions[i]->transform().position());
    }
}

}  // namespace glowwood
