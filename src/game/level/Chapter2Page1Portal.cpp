/*
 * Polls the button's colour to choose an animation, while the interaction runs separately and ends
 * the page. The two paths share buttonPress, which PressInteractButton sets and OnStart clears.
 */
#include "game/level/Chapter2Page1Portal.h"

#include "game/level/CompletionSteps.h"
#include "game/level/InteractButton.h"
#include "game/level/PuzzleColors.h"

namespace glowwood {

void Chapter2Page1Portal::OnStart() {
    buttonPress = false;
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Chapter2Page1Portal::OnFrame() {
    bool green = IsPureGreen(button);
    // The opposite buttonPress tests keep "green" and "end" from both being set in one frame.
    if (green && !buttonPress && anim) anim->SetTrigger("green");
    if (green && buttonPress && anim) anim->SetTrigger("end");
}

void Chapter2Page1Portal::OnTriggerEnter(Collider& other) {
    InteractButton::ShowForPet(other, interact, true);
}

void Chapter2Page1Portal::OnTriggerLeave(Collider& other) {
    InteractButton::ShowForPet(other, interact, false);
}

void Chapter2Page1Portal::PressInteractButton() {
    buttonPress = true;
    CompletionSteps::HideAll(allCanvasController);
    if (lamp1) lamp1->SetTrigger("on");
    if (lamp2) lamp2->SetTrigger("on");
    StartSequence(LampOn());
    // Runs as soon as the sequence is started, so the page is recorded without waiting for LampOn
    // to show the completion screen.
    CompletionSteps::Record(chapter, page);
}

Sequence Chapter2Page1Portal::LampOn() {
    co_await Wait(WaitTime);
    CompletionSteps::Show(complete);
}

}  // namespace glowwood
