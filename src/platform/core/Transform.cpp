/*
 * Turns local poses into world poses and back by walking up the chain of parents on each call; no
 * world value is stored, so a moved parent shows at once in its children. World setters convert
 * their value into the parent's frame and hand it to the local setters, which store it and call
 * Touch for a new stamp and a note to the owner. The walk ends at a root or at a top-level
 * transform.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
// Starts at 1, since 0 is the stamp of a transform that has not been changed yet.
uint64_t nextStamp = 1;
}

void Transform::Touch() {
    stamp_ = nextStamp++;
    owner_.NoteMoved();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Touch();
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    SetLocalRotation(qy * qx * qz);
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = LocalMatrix();
    for (Transform* p = composedOn(); p; p = p->composedOn()) m = p->LocalMatrix() * m;
    return m;
}

void Transform::SetTopLevel(bool on) {
    if (on == topLevel_) return;
    // Read before the flag changes, because composedOn depends on it and the same getters give
    // other results afterwards.
    glm::vec3 pos = position(), scale = lossyScale();
    glm::quat rot = rotation();
    topLevel_ = on;
    SetPosition(pos);
    SetRotation(rot);
    if (Transform* p = composedOn()) {
        glm::vec3 ps = p->lossyScale();
        // The parent's scale is divided out: world scale 6 under a parent of 2 becomes 3. An axis
        // where the parent is 0 is divided by 1, which avoids infinite values.
        scale /= glm::vec3(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
    }
    SetLocalScale(scale);
}

glm::vec3 Transform::position() const {
    Transform* p = composedOn();
    if (!p) return localPosition_;
    return glm::vec3(p->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(glm::vec3 world) {
    Transform* p = composedOn();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    SetLocalPosition(glm::vec3(glm::inverse(p->LocalToWorld()) * glm::vec4(world, 1.0f)));
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = composedOn(); p; p = p->composedOn()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(glm::quat world) {
    Transform* p = composedOn();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = composedOn(); p; p = p->composedOn()) s *= p->localScale_;
    return s;
}

float Transform::angle2D() const {
    // The direction the local x axis points to on screen, mirrored turns
    // included.
    glm::mat4 m = LocalToWorld();
    // These columns are the local axes in world space. After a half turn about y they are (-1, 0)
    // and (0, 1); the cross product is -1, so the angle comes from the y axis and is about 0
    // rather than pi.
    glm::vec2 x(m[0][0], m[0][1]);
    glm::vec2 y(m[1][0], m[1][1]);
    float a = std::atan2(x.y, x.x);
    // A mirrored frame (x flipped) reports the angle of its y axis instead,
    // so that a body mirrored by a half turn keeps its upright angle.
    if (x.x * y.y - x.y * y.x < 0) a = std::atan2(-y.x, y.y);
    return a;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace glowwood
