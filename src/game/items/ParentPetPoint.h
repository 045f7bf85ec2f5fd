#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Carries the firefly's follow point round in a circle: while the firefly
// (tag "Pet") stays in its trigger area it turns about the screen axis at 90
// degrees per second of game time, and keeps its angle when the firefly leaves.
class ParentPetPoint : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 90;

    static void Describe(Schema<ParentPetPoint>&) {}

    void OnTriggerStay(Collider& other) override;

private:
    int64_t turnedAtStep_ = -1;  // one turn per physics step, however many pets stay
};

}  // namespace glowwood
