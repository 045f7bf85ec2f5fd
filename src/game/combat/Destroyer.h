#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A remover area: every object tagged `others` that enters it is destroyed
// (falling objects that landed, spawned spikes).
class Destroyer : public Behaviour {
public:
    std::string others;

    static void Describe(Schema<Destroyer>& s) { s.field("others", &Destroyer::others); }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
