/*
 * Drives the tutorial by switching entries of two parallel lists, buttons and signs, on and off.
 * Once `endsTutorial` is set, every operation returns at once; only OnStart clears it.
 */
#include "game/ui/TutorialSigns.h"

#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
// Skips an index past the end or an unset entry, so short lists are harmless to the callers.
void Set(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
    if (i < list.size() && list[i]) list[i]->SetActive(on);
}
void SetAll(const std::vector<Ref<GameObject>>& list, bool on) {
    for (size_t i = 0; i < list.size(); ++i) Set(list, i, on);
}
// Entry `only` active, every other entry inactive.
void Only(const std::vector<Ref<GameObject>>& list, size_t only) {
    for (size_t i = 0; i < list.size(); ++i) Set(list, i, i == only);
}
}  // namespace

void TutorialSigns::OnStart() {
    endsTutorial = false;
    SetAll(buttons, false);
    SetAll(signs, false);
}

void TutorialSigns::HiddenButtonClick() {
    if (endsTutorial) return;
    Only(buttons, 0);
    Only(signs, 0);
    if (but) but->SetActive(false);
}

void TutorialSigns::HideSigns() {
    if (endsTutorial) return;
    SetAll(signs, false);
}

// LeftRelease passes 1: button 1 is shown, buttons 0 and 2 are hidden and sign 1 appears. Other
// signs stay as they are, since the press before has hidden them.
void TutorialSigns::ShowStep(size_t step) {
    if (endsTutorial) return;
    for (size_t i = 0; i < kTaught; ++i) Set(buttons, i, i == step);
    Set(signs, step, true);
}

void TutorialSigns::JumpRelease() {
    if (endsTutorial) return;
    SetAll(buttons, false);
    Set(signs, 3, true);
}

void TutorialSigns::PushPressed() {
    if (endsTutorial) return;
    // Covers the whole list, including the entries from kTaught on that ShowStep never touches.
    SetAll(buttons, true);
    SetAll(signs, false);
    endsTutorial = true;
}

}  // namespace glowwood
