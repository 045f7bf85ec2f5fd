/*
 * Ends a page in two stages: the press starts the animations and hides the screens at once, and a
 * sequence does the rest after the delay.
 */
#include "game/level/HandleCompleteLastLevel.h"

#include "game/level/CompletionSteps.h"
#include "game/progress/Keys.h"
#include "platform/store/Store.h"

namespace glowwood {

void HandleCompleteLastLevel::PressedButtonInteract() {
    // Either animator may be unset; that skips its own animation and nothing else.
    if (tree) tree->SetTrigger("light");
    if (portal) portal->SetTrigger("cut");
    CompletionSteps::HideAll(allcanvas);
    StartSequence(CompleteLevel());
}

Sequence HandleCompleteLastLevel::CompleteLevel() {
    co_await Wait(kCompleteDelay);
    CompletionSteps::Show(complete);
    Store& store = Store::Current();
    store.SetString(keys::kChapter3End, std::string(keys::kTrue));
    store.Save();
    CompletionSteps::Record(chapter, page);
}

}  // namespace glowwood
