#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's interaction that lights two lights, plays the machine's
// "interact", removes the spikes and turns the listed signs pure green (so
// the signs, elevators and completions watching them see them on).
class Chapter2Page2Portal : public Behaviour {
public:
    Ref<Animator> light1;
    Ref<Animator> light2;
    Ref<GameObject> spikes;
    std::vector<Ref<Sprite>> signs;

    static void Describe(Schema<Chapter2Page2Portal>& s) {
        s.field("light1", &Chapter2Page2Portal::light1)
            .field("light2", &Chapter2Page2Portal::light2)
            .field("spikes", &Chapter2Page2Portal::spikes)
            .field("signs", &Chapter2Page2Portal::signs)
            .op("ButtonInteractPressed", &Chapter2Page2Portal::ButtonInteractPressed);
    }

    void ButtonInteractPressed();
};

}  // namespace glowwood
