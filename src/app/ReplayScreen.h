#pragma once
#include <glm/glm.hpp>

#include "platform/input/Replay.h"

namespace glowwood {

// Where a touch made on a screen of one shape lands on a screen of another, so
// that it presses the same control of the anchored UI: heights scale with the
// screen (a canvas is always 1080 units high); across, a touch in the left
// third keeps its distance from the left edge of the safe area, one in the
// right third from the right edge, and one in the middle from the centre.
glm::vec2 TouchOnScreen(glm::vec2 at, glm::vec2 from, glm::vec2 to);

// Moves every touch of the replay (its parts' too) to the screen `to`
// (TouchOnScreen) and makes that its screen.
void MoveReplayToScreen(Replay& replay, glm::vec2 to);

}  // namespace glowwood
