#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class b2Body;

namespace glowwood {

template <class T>
class Schema;
class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
const char* BodyTypeName(BodyType t);

// A Box2D body for its object: its colliders, and those of its children that
// have no nearer RigidBody, are its shapes. The body is made in OnEnable at
// the object's world pose and goes in OnDisable. Scene fields: bodyType
// ("dynamic", "kinematic", "static"), mass, gravityScale, fixedRotation,
// linearDamping. At run time use the operations below.
class RigidBody : public Behaviour {
public:
    static void Describe(Schema<RigidBody>& s);

    void OnEnable() override;
    void OnDisable() override;

    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType t);

    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);

    // A force that acts over one physics step: the next step changes the
    // velocity by f / mass x step (0.02 s). Forces added with no step in
    // between (from OnFrame, on frames that run no step) add up and all act
    // in the next step.
    void AddForce(glm::vec2 f);
    // An instant change of momentum: the velocity changes by impulse / mass.
    void AddImpulse(glm::vec2 impulse);

    // The body's mass, exactly as set. Setting it keeps the centre of mass
    // and scales the rotational inertia with it.
    float mass() const { return mass_; }
    void SetMass(float m);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float d);

    // For kinematic bodies: reach `target` (world position) at the end of the
    // next physics step, moving through it (pushing dynamic bodies on the way).
    void MovePosition(glm::vec2 target);
    bool awake() const;
    void SetAwake(bool awake);

    // The body's pose as physics has it.
    glm::vec2 position() const;
    float angle() const;

    const std::vector<Collider*>& colliders() const { return colliders_; }
    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    void EnsureBody();
    // Box2D derives the mass from densities; this sets the exact mass again
    // after the shapes changed, keeping the centre the shapes give.
    void ApplyMass();
    void Refuse(const std::string& what) const;

    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    float linearDamping_ = 0;

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    std::vector<Collider*> colliders_;
    // Kept while there is no body, given to it when it is made.
    glm::vec2 velocity_{0};
    float angularVelocity_ = 0;
    glm::vec2 pendingForce_{0};
    glm::vec2 moveTarget_{0};
    glm::vec2 velocityBeforeMove_{0};
    bool moving_ = false;
};

}  // namespace glowwood
