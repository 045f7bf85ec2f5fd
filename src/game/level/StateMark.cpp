/*
 * Keeps two mark objects in step with a sprite's colour, settling which sprite to watch once, on
 * start.
 */
#include "game/level/StateMark.h"

#include "game/level/PuzzleColors.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void StateMark::OnStart() {
    if (!watched && gameObject().parent())
        watched = Ref<Sprite>(gameObject().parent()->GetComponent<Sprite>());
    // Applies the state at once, so the marks are right before the first frame call.
    OnFrame();
}

void StateMark::OnFrame() {
    const bool green = IsPureGreen(watched);
    const bool red = watched && watched->color == kPureRed;
    // Switches a mark only when its own state differs, so a steady colour makes no SetActive
    // calls.
    if (on && on->activeSelf() != green) on->SetActive(green);
    if (off && off->activeSelf() != red) off->SetActive(red);
}

}  // namespace glowwood
