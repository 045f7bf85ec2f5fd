#include "platform/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Scene files name the body type in words.
template <>
struct FieldCodec<BodyType> {
    static constexpr const char* kExpected = "\"dynamic\", \"kinematic\" or \"static\"";
    static bool Read(const Json& j, BodyType& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_string()) return false;
        const std::string s = j.get<std::string>();
        if (s == "dynamic") {
            out = BodyType::Dynamic;
        } else if (s == "kinematic") {
            out = BodyType::Kinematic;
        } else if (s == "static") {
            out = BodyType::Static;
        } else {
            ctx.Error(path, "unknown body type \"" + s + "\"; expected " + kExpected);
        }
        return true;
    }
};

namespace {

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Sets `mass` keeping the centre of mass and scaling the rotational inertia
// about it by the same factor.
void ScaleMass(b2Body& body, float mass) {
    b2MassData md;
    body.GetMassData(&md);
    float cc = b2Dot(md.center, md.center);
    float aboutCentre = md.I - md.mass * cc;
    float factor = md.mass > 0 ? mass / md.mass : 0;
    md.I = aboutCentre * factor + mass * cc;
    md.mass = mass;
    body.SetMassData(&md);
}

bool ValidMass(float m) {
    return m > 0 && m < 1e30f;
}

}  // namespace

const char* BodyTypeName(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Static:
            return "static";
        default:
            return "dynamic";
    }
}

void RigidBody::Describe(Schema<RigidBody>& s) {
    s.field("bodyType", &RigidBody::bodyType_)
        .field("mass", &RigidBody::mass_)
        .field("gravityScale", &RigidBody::gravityScale_)
        .field("fixedRotation", &RigidBody::fixedRotation_)
        .field("linearDamping", &RigidBody::linearDamping_);
}

PhysicsWorld* RigidBody::physics() const {
    return world_;
}

void RigidBody::OnEnable() {
    EnsureBody();
    world_->Adopt(*this);
}

void RigidBody::OnDisable() {
    if (world_ && body_) world_->ReleaseBody(*this);
}

void RigidBody::EnsureBody() {
    if (body_) return;
    if (!ValidMass(mass_)) {
        Log::Line("RigidBody on \"" + gameObject().name + "\": mass must be above 0, found " +
                  std::to_string(mass_) + "; using 1");
        mass_ = 1;
    }
    world_ = &world().System<PhysicsWorld>();
    body_ = world_->CreateBody(gameObject(), ToBox2D(bodyType_), this);
    slot_ = world_->AddBody(body_, gameObject(), this, nullptr);
    if (bodyType_ != BodyType::Static) {
        body_->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
        body_->SetAngularVelocity(angularVelocity_);
        if (pendingForce_ != glm::vec2(0)) {
            body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
            pendingForce_ = glm::vec2(0);
        }
    }
    ApplyMass();
}

void RigidBody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    ScaleMass(*body_, mass_);
}

void RigidBody::SetBodyType(BodyType t) {
    bodyType_ = t;
    if (!body_) return;
    body_->SetType(ToBox2D(t));
    world_->Slot(slot_).moves = t != BodyType::Static;
    ApplyMass();
}

glm::vec2 RigidBody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::SetVelocity(glm::vec2 v) {
    velocity_ = v;
    if (moving_) velocityBeforeMove_ = v;
    if (body_ && bodyType_ != BodyType::Static) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float w) {
    angularVelocity_ = w;
    if (body_ && bodyType_ != BodyType::Static) body_->SetAngularVelocity(w);
}

void RigidBody::AddForce(glm::vec2 f) {
    if (bodyType_ != BodyType::Dynamic) return;
    if (body_)
        body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    else
        pendingForce_ += f;
}

void RigidBody::AddImpulse(glm::vec2 impulse) {
    if (bodyType_ != BodyType::Dynamic) return;
    if (body_)
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    else
        velocity_ += impulse / mass_;
}

void RigidBody::SetMass(float m) {
    if (!ValidMass(m)) {
        Log::Line("RigidBody on \"" + gameObject().name + "\": SetMass(" + std::to_string(m) +
                  "): the mass must be above 0; kept " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    if (body_ && body_->GetType() == b2_dynamicBody) ScaleMass(*body_, m);
}

void RigidBody::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void RigidBody::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // Box2D resets the mass from densities
    ApplyMass();
}

void RigidBody::SetLinearDamping(float d) {
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void RigidBody::MovePosition(glm::vec2 target) {
    moveTarget_ = target;
    if (!body_ || moving_) return;
    moving_ = true;
    world_->moves_.push_back(this);
}

bool RigidBody::awake() const {
    return body_ && body_->IsAwake();
}

void RigidBody::SetAwake(bool awake) {
    if (body_) body_->SetAwake(awake);
}

glm::vec2 RigidBody::position() const {
    if (!body_) return glm::vec2(transform().position());
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody::angle() const {
    return body_ ? body_->GetAngle() : transform().angle2D();
}

}  // namespace glowwood
