#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Spins its object about its own z axis at `speedRotation` degrees per
// second of game time (so not while paused).
class Rotator : public Behaviour {
public:
    float speedRotation = 100;

    static void Describe(Schema<Rotator>& s) { s.field("speedRotation", &Rotator::speedRotation); }

    void OnFrame() override;
};

}  // namespace glowwood
