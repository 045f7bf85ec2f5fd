/*
 * Derives the canvas's size and safe margins from the screen's shape, then scales its transform so
 * that its height fills the camera's view.
 */
#include "platform/render/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/UISystem.h"
#include "platform/core/World.h"

namespace glowwood {

void Canvas::OnCreate() { world().System<UISystem>(); }

glm::vec2 Canvas::CanvasSize() const {
    glm::vec2 screen = Input::screenSize();
    // The fallbacks keep both divisors above zero.
    float h = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
    float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    return {h * aspect, h};
}

glm::vec4 Canvas::SafeInsets() const {
    const glm::vec2 size = CanvasSize();
    const glm::vec2 screen = Input::screenSize();
    // A 16:9 screen (1.78) gets the normal side margin, a 20:9 one (2.22) the wide one.
    const float side = size.x / size.y > 1.9f ? kPhoneSideMargin : kMargin;
    glm::vec4 insets(side, kMargin, side, kMargin);
    // Converts to canvas units: on a screen 540 high with a 1080 canvas, an inset of 30 adds 60.
    if (screen.y > 0) insets += Input::safeInsets() * (size.y / screen.y);
    return insets;
}

void Canvas::FitTo(const Camera* camera) {
    FitTo(camera ? camera->transform().position() : glm::vec3(0.0f),
          2.0f * (camera ? camera->size : 5.0f));
}

void Canvas::FitTo(glm::vec3 at, float viewHeight) {
    // For a camera of size 5 and a 1080 canvas this is 10 / 1080, about 0.0093 world units per
    // canvas unit.
    float scale = viewHeight / CanvasSize().y;
    Transform& t = transform();
    glm::vec3 goal(at.x, at.y, 0.0f);
    if (t.position() != goal) t.SetPosition(goal);
    if (t.localScale() != glm::vec3(scale, scale, 1.0f)) t.SetLocalScale({scale, scale, 1.0f});
}

}  // namespace glowwood
