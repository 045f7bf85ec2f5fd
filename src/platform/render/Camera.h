#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An orthographic camera: it shows `size` world units above and below its
// position, and as much sideways as the screen's shape allows. The first
// active camera is the main one.
class Camera : public Behaviour {
public:
    float size = 5.0f;
    Color background{0.08f, 0.1f, 0.14f, 1};

    static Camera* main();

    // Screen pixels (from the bottom-left corner) to the world, and back.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;

    static void Describe(Schema<Camera>& s) {
        s.field("size", &Camera::size).field("background", &Camera::background);
    }
};

// Keeps its object (the camera rig) on a target: the character, the firefly
// or whatever a cut-scene points it to. The rules, in world units:
//  - across: the target moves freely inside a dead zone (`deadZone.x` either
//    side of the point followed) and the view looks `lookAhead` units ahead in
//    the direction it last pushed the dead zone (the look-ahead turns at
//    `lookAheadSpeed` units a second);
//  - up and down, for a target that says each frame whether it stands on
//    ground (SetTargetGrounded): the view moves only when it lands on a new
//    height, falls more than `fallMargin` below the height it left (then the
//    view leads it down by up to `fallLead`), or rises more than `riseMargin`
//    above it; a jump on flat ground leaves the view where it is. A target
//    that says nothing (the firefly, a cut-scene point) has a dead zone of
//    `deadZone.y` up and down instead;
//  - `offset` is added to the point followed (the character sits below the
//    centre, above the on-screen controls at the bottom corners);
//  - the view (the child camera's size and the screen's shape) stays inside
//    `pageMin`..`pageMax` (the page's walls, floor and top), so no void shows
//    past them; a page narrower than the view is centred. `boundsMin`..
//    `boundsMax` limit the rig's own position first. Either pair is unused
//    while its min is above its max;
//  - smoothing: the rig closes in on that goal with `damping` seconds across
//    and `dampingY` up and down (0: it sits on the goal), and with `glide`
//    seconds after the target changes, jumps (a respawn), or a hold ends;
//  - LookAt(point, seconds) takes the view to a point for a while (a set
//    piece), whatever the target;
//  - Hold(finger) keeps the rig still for the frame, so a finger steering the
//    firefly keeps its world point under it and the firefly stops there; a
//    finger in the screen's outer `edge` (a fraction of its width and height)
//    pans the view that way at `edgeSpeed` units a second instead, to fly on
//    past what the screen shows.
class FollowCamera : public Behaviour {
public:
    Ref<GameObject> target;
    glm::vec2 offset{0.0f, 1.0f};
    float damping = 0.1f;
    float dampingY = 0.25f;
    float glide = 0.6f;
    glm::vec2 deadZone{0.5f, 1.0f};
    float lookAhead = 2.0f;
    float lookAheadSpeed = 3.0f;
    float fallMargin = 1.0f;
    float fallLead = 1.5f;
    float riseMargin = 3.0f;
    glm::vec2 boundsMin{1.0f, 1.0f};
    glm::vec2 boundsMax{-1.0f, -1.0f};
    glm::vec2 pageMin{1.0f, 1.0f};
    glm::vec2 pageMax{-1.0f, -1.0f};
    float edge = 0.1f;
    float edgeSpeed = 8.0f;

    // A change of target glides there; the same target again changes nothing.
    void SetTarget(GameObject* t);
    GameObject* Target() const { return target ? target.get() : nullptr; }
    // Said each frame by what knows (the character's ground probe).
    void SetTargetGrounded(bool grounded) { hint_ = grounded ? Hint::Grounded : Hint::Airborne; }
    // A look that wins over the target for `seconds` of real time: the rig
    // glides to `point` (its centre on it, within the page) and holds there,
    // then glides back to the target. A set piece shows what happens with it;
    // the follow target is left as it is.
    void LookAt(GameObject* point, float seconds);
    bool Looking() const { return look_ && lookLeft_ > 0; }
    // Keeps the rig where it is this frame, or pans it for a finger at the
    // screen's edge (screen pixels from the bottom left).
    void Hold(glm::vec2 finger) {
        hold_ = true;
        finger_ = finger;
    }
    // Jumps straight to the target (after a scene starts).
    void Snap();
    void Follow(float delta);
    // Where the rig is heading now (its position once the smoothing is done).
    glm::vec3 Goal() const;
    // Half the width and height the child camera shows, in world units.
    glm::vec2 ViewHalfSize() const;

    void OnCreate() override;
    void OnStart() override { Snap(); }

    static void Describe(Schema<FollowCamera>& s) {
        s.field("target", &FollowCamera::target)
            .field("offset", &FollowCamera::offset)
            .field("damping", &FollowCamera::damping)
            .field("dampingY", &FollowCamera::dampingY)
            .field("glide", &FollowCamera::glide)
            .field("deadZone", &FollowCamera::deadZone)
            .field("lookAhead", &FollowCamera::lookAhead)
            .field("lookAheadSpeed", &FollowCamera::lookAheadSpeed)
            .field("fallMargin", &FollowCamera::fallMargin)
            .field("fallLead", &FollowCamera::fallLead)
            .field("riseMargin", &FollowCamera::riseMargin)
            .field("boundsMin", &FollowCamera::boundsMin)
            .field("boundsMax", &FollowCamera::boundsMax)
            .field("pageMin", &FollowCamera::pageMin)
            .field("pageMax", &FollowCamera::pageMax)
            .field("edge", &FollowCamera::edge)
            .field("edgeSpeed", &FollowCamera::edgeSpeed);
    }

private:
    enum class Hint { None, Grounded, Airborne };
    // Moves the followed point after the target (dead zone, heights, look-ahead).
    void Track(glm::vec2 at, float delta);
    glm::vec3 Clamp(glm::vec3 p) const;
    const Camera* View() const;

    glm::vec2 focus_{0.0f};  // the point followed
    glm::vec2 last_{0.0f};   // the target's place last frame
    float ahead_ = 0.0f;     // the look-ahead now
    float facing_ = 1.0f;    // the way it last pushed the dead zone
    bool pushed_ = false;    // it has, since it became the target
    float lead_ = 0.0f;      // the look down while falling
    Hint hint_ = Hint::None;
    bool hold_ = false;
    glm::vec2 finger_{0.0f};
    Ref<GameObject> look_;
    float lookLeft_ = 0.0f;
    bool gliding_ = false;
    bool tracking_ = false;  // focus_ and last_ belong to the target
};

}  // namespace glowwood
