/*
 * Resets the control layout in two passes over the default markers: the first moves the editor
 * copies, the second writes the same local positions to the store. Everything is matched by index,
 * so marker, copy and key pair i must belong to the same button.
 */
#include "game/controls/DefaultCostumize.h"

#include "game/controls/RectPlacement.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void DefaultCostumize::ResetCostumize() {
    for (size_t i = 0; i < defaultPosition.size(); ++i) {
        if (!defaultPosition[i] || i >= controllerPosition.size() || !controllerPosition[i])
            continue;
        PlaceRect(*controllerPosition[i], defaultPosition[i]->transform().localPosition());
    }
    Store& s = Store::Current();
    // Does not look at the copies, so a default is stored even where its copy is missing.
    for (size_t i = 0; i < keys::kLayoutKeys.size() && i < defaultPosition.size(); ++i) {
        if (!defaultPosition[i]) continue;
        glm::vec3 at = defaultPosition[i]->transform().localPosition();
        s.SetFloat(keys::kLayoutKeys[i].x, at.x);
        s.SetFloat(keys::kLayoutKeys[i].y, at.y);
    }
}

}  // namespace glowwood
