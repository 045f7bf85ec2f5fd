#pragma once
#include <glm/glm.hpp>

#include "platform/render/RectTransform.h"

namespace glowwood {

// Moves a UI rectangle to a local position (within its parent) so that the UI
// layout keeps it there, whether the rectangle has been laid out already (a
// moved transform is its new place) or not yet (an editor copy inside a hidden
// panel: with a zero anchored position its transform's place is taken).
inline void PlaceRect(RectTransform& rect, glm::vec3 local) {
    rect.anchoredPosition = glm::vec2(0.0f);
    rect.transform().SetLocalPosition(local);
}

}  // namespace glowwood
