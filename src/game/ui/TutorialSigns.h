#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Teaches the on-screen controls one at a time. It starts with every taught
// button and hint sign hidden; the hidden start button shows the first pair,
// each press hides the signs and each release brings the next button and
// sign; after the third button the last sign asks for the push, which ends
// the tutorial with every button shown. Each operation applies its own step
// whenever it is called (the order is not enforced) until the end; after it
// nothing changes any more.
class TutorialSigns : public Behaviour {
public:
    Ref<GameObject> but;
    std::vector<Ref<GameObject>> buttons;
    std::vector<Ref<GameObject>> signs;
    bool endsTutorial = false;

    static void Describe(Schema<TutorialSigns>& s) {
        s.field("but", &TutorialSigns::but)
            .field("buttons", &TutorialSigns::buttons)
            .atLeast(3)
            .field("signs", &TutorialSigns::signs)
            .atLeast(4)
            .op("HiddenButtonClick", &TutorialSigns::HiddenButtonClick)
            .op("LeftPressed", &TutorialSigns::LeftPressed)
            .op("RightPressed", &TutorialSigns::RightPressed)
            .op("JumpPressed", &TutorialSigns::JumpPressed)
            .op("LeftRelease", &TutorialSigns::LeftRelease)
            .op("RightRelease", &TutorialSigns::RightRelease)
            .op("JumpRelease", &TutorialSigns::JumpRelease)
            .op("PushPressed", &TutorialSigns::PushPressed);
    }

    void OnStart() override;

    void HiddenButtonClick();
    void LeftPressed() { HideSigns(); }
    void RightPressed() { HideSigns(); }
    void JumpPressed() { HideSigns(); }
    void LeftRelease() { ShowStep(1); }
    void RightRelease() { ShowStep(2); }
    void JumpRelease();
    void PushPressed();

private:
    // The buttons taught one by one; later entries are only shown at the end.
    static constexpr size_t kTaught = 3;

    void HideSigns();
    // Button `step` alone among the taught buttons, and its sign.
    void ShowStep(size_t step);
};

}  // namespace glowwood
