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
// or whatever a cut-scene points it to. With `damping` 0 it sits on the target
// each frame; otherwise it closes in smoothly (seconds to get most of the way).
class FollowCamera : public Behaviour {
public:
    Ref<GameObject> target;
    glm::vec2 offset{0.0f, 1.0f};
    float damping = 0.15f;
    // Optional limits of the rig's position (min > max means none).
    glm::vec2 boundsMin{1.0f, 1.0f};
    glm::vec2 boundsMax{-1.0f, -1.0f};

    void SetTarget(GameObject* t) { target = Ref<GameObject>(t); }
    GameObject* Target() const { return target ? target.get() : nullptr; }
    // Jumps straight to the target (after a scene starts).
    void Snap();
    void Follow(float delta);

    void OnCreate() override;
    void OnStart() override { Snap(); }

    static void Describe(Schema<FollowCamera>& s) {
        s.field("target", &FollowCamera::target)
            .field("offset", &FollowCamera::offset)
            .field("damping", &FollowCamera::damping)
            .field("boundsMin", &FollowCamera::boundsMin)
            .field("boundsMax", &FollowCamera::boundsMax);
    }

private:
    glm::vec3 Goal() const;
};

}  // namespace glowwood
