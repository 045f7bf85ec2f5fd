#include "game/level/SetPiece.h"

#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace glowwood {

namespace {

// A boss of the scene that has been created and has no health left (its
// data stays readable after it is removed).
template <class Boss>
bool Beaten() {
    return !Boss::Instance.empty() && Boss::Instance->health <= 0;
}

}  // namespace

bool SetPiece::Due() const {
    if (watch && !state.empty() && watch->GetCurrentStateName() == state) return true;
    if (boss == "Spider" && Beaten<Spider>()) return true;
    if (boss == "Butterfly" && Beaten<Butterfly>()) return true;
    if (boss == "LastBoz" && Beaten<LastBoz>()) return true;
    return appears && appears->activeInHierarchy();
}

void SetPiece::OnFrame() {
    if (played_ || !Due()) return;
    played_ = true;
    StartSequence(Play());
}

Sequence SetPiece::Play() {
    if (delay > 0) co_await Wait(delay);
    for (auto& o : reactions)
        if (o) o->SetActive(true);
    FollowCamera* cam = world().FindFirst<FollowCamera>();
    for (auto& point : focus) {
        if (!point) continue;
        if (cam) cam->LookAt(point.get(), look);
        co_await Wait(look);
    }
}

}  // namespace glowwood
