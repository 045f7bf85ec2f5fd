/*
 * Swaps two groups of objects by switching one on and the other off, and records which is showing
 * in a static flag that OnCreate clears.
 */
#include "game/controls/HandleCostumize.h"

#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
void SetAll(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const auto& o : list)
        if (o) o->SetActive(on);
}
}  // namespace

void HandleCostumize::CostumizeBegan() {
    costum = true;
    SetAll(costumize, true);
    SetAll(allsetting, false);
}

void HandleCostumize::CostumizeExit() {
    costum = false;
    SetAll(costumize, false);
    SetAll(allsetting, true);
}

}  // namespace glowwood
