#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's interaction that turns the listed signs pure green and plays
// the machine's "interact".
class Chapter2Page4Portal : public Behaviour {
public:
    std::vector<Ref<Sprite>> signs;
    Ref<Animator> anim;  // its own, found on start

    static void Describe(Schema<Chapter2Page4Portal>& s) {
        s.field("signs", &Chapter2Page4Portal::signs)
            .op("PressedButtonInteract", &Chapter2Page4Portal::PressedButtonInteract);
    }

    void OnStart() override;
    void PressedButtonInteract();
};

}  // namespace glowwood
