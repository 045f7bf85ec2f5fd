/*
 * Answers a collider tagged "Player" with two timed sequences that run side by side, and has the
 * level music fade.
 */
#include "game/enemies/HandleSpiderWakeUp.h"

#include "game/audio/BGMGameplay.h"
#include "game/enemies/Spider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void HandleSpiderWakeUp::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    StartSequence(WakeUp());
    StartSequence(BGMBoss());
    if (BGMGameplay* music = world().FindFirst<BGMGameplay>()) music->FadeBGM();
}

Sequence HandleSpiderWakeUp::WakeUp() {
    co_await Wait(2);
    // The spider is looked up after the wait, so no raw pointer is held across the two seconds.
    if (Spider* spider = world().FindFirst<Spider>())
        if (Animator* a = spider->GetComponent<Animator>()) a->SetTrigger("wakeup");
}

Sequence HandleSpiderWakeUp::BGMBoss() {
    co_await Wait(4);
    if (bossMusic) bossMusic->SetActive(true);
}

}  // namespace glowwood
