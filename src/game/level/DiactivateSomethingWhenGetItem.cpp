/*
 * Links a trigger area to a stored flag: entering writes it, and creation reads it to decide
 * whether to hide the list.
 */
#include "game/level/DiactivateSomethingWhenGetItem.h"

#include "game/level/CompletionSteps.h"
#include "game/progress/Keys.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"

namespace glowwood {

void DiactivateSomethingWhenGetItem::OnCreate() {
    if (Store::Current().GetString(keys::kDiactivate) == keys::kTrue)
        CompletionSteps::HideAll(diactivate);
}

void DiactivateSomethingWhenGetItem::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    // Entering again just rewrites the same value.
    Store::Current().SetString(keys::kDiactivate, std::string(keys::kTrue));
}

}  // namespace glowwood
