/*
 * Polls the first two items each frame and shows the portal while both are gone.
 */
#include "game/level/ActivatePortal.h"

#include "game/level/CompletionSteps.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void ActivatePortal::OnFrame() {
    // Guards the two index reads below against a shorter list.
    if (items.size() < 2) return;
    if (Gone(items[0]) && Gone(items[1])) CompletionSteps::Show(portal);
}

}  // namespace glowwood
