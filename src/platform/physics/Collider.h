#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class b2Fixture;

namespace glowwood {

template <class T>
class Schema;
class PhysicsWorld;
class RigidBody;

// A shape of its object in physics. It belongs to the nearest RigidBody on its
// object or a parent; with none it has a static body of its own at its object.
// The shape follows the object's place relative to the body, the scales of
// the object and its parents included (a negative x scale mirrors the
// offset). Contact hooks go to the behaviours of the collider's own object.
// Switching the collider off (SetEnabled(false)) or deactivating its object
// takes it out of physics and ends its contacts.
//
// The fields may be changed at any time; the next physics step applies them.
class Collider : public Behaviour {
public:
    enum class Kind : uint8_t { Box, Circle, Chain };

    // The largest size or radius a shape may have, in world units (a level
    // is a few hundred wide); larger ones are left out of physics.
    static constexpr float kMaxSize = 100000;
    // What is wrong with a box size or a circle radius for physics, or ""
    // when it is fine: it must be a number above 0 and at most kMaxSize.
    static std::string SizeProblem(const glm::vec2& size);
    static std::string RadiusProblem(const float& radius);

    // A sensor: reports OnTriggerEnter/Stay/Leave and pushes nothing.
    bool isTrigger = false;
    // Mixed by geometric mean, so a collider with 0 slides on everything
    // (a character that must not stick to walls sets 0).
    float friction = 0.4f;
    // Mixed by maximum; 0 does not bounce, 1 keeps all the speed.
    float bounciness = 0;
    // Centre of the shape in the object's local space.
    glm::vec2 offset{0};

public:
    void OnEnable() override;
    void OnDisable() override;

    const std::string& tag() const { return gameObject().tag; }
    // The RigidBody whose body carries this shape, or null for a collider
    // with a static body of its own (or one that is not in physics).
    RigidBody* attachedRigidbody() const { return attached_; }
    bool inPhysics() const { return slot_ >= 0; }
    Kind kind() const { return kind_; }
    // Its (first) Box2D fixture; a ChainCollider has one for each loop.
    b2Fixture* fixture() const { return fixture_; }

protected:
    explicit Collider(Kind kind) : kind_(kind) {}
    template <class T>
    static void DescribeCommon(Schema<T>& s);

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // Only what the accessors need lives here, so that the fields a step
    // looks at (above, and the shape's size right after) share a cache line;
    // the rest of the collider's physics state is kept by the PhysicsWorld.
    Kind kind_;
    int slot_ = -1;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    RigidBody* attached_ = nullptr;
};

template <class T>
void Collider::DescribeCommon(Schema<T>& s) {
    s.field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("offset", &Collider::offset);
}

}  // namespace glowwood
