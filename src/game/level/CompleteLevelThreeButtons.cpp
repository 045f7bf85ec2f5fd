/*
 * Ties the page's completion steps to three sprites being pure green together.
 */
#include "game/level/CompleteLevelThreeButtons.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void CompleteLevelThreeButtons::CheckComplete() {
    if (FirstAllPureGreen(buttons, 3)) CompletionSteps::Run(*this);
}

}  // namespace glowwood
