#pragma once
#include "game/level/CompleteOnGreenButtons.h"

namespace glowwood {

// Ends its page on every frame on which its first three pressure buttons are
// all pure green at once.
class CompleteLevelThreeButtons : public CompleteOnGreenButtons<CompleteLevelThreeButtons, 3> {};

}  // namespace glowwood
