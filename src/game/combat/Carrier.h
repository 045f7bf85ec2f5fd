#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace glowwood {

// Carrying by parenting: an object that rests on a carrier becomes its child
// (keeping its place on screen), so it moves with the carrier's motion, and
// becomes a top-level object again when the collision ends. Woods carries the
// character, SetParentObject the character and boxes.
class Carrier : public Behaviour {
public:
    void OnCollisionBegin(Collider& other) override;
    void OnCollisionEnd(Collider& other) override;

protected:
    virtual bool Carries(const std::string& tag) const = 0;
};

}  // namespace glowwood
