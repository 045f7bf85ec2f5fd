/*
 * Handles a one-time message left in the store, applying its effects when the object is created.
 */
#include "game/level/DiactivateHealthAndLightOn.h"

#include "game/level/CompletionSteps.h"
#include "game/progress/Keys.h"
#include "platform/store/Store.h"

namespace glowwood {

void DiactivateHealthAndLightOn::OnCreate() {
    Store& store = Store::Current();
    if (store.GetString(keys::kChapter3End) != keys::kTrue) return;
    if (tree) tree->SetTrigger("light");
    CompletionSteps::HideAll(healthAndHandleActivePortal);
    // Overwriting the message makes the next creation return at the test above; Save makes that
    // last.
    store.SetString(keys::kChapter3End, std::string(keys::kFalse));
    store.Save();
}

}  // namespace glowwood
