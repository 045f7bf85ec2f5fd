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
    enum class Kind : uint8_t { Box, Circle };

    // A sensor: reports OnTriggerEnter/Stay/Leave and pushes nothing.
    bool isTrigger = false;
    // Mixed by geometric mean, so a collider with 0 slides on everything
    // (a character that must not stick to walls sets 0).
    float friction = 0.4f;
    // Mixed by maximum; 0 does not bounce, 1 keeps all the speed.
    float bounciness = 0;
    // Centre of the shape in the object's local space.
    glm::vec2 offset{0};

    void OnEnable() override;
    void OnDisable() override;

    const std::string& tag() const { return gameObject().tag; }
    // The RigidBody whose body carries this shape, or null for a collider
    // with a static body of its own (or one that is not in physics).
    RigidBody* attachedRigidbody() const { return attached_; }
    bool inPhysics() const { return slot_ >= 0; }
    Kind kind() const { return kind_; }
    b2Fixture* fixture() const { return fixture_; }

protected:
    explicit Collider(Kind kind) : kind_(kind) {}
    template <class T>
    static void DescribeCommon(Schema<T>& s);

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // The values the fixture was made from; a step compares them to the
    // fields to see what changed.
    struct Applied {
        glm::vec2 offset{0};
        glm::vec2 size{0};  // box size, or (radius, 0)
        float friction = 0;
        float bounciness = 0;
        int layer = 0;
        bool isTrigger = false;
    };
    // The shape in the body's frame: centre and the two half edges of a box
    // (signs made canonical, so a mirrored box compares equal), or centre and
    // radius of a circle.
    struct Geometry {
        glm::vec2 centre{0};
        glm::vec2 edgeX{0};
        glm::vec2 edgeY{0};
        float radius = 0;
    };
    glm::vec2 ShapeSize() const;
    // The fields and the object's layer as they are now.
    Applied Current() const;
    // The shape in the frame of the body it is on, from the transforms.
    Geometry ComputeGeometry() const;
    static bool Same(const Geometry& a, const Geometry& b);
    GameObject& bodyObject() const;

    Kind kind_;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    b2Fixture* fixture_ = nullptr;
    RigidBody* attached_ = nullptr;
    int ownBody_ = -1;  // slot of the static body of its own
    uint64_t seenStamp_ = 0;
    uint64_t chainSig_ = 0;
    Applied applied_;
    Geometry geometry_;
};

template <class T>
void Collider::DescribeCommon(Schema<T>& s) {
    s.field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("offset", &Collider::offset);
}

}  // namespace glowwood
