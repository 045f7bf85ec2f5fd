/*
 * Links stored abilities to button visibility: the static Activate methods save a flag, and the
 * per-frame checks read it back. Being static, they let a pickup unlock an ability without holding
 * an instance of this class.
 */
#include "game/items/HandleSwapAndSword.h"

#include "game/controls/HandleCostumize.h"
#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
void Show(const std::vector<Ref<GameObject>>& list, size_t entry, bool on) {
    // Short lists and empty entries are skipped, so a missing button doesn't stop the others from
    // updating.
    if (entry < list.size() && list[entry]) list[entry]->SetActive(on);
}
}  // namespace

void HandleSwapAndSword::ActivateSaveButtonSwap() {
    pickup::StoreAndSave(keys::kSwap, keys::kTrue);
}

void HandleSwapAndSword::ActivateSaveButtonSword() {
    pickup::StoreAndSave(keys::kSword, keys::kTrue);
}

void HandleSwapAndSword::CheckSwapButton() {
    Show(buttonSwap, 0, pickup::Flag(keys::kSwap));
}

void HandleSwapAndSword::CheckSwordButton() {
    Show(buttonSword, 0, pickup::Flag(keys::kSword));
}

void HandleSwapAndSword::HandleCostumizeButton() {
    bool swap = pickup::Flag(keys::kSwap);
    bool sword = pickup::Flag(keys::kSword);
    // The editor copies need both the open editor and the owned ability; closing the editor hides
    // them even when owned.
    if (HandleCostumize::costum) {
        Show(buttonSwap, 1, swap);
        Show(buttonSword, 1, sword);
    } else {
        Show(buttonSwap, 1, false);
        Show(buttonSword, 1, false);
    }
}

}  // namespace glowwood
