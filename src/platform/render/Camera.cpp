#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/UISystem.h"

namespace glowwood {

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    return w ? w->FindFirst<Camera>() : nullptr;
}

float Camera::UnitsPerPixel() const {
    glm::vec2 screen = Input::screenSize();
    return screen.y > 0 ? 2.0f * size / screen.y : 0.0f;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
    glm::vec2 screen = Input::screenSize();
    glm::vec3 p = transform().position();
    float u = UnitsPerPixel();
    return glm::vec3(p.x + (s.x - screen.x * 0.5f) * u, p.y + (s.y - screen.y * 0.5f) * u, s.z);
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec3 w) const {
    glm::vec2 screen = Input::screenSize();
    glm::vec3 p = transform().position();
    float u = UnitsPerPixel();
    if (u == 0) return {};
    return {(w.x - p.x) / u + screen.x * 0.5f, (w.y - p.y) / u + screen.y * 0.5f};
}

void FollowCamera::OnCreate() { world().System<CameraSystem>(); }

glm::vec3 FollowCamera::Goal() const {
    glm::vec3 here = transform().position();
    if (!target) return here;
    glm::vec3 t = target->transform().position();
    glm::vec3 goal(t.x + offset.x, t.y + offset.y, here.z);
    if (boundsMin.x <= boundsMax.x) goal.x = std::fmin(std::fmax(goal.x, boundsMin.x), boundsMax.x);
    if (boundsMin.y <= boundsMax.y) goal.y = std::fmin(std::fmax(goal.y, boundsMin.y), boundsMax.y);
    return goal;
}

void FollowCamera::Snap() {
    if (target) transform().SetPosition(Goal());
}

void FollowCamera::Follow(float delta) {
    if (!target) return;
    glm::vec3 here = transform().position();
    glm::vec3 goal = Goal();
    if (damping <= 0) {
        transform().SetPosition(goal);
        return;
    }
    float k = 1.0f - std::exp(-delta * 3.0f / damping);
    transform().SetPosition(here + (goal - here) * k);
}

}  // namespace glowwood
