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

namespace {

// Farther than this in one frame is a jump (a respawn), not a move.
constexpr float kTeleport = 3.0f;
// How fast the look down while falling comes and goes, units a second.
constexpr float kLeadSpeed = 6.0f;
// A glide ends this close to its goal, and never goes faster than this
// (units a second), so a look across the page reads as a move, not a cut.
constexpr float kArrived = 0.05f;
constexpr float kGlideSpeed = 18.0f;

float MoveTowards(float from, float to, float most) {
    if (to > from) return std::fmin(from + most, to);
    return std::fmax(from - most, to);
}

// The part of the way to the goal covered in `delta` seconds with `damping`
// seconds to get most of it (95 %).
float Closing(float delta, float damping) {
    return damping <= 0 ? 1.0f : 1.0f - std::exp(-delta * 3.0f / damping);
}

float Facing(const GameObject& o) {
    return o.transform().LocalToWorld()[0][0] < 0 ? -1.0f : 1.0f;
}

}  // namespace

void FollowCamera::OnCreate() { world().System<CameraSystem>(); }

const Camera* FollowCamera::View() const {
    for (const GameObject* child : gameObject().children())
        if (const Camera* c = child->GetComponent<Camera>()) return c;
    if (const Camera* c = GetComponent<Camera>()) return c;
    return Camera::main();
}

glm::vec2 FollowCamera::ViewHalfSize() const {
    const Camera* cam = View();
    const float size = cam ? cam->size : 5.0f;
    const glm::vec2 screen = Input::screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    return {size * aspect, size};
}

void FollowCamera::SetTarget(GameObject* t) {
    if (t == target.get() && (t == nullptr || target)) return;
    target = Ref<GameObject>(t);
    tracking_ = false;
    gliding_ = true;
}

glm::vec3 FollowCamera::Clamp(glm::vec3 p) const {
    if (boundsMin.x <= boundsMax.x) p.x = std::fmin(std::fmax(p.x, boundsMin.x), boundsMax.x);
    if (boundsMin.y <= boundsMax.y) p.y = std::fmin(std::fmax(p.y, boundsMin.y), boundsMax.y);
    const glm::vec2 half = ViewHalfSize();
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = pageMin[axis], hi = pageMax[axis];
        if (lo > hi) continue;
        if (hi - lo <= 2.0f * half[axis]) {
            p[axis] = (lo + hi) * 0.5f;
        } else {
            p[axis] = std::fmin(std::fmax(p[axis], lo + half[axis]), hi - half[axis]);
        }
    }
    return p;
}

void FollowCamera::LookAt(GameObject* point, float seconds) {
    look_ = Ref<GameObject>(point);
    lookLeft_ = seconds;
    gliding_ = true;
}

glm::vec3 FollowCamera::Goal() const {
    const glm::vec3 here = transform().position();
    if (Looking()) {
        const glm::vec3 at = look_->transform().position();
        return Clamp(glm::vec3(at.x, at.y, here.z));
    }
    if (!target) return here;
    glm::vec2 point = glm::vec2(target->transform().position());
    float ahead = 0.0f, lead = 0.0f;
    if (tracking_) {
        point = focus_;
        ahead = ahead_;
        lead = lead_;
    }
    return Clamp(glm::vec3(point.x + ahead + offset.x, point.y + offset.y - lead, here.z));
}

void FollowCamera::Track(glm::vec2 at, float delta) {
    if (!tracking_ || glm::length(at - last_) > kTeleport) {
        // A new target, or the old one somewhere else: start over from it.
        if (!tracking_) {
            // A new target has no look-ahead until it moves.
            facing_ = Facing(*target);
            ahead_ = 0.0f;
            pushed_ = false;
        }
        focus_ = at;
        last_ = at;
        lead_ = 0.0f;
        tracking_ = true;
        gliding_ = true;
    }
    // Across: the dead zone, then the look-ahead the way it pushes the dead
    // zone (a small step back inside the zone turns nothing).
    if (at.x > focus_.x + deadZone.x) {
        focus_.x = at.x - deadZone.x;
        facing_ = 1.0f;
        pushed_ = true;
    }
    if (at.x < focus_.x - deadZone.x) {
        focus_.x = at.x + deadZone.x;
        facing_ = -1.0f;
        pushed_ = true;
    }
    if (pushed_) ahead_ = MoveTowards(ahead_, facing_ * lookAhead, lookAheadSpeed * delta);
    // Up and down: heights it stands on, falls and high rises.
    float leadGoal = 0.0f;
    switch (hint_) {
        case Hint::None:
            if (at.y > focus_.y + deadZone.y) focus_.y = at.y - deadZone.y;
            if (at.y < focus_.y - deadZone.y) focus_.y = at.y + deadZone.y;
            break;
        case Hint::Grounded:
            focus_.y = at.y;
            break;
        case Hint::Airborne:
            if (at.y < focus_.y - fallMargin) {
                focus_.y = at.y + fallMargin;
                leadGoal = fallLead;
            }
            if (at.y > focus_.y + riseMargin) focus_.y = at.y - riseMargin;
            break;
    }
    lead_ = MoveTowards(lead_, leadGoal, kLeadSpeed * delta);
    last_ = at;
}

void FollowCamera::Snap() {
    hint_ = Hint::None;
    hold_ = false;
    if (!target) return;
    const glm::vec2 at = glm::vec2(target->transform().position());
    facing_ = Facing(*target);
    ahead_ = facing_ * lookAhead;
    pushed_ = true;
    focus_ = at;
    last_ = at;
    lead_ = 0.0f;
    tracking_ = true;
    gliding_ = false;
    transform().SetPosition(Goal());
}

void FollowCamera::Follow(float delta) {
    bool hold = hold_;
    hold_ = false;
    const bool looking = Looking();
    if (looking) {
        lookLeft_ -= delta;
        if (lookLeft_ <= 0) gliding_ = true;  // back to the target
        hold = false;
    } else if (!target) {
        hint_ = Hint::None;
        return;
    }
    if (target) Track(glm::vec2(target->transform().position()), delta);
    hint_ = Hint::None;
    if (hold) {
        gliding_ = true;  // back to the goal smoothly once let go
        const glm::vec2 screen = Input::screenSize();
        glm::vec2 pan(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            if (finger_[axis] < screen[axis] * edge) pan[axis] = -1.0f;
            if (finger_[axis] > screen[axis] * (1.0f - edge)) pan[axis] = 1.0f;
        }
        if (pan != glm::vec2(0.0f)) {
            const glm::vec3 here = transform().position();
            const glm::vec2 by = pan * edgeSpeed * delta;
            transform().SetPosition(Clamp(glm::vec3(here.x + by.x, here.y + by.y, here.z)));
        }
        return;
    }
    const glm::vec3 here = transform().position();
    const glm::vec3 goal = Goal();
    const float kx = Closing(delta, gliding_ ? glide : damping);
    const float ky = Closing(delta, gliding_ ? glide : dampingY);
    glm::vec2 step((goal.x - here.x) * kx, (goal.y - here.y) * ky);
    const float most = kGlideSpeed * delta;
    if (gliding_ && glm::length(step) > most) step *= most / glm::length(step);
    transform().SetPosition(glm::vec3(here.x + step.x, here.y + step.y, here.z));
    if (gliding_ && glm::length(glm::vec2(goal - transform().position())) < kArrived)
        gliding_ = false;
}

}  // namespace glowwood
