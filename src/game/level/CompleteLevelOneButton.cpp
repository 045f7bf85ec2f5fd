/*
 * Ends the page from a per-frame test of one sprite's colour.
 */
#include "game/level/CompleteLevelOneButton.h"

#include "game/level/PuzzleColors.h"

namespace glowwood {

void CompleteLevelOneButton::CheckComplete() {
    if (IsPureGreen(button)) EndPage();
}

}  // namespace glowwood
