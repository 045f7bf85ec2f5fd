#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The last boss's attack zone: `attack` is true while the character stands
// in it and false once it leaves.
class Signal : public Behaviour {
public:
    bool attack = false;

    static void Describe(Schema<Signal>&) {}

    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
