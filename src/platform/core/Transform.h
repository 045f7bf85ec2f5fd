#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace glowwood {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
// World values are composed through the parents (parent * translate * rotate
// * scale), so a half turn of a parent about the vertical axis mirrors its
// children. Every change bumps a stamp that the physics reads to know when
// code has moved a body.
//
// A top-level transform keeps its own place in the world: its local values
// are world values, so its parent's motion does not carry it (the sound area
// under a pressure button that the button moves into). Its object still
// activates, deactivates and ends with its parent, and its own children
// compose on it as usual.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat q);
    void SetLocalScale(glm::vec3 s);
    // Euler angles in degrees (x, y, z), applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    // World scale, ignoring any shear the parents might add.
    glm::vec3 lossyScale() const;
    // Rotation about the screen axis in radians, as the 2D physics sees it.
    float angle2D() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    Transform* parent() const;
    GameObject& gameObject() const { return owner_; }

    bool topLevel() const { return topLevel_; }
    // Switches top-level on or off, keeping the world position, rotation and scale.
    void SetTopLevel(bool on);

    // A stamp from one process-wide counter, raised by every change to this
    // transform (not its parents).
    uint64_t stamp() const { return stamp_; }

private:
    void Touch();
    // The parent whose pose this one is composed on: none when top-level.
    Transform* composedOn() const { return topLevel_ ? nullptr : parent(); }

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;
    bool topLevel_ = false;
};

}  // namespace glowwood
