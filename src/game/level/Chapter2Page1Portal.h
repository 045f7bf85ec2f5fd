#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A machine powered by a pressure button and started by the firefly. While
// the button is held the machine plays "green" (before the firefly's
// interaction) or "end" (after it), one trigger every frame. The interaction
// hides the play controls, lights both lamps and records the page at once;
// the completion screen follows `WaitTime` seconds later. The interaction
// does not need the button.
class Chapter2Page1Portal : public Behaviour {
public:
    std::string chapter;
    std::string page;
    Ref<GameObject> interact;
    Ref<GameObject> complete;
    std::vector<Ref<GameObject>> allCanvasController;
    Ref<Animator> lamp1;
    Ref<Animator> lamp2;
    float WaitTime = 0;
    Ref<Sprite> button;
    Ref<Animator> anim;        // its own, found on start
    bool buttonPress = false;  // the interaction has happened

    static void Describe(Schema<Chapter2Page1Portal>& s) {
        s.field("chapter", &Chapter2Page1Portal::chapter)
            .field("page", &Chapter2Page1Portal::page)
            .field("interact", &Chapter2Page1Portal::interact)
            .field("complete", &Chapter2Page1Portal::complete)
            .field("allCanvasController", &Chapter2Page1Portal::allCanvasController)
            .field("lamp1", &Chapter2Page1Portal::lamp1)
            .field("lamp2", &Chapter2Page1Portal::lamp2)
            .field("WaitTime", &Chapter2Page1Portal::WaitTime)
            .field("button", &Chapter2Page1Portal::button)
            .op("PressInteractButton", &Chapter2Page1Portal::PressInteractButton);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

    void PressInteractButton();

private:
    Sequence LampOn();
};

}  // namespace glowwood
