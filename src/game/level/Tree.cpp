/*
 * Runs a page's ending from two signals: the stored message lights the tree, and the flag in
 * memory hides the screens and starts the ending.
 */
#include "game/level/Tree.h"

#include "game/level/CompletionSteps.h"
#include "game/level/Portal.h"
#include "game/progress/Keys.h"
#include "platform/store/Store.h"

namespace glowwood {

void Tree::OnStart() {
    // A flag left set by an earlier scene would otherwise end this page on its first frame.
    Portal::light = false;
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Tree::OnFrame() {
    Store& store = Store::Current();
    if (store.GetString(keys::kTreeLight) == keys::kTrue) {
        if (anim) anim->SetTrigger("light");
        // Overwriting the message makes the trigger fire once per message, not on every frame.
        store.SetString(keys::kTreeLight, std::string(keys::kFalse));
        store.Save();
    }
    if (Portal::light) {
        CompletionSteps::HideAll(allCanvas);
        // Two paused frames at game time 12.5 start one sequence, not two.
        if (starts_.Take()) StartSequence(EndChapter1());
    }
}

Sequence Tree::EndChapter1() {
    co_await Wait(waitTime);
    CompletionSteps::Record(chapter, page);
    CompletionSteps::Show(complate);
}

}  // namespace glowwood
