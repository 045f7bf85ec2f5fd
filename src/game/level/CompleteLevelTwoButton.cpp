/*
 * Ties the page's completion steps to two sprites being pure green together.
 */
#include "game/level/CompleteLevelTwoButton.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void CompleteLevelTwoButton::CheckComplete() {
    if (FirstAllPureGreen(buttons, 2)) CompletionSteps::Run(*this);
}

}  // namespace glowwood
