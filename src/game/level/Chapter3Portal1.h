#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's interaction that sets every listed moving part going and
// plays the machine's "interact".
class Chapter3Portal1 : public Behaviour {
public:
    std::vector<Ref<Animator>> othersAnim;
    Ref<Animator> anim;  // its own, found on start

    static void Describe(Schema<Chapter3Portal1>& s) {
        s.field("othersAnim", &Chapter3Portal1::othersAnim)
            .op("PressedButtonInteract", &Chapter3Portal1::PressedButtonInteract);
    }

    void OnStart() override;
    void PressedButtonInteract();
};

}  // namespace glowwood
