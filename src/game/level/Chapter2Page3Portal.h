#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's interaction that lights every listed light, sets the gears
// moving and plays the machine's "interact".
class Chapter2Page3Portal : public Behaviour {
public:
    std::vector<Ref<Animator>> lights;
    Ref<Animator> gears;
    Ref<Animator> anim;  // its own, found on start

    static void Describe(Schema<Chapter2Page3Portal>& s) {
        s.field("lights", &Chapter2Page3Portal::lights)
            .field("gears", &Chapter2Page3Portal::gears)
            .op("InteractButtonPressed", &Chapter2Page3Portal::InteractButtonPressed);
    }

    void OnStart() override;
    void InteractButtonPressed();
};

}  // namespace glowwood
