/*
 * Scripts a timed opening with four separate sequences. They start together on entry, so their
 * order comes from their wait lengths alone. The result other code reads is the static `pertanda`.
 */
#include "game/enemies/PemicuTandaSeru.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

namespace {

void SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects)
        if (o) o->SetActive(active);
}

void Set(const Ref<GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void PemicuTandaSeru::OnStart() {
    SetAll(playerControllers, false);
    pertanda = false;
    Set(tandaSeru, false);
}

void PemicuTandaSeru::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    PlaySfx("hentakan", 0.7f);
    StartSequence(DelayControllers());
    StartSequence(DelayTandaSeru());
    StartSequence(DelayBoz());
    StartSequence(Destroyer());
}

Sequence PemicuTandaSeru::DelayControllers() {
    co_await Wait(4);
    SetAll(playerControllers, true);
    Set(tandaSeru, false);
}

Sequence PemicuTandaSeru::DelayTandaSeru() {
    co_await Wait(1);
    Set(tandaSeru, true);
}

Sequence PemicuTandaSeru::DelayBoz() {
    co_await Wait(4);
    pertanda = true;
}

Sequence PemicuTandaSeru::Destroyer() {
    // The extra 0.1 s matters: removing the zone ends its running waits, so a wait of 4 s or less
    // could cut off the return of the controls or the raising of `pertanda`.
    co_await Wait(4.1);
    world().Destroy(gameObject());
}

}  // namespace glowwood
