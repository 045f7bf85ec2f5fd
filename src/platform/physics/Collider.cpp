/*
 * Ties a collider's enabling, disabling and field changes to the PhysicsWorld, and words the
 * reasons a size or radius is refused.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace glowwood {

namespace {
// %g drops trailing zeros: 0.5 reads "0.5", not "0.500000".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
bool Fits(float v) {
    return v > 0 && v <= Collider::kMaxSize;
}  // false for NaN too
}  // namespace

std::string Collider::SizeProblem(const glm::vec2& size) {
    if (Fits(size.x) && Fits(size.y)) return "";
    return "size [" + Number(size.x) + ", " + Number(size.y) +
           "] must be above 0 and at most 100000 on both axes";
}

std::string Collider::RadiusProblem(const float& radius) {
    if (Fits(radius)) return "";
    return "radius " + Number(radius) + " must be above 0 and at most 100000";
}

void Collider::OnEnable() {
    world().System<PhysicsWorld>().AddCollider(*this);
}

// world_ is null before the first enable and after the PhysicsWorld is destroyed.
void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

// RemoveCollider sets slot_ to -1 but keeps world_, and FieldsChanged indexes by slot, so both are
// tested.
void Collider::FieldSet() {
    if (world_ && slot_ >= 0) world_->FieldsChanged(*this);
}

}  // namespace glowwood
