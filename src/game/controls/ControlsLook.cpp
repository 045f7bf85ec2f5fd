/*
 * Pushes the chosen size and opacity onto the controls, reading both options afresh on each call
 * so that a change shows on the next frame.
 */
#include "game/controls/ControlsLook.h"

#include "game/progress/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"

namespace glowwood {

void ControlsLook::Apply() {
    const float size = options::ButtonSize();
    const glm::vec3 scale(size, size, 1.0f);
    // A scale that already matches is not written again.
    for (const Ref<GameObject>& b : buttons)
        if (b && b->transform().localScale() != scale) b->transform().SetLocalScale(scale);
    if (Canvas* c = GetComponent<Canvas>()) c->alpha = options::ButtonOpacity();
}

}  // namespace glowwood
