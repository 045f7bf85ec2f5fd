/*
 * Restores the stored layout onto the editor copies once at start, then passes their local
 * positions to the live buttons each frame. The live buttons read only the copies, so anything
 * that moves a copy moves its button too.
 */
#include "game/controls/HandleCostumizeSavePosition.h"

#include "game/controls/RectPlacement.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void HandleCostumizeSavePosition::OnStart() {
    const Store& s = Store::Current();
    for (size_t i = 0; i < keys::kLayoutKeys.size(); ++i) {
        float x = s.GetFloat(keys::kLayoutKeys[i].x);
        float y = s.GetFloat(keys::kLayoutKeys[i].y);
        // One zero is enough to skip the pair: a stored (120, 0) leaves the copy where it was.
        if (x == 0 || y == 0) continue;
        if (i < costumizeButtons.size() && costumizeButtons[i])
            PlaceRect(*costumizeButtons[i], glm::vec3(x, y, 0.0f));
    }
}

void HandleCostumizeSavePosition::OnFrame() {
    for (size_t i = 0; i < controllerButtons.size(); ++i) {
        if (!controllerButtons[i] || i >= costumizeButtons.size() || !costumizeButtons[i]) continue;
        PlaceRect(*controllerButtons[i], costumizeButtons[i]->transform().localPosition());
    }
}

}  // namespace glowwood
