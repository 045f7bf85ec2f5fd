/*
 * Polls the button colours each frame, drops the spikes on the first green one found, and leaves
 * raising them to a delayed sequence. The top flag links the two: while set it blocks another
 * drop, and the sequence clears it.
 */
#include "game/combat/SpikesTop.h"

#include "game/level/PuzzleColors.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void SpikesTop::OnStart() {
    top = false;
    anim = Ref<Animator>(GetComponent<Animator>());
}

void SpikesTop::OnFrame() {
    for (const Ref<Sprite>& button : buttons)
        if (button && button->color == kPureGreen && !top) {
            top = true;
            if (anim) anim->SetBool("move", true);
        }
    // Also runs on the frame of the drop itself, so the delay counts from there.
    if (top) StartSequence(Reset());
}

Sequence SpikesTop::Reset() {
    co_await Wait(kResetDelay);
    top = false;
    if (anim) anim->SetBool("move", false);
    for (const Ref<Sprite>& button : allButtons) {
        if (!button) continue;
        button->color = kPureRed;
        Transform& t = button->transform();
        glm::vec3 p = t.position();
        // World position: only the height is replaced, x and z stay.
        t.SetPosition({p.x, buttonUP, p.z});
    }
}

}  // namespace glowwood
