#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

namespace {

// A half edge with its sign made canonical: a box is the same box with
// either sign, so a mirrored box compares equal to the plain one.
glm::vec2 Canonical(glm::vec2 e) {
    if (e.x < 0 || (e.x == 0 && e.y < 0)) return -e;
    return e;
}

bool Close(glm::vec2 a, glm::vec2 b) {
    auto near = [](float x, float y) {
        return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::max(std::abs(x), std::abs(y)));
    };
    return near(a.x, b.x) && near(a.y, b.y);
}

// The 2D frame of a world matrix as the body sees it: position and the
// angle Transform::angle2D reports.
float FrameAngle(const glm::mat4& m) {
    glm::vec2 x(m[0][0], m[0][1]);
    glm::vec2 y(m[1][0], m[1][1]);
    if (x.x * y.y - x.y * y.x < 0) return std::atan2(-y.x, y.y);
    return std::atan2(x.y, x.x);
}

}  // namespace

void Collider::OnEnable() {
    world().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

glm::vec2 Collider::ShapeSize() const {
    if (kind_ == Kind::Box) return static_cast<const BoxCollider*>(this)->size;
    return {static_cast<const CircleCollider*>(this)->radius, 0.0f};
}

Collider::Applied Collider::Current() const {
    Applied a;
    a.offset = offset;
    a.size = ShapeSize();
    a.friction = friction;
    a.bounciness = bounciness;
    a.layer = gameObject().layer;
    a.isTrigger = isTrigger;
    return a;
}

GameObject& Collider::bodyObject() const {
    return attached_ ? attached_->gameObject() : gameObject();
}

Collider::Geometry Collider::ComputeGeometry() const {
    const GameObject& self = gameObject();
    const GameObject& body = bodyObject();
    glm::mat4 m = self.transform().LocalToWorld();
    glm::mat2 linear(m[0][0], m[0][1], m[1][0], m[1][1]);
    glm::vec2 origin(0.0f);
    float angle;
    if (&body == &self) {
        angle = FrameAngle(m);
    } else {
        glm::mat4 b = body.transform().LocalToWorld();
        angle = FrameAngle(b);
        origin = glm::vec2(m[3]) - glm::vec2(b[3]);
    }
    // Into the body's frame: undo its turn.
    float c = std::cos(-angle), s = std::sin(-angle);
    glm::mat2 unturn(c, s, -s, c);
    linear = unturn * linear;
    origin = unturn * origin;

    Geometry g;
    g.centre = linear * offset + origin;
    glm::vec2 size = ShapeSize();
    if (kind_ == Kind::Box) {
        g.edgeX = Canonical(linear[0] * (std::abs(size.x) * 0.5f));
        g.edgeY = Canonical(linear[1] * (std::abs(size.y) * 0.5f));
    } else {
        g.radius = std::abs(size.x) * std::max(glm::length(linear[0]), glm::length(linear[1]));
    }
    return g;
}

bool Collider::Same(const Geometry& a, const Geometry& b) {
    return Close(a.centre, b.centre) && Close(a.edgeX, b.edgeX) && Close(a.edgeY, b.edgeY) &&
           Close({a.radius, 0}, {b.radius, 0});
}

}  // namespace glowwood
