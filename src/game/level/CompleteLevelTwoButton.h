#pragma once
#include "game/level/CompleteOnGreenButtons.h"

namespace glowwood {

// Ends its page on every frame on which its first two pressure buttons are
// both pure green at once (say one under a box and one under the player).
class CompleteLevelTwoButton : public CompleteOnGreenButtons<CompleteLevelTwoButton, 2> {};

}  // namespace glowwood
