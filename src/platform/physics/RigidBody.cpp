/*
 * Keeps a component's settings and its Box2D body in agreement. Setters for numbers refuse values
 * that are not finite or out of range, then store the value and pass it on if there is a body.
 * Without a body, velocities, impulses and forces wait in the fields until EnsureBody makes one
 * and hands them over. Changes that make Box2D work out the mass again are followed by ApplyMass,
 * because the fixtures have density 0 and the exact mass would be lost. PhysicsWorld creates the
 * body, holds its slot and releases it.
 */
#include "platform/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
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
            // An unknown word is reported here, leaves `out` as it was and still returns true;
            // false is kept for a value that is not a string.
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

// The body's mass data from its solid shapes, scaled to `mass`: the centre
// is where the shapes put it, the rotational inertia grows with the mass.
// Worked out here rather than by Box2D (fixtures have density 0), in double,
// so that a tiny or far-off shape cannot make Box2D's inertia check fail.
b2MassData MassData(const b2Body& body, float mass) {
    double m = 0, cx = 0, cy = 0, inertia = 0;  // inertia about the body's origin
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;  // triggers weigh nothing
        b2MassData md;
        // With density 1 a shape's mass is its area, so bigger shapes pull the centre harder; only
        // the proportions matter, since the sum is scaled to `mass` below.
        f->GetShape()->ComputeMass(&md, 1.0f);
        m += md.mass;
        cx += double(md.mass) * md.center.x;
        cy += double(md.mass) * md.center.y;
        inertia += md.I;
    }
    b2MassData out;
    out.mass = mass;
    out.center.SetZero();
    out.I = 0;
    // With no solid shape, or only chains, which have no area, the body keeps its mass, centred on
    // its origin, and gets no inertia.
    if (m <= 0) return out;
    cx /= m;
    cy /= m;
    // Moves the inertia from the origin to the centre of mass, then scales it. A 2 by 1 box
    // centred at (3, 0) has m = 2 and inertia 18.83; less 2 x 9 that is 0.83, and for mass 4 it
    // doubles to 1.67.
    double aboutCentre = (inertia - m * (cx * cx + cy * cy)) * (mass / m);
    out.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    float cc = b2Dot(out.center, out.center);
    // SetMassData expects inertia about the body's origin, so the offset goes back on with the new
    // mass: 1.67 + 4 x 9 = 37.67 for that box.
    out.I = static_cast<float>(aboutCentre + double(mass) * cc);
    // Box2D takes the centre back off in float; if nothing is left, the
    // body does not turn rather than fail.
    if (!(aboutCentre > 0) || !(out.I - mass * cc > 0)) out.I = 0;
    return out;
}

// NaN fails both comparisons, and the upper bound also keeps infinity out.
bool ValidMass(float m) {
    return m > 0 && m < 1e30f;
}

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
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

void RigidBody::Refuse(const std::string& what) const {
    Log::Line("RigidBody on \"" + gameObject().name + "\": " + what);
}

// The body has to exist before Adopt, which moves colliders below this object onto it.
void RigidBody::OnEnable() {
    EnsureBody();
    world_->Adopt(*this);
}

void RigidBody::OnDisable() {
    if (world_ && body_) world_->ReleaseBody(*this);
}

void RigidBody::EnsureBody() {
    // Calling again while a body exists changes nothing, so there is never a second one.
    if (body_) return;
    // Scene values Box2D cannot take are told and made harmless.
    if (!ValidMass(mass_)) {
        Refuse("mass " + std::to_string(mass_) + " must be above 0; using 1");
        mass_ = 1;
    }
    if (!std::isfinite(gravityScale_)) {
        Refuse("gravityScale is not a number; using 1");
        gravityScale_ = 1;
    }
    // Written as a negated test so that NaN, which fails every comparison, is caught too.
    if (!(linearDamping_ >= 0 && std::isfinite(linearDamping_))) {
        Refuse("linearDamping " + std::to_string(linearDamping_) + " must be 0 or more; using 0");
        linearDamping_ = 0;
    }
    world_ = &world().System<PhysicsWorld>();
    body_ = world_->CreateBody(gameObject(), ToBox2D(bodyType_), this);
    slot_ = world_->AddBody(body_, gameObject(), this, nullptr);
    if (bodyType_ != BodyType::Static) {
        body_->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
        body_->SetAngularVelocity(angularVelocity_);
        if (pendingForce_ != glm::vec2(0)) {
            body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
            // Cleared once given, or a body made after a later enable would get the same force
            // again.
            pendingForce_ = glm::vec2(0);
        }
    }
    ApplyMass();
}

void RigidBody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData md = MassData(*body_, mass_);
    body_->SetMassData(&md);
}

void RigidBody::SetBodyType(BodyType t) {
    bodyType_ = t;
    if (!body_) return;
    // SetType makes Box2D rebuild the mass from the densities, so ApplyMass has to come after it.
    body_->SetType(ToBox2D(t));
    world_->SetMoves(slot_, t != BodyType::Static);
    ApplyMass();
}

// The field holds only what was asked for; gravity, forces and collisions change the body's own
// velocity, so that is read whenever there is one.
glm::vec2 RigidBody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::SetVelocity(glm::vec2 v) {
    if (!Finite(v)) return Refuse("SetVelocity with a value that is not a number; ignored");
    velocity_ = v;
    // While a MovePosition waits for its step, the saved velocity must follow too, or it would
    // still hold the one from before this call.
    if (moving_) velocityBeforeMove_ = v;
    if (body_ && bodyType_ != BodyType::Static) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float w) {
    if (!std::isfinite(w))
        return Refuse("SetAngularVelocity with a value that is not a number; ignored");
    angularVelocity_ = w;
    if (body_ && bodyType_ != BodyType::Static) body_->SetAngularVelocity(w);
}

void RigidBody::AddForce(glm::vec2 f) {
    if (!Finite(f)) return Refuse("AddForce with a value that is not a number; ignored");
    // Forces on kinematic and static bodies are dropped, not saved for a later change of type.
    if (bodyType_ != BodyType::Dynamic) return;
    if (body_)
        body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    else
        pendingForce_ += f;
}

void RigidBody::AddImpulse(glm::vec2 impulse) {
    if (!Finite(impulse)) return Refuse("AddImpulse with a value that is not a number; ignored");
    if (bodyType_ != BodyType::Dynamic) return;
    if (body_)
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    else
        velocity_ += impulse / mass_;
}

void RigidBody::SetMass(float m) {
    if (!ValidMass(m))
        return Refuse("SetMass(" + std::to_string(m) + "): the mass must be above 0; kept " +
                      std::to_string(mass_));
    mass_ = m;
    ApplyMass();
}

void RigidBody::SetGravityScale(float s) {
    if (!std::isfinite(s))
        return Refuse("SetGravityScale with a value that is not a number; ignored");
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void RigidBody::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // Box2D resets the mass from the (zero) densities
    ApplyMass();
}

void RigidBody::SetLinearDamping(float d) {
    if (!(d >= 0 && std::isfinite(d)))
        return Refuse("SetLinearDamping(" + std::to_string(d) + "): must be 0 or more; ignored");
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void RigidBody::MovePosition(glm::vec2 target) {
    if (!Finite(target)) return Refuse("MovePosition with a value that is not a number; ignored");
    moveTarget_ = target;
    // Calls repeated before the step only replace the target, so the body is queued once: (1, 0)
    // then (2, 0) leaves one entry heading for (2, 0). Without a body the target is stored but
    // nothing is queued.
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

// After code moves the transform, this still gives the old place until the bodies are synced, by
// the next step or by SyncTransforms.
glm::vec2 RigidBody::position() const {
    if (!body_) return glm::vec2(transform().position());
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody::angle() const {
    return body_ ? body_->GetAngle() : transform().angle2D();
}

}  // namespace glowwood
