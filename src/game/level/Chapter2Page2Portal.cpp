#include "game/level/Chapter2Page2Portal.h"

#include "game/level/CompletionSteps.h"
#include "game/level/PuzzleColors.h"

namespace glowwood {

void Chapter2Page2Portal::ButtonInteractPressed() {
    if (light1) light1->SetTrigger("on");
    if (light2) light2->SetTrigger("on");
    // Its own animator is looked up at the moment of the interaction.
    if (Animator* own = GetComponent<Animator>()) own->SetTrigger("interact");
    CompletionSteps::Hide(spikes);
    for (const Ref<Sprite>& sign : signs)
        if (sign) sign->color = kPureGreen;
}

}  // namespace glowwood
