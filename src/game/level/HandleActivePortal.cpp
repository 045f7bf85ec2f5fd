/*
 * Polls on every frame, so Show is repeated for as long as the health object stays gone.
 */
#include "game/level/HandleActivePortal.h"

#include "game/level/ActivatePortal.h"
#include "game/level/CompletionSteps.h"

namespace glowwood {

void HandleActivePortal::OnFrame() {
    if (ActivatePortal::Gone(health)) CompletionSteps::Show(portal);
}

}  // namespace glowwood
