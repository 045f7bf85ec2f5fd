/*
 * Watches the sword item on each frame and, once it is gone, shakes, sheds debris and starts the
 * timed sequences. The dest flag links the two sides: OnFrame acts only while it is true.
 */
#include "game/combat/GroundDestroy.h"

#include "game/combat/CombatHelpers.h"
#include "game/player/CameraShake.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void GroundDestroy::OnFrame() {
    // A taken item that was removed rather than switched off counts as taken.
    bool itemThere = swordItem && swordItem->activeInHierarchy();
    if (itemThere || !dest) return;
    CameraShake::LongShake();
    // Debris falls back to this object's own position when no fxPosition is set.
    SpawnAt(world(), fx, fxPosition ? fxPosition->transform().position() : transform().position());
    StartSequence(BreakGround(waitTime));
    StartSequence(ShowCanvases(canvasWaitTime));
}

Sequence GroundDestroy::BreakGround(float wait) {
    co_await Wait(wait);
    // Clearing dest ends the shaking and debris in OnFrame, even when no ground is set.
    dest = false;
    if (ground) ground->SetActive(false);
}

Sequence GroundDestroy::ShowCanvases(float wait) {
    co_await Wait(wait);
    for (const Ref<GameObject>& canvas : allCanvas)
        if (canvas) canvas->SetActive(true);
}

}  // namespace glowwood
