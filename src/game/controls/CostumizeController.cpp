/*
 * Lets a button copy be dragged and stores where it was dropped. Dragging places the object in
 * world space, while the drop reads the resulting local position, so the stored numbers are
 * relative to its parent. The key names come from the scene and are checked before anything is
 * written.
 */
#include "game/controls/CostumizeController.h"

#include <algorithm>

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace {
bool IsLayoutKey(const std::string& key) {
    return std::any_of(keys::kLayoutKeys.begin(), keys::kLayoutKeys.end(),
                       [&](const keys::LayoutKeyPair& p) { return key == p.x || key == p.y; });
}
}  // namespace

void CostumizeController::OnDrag(const PointerEventData&) {
    const Camera* cam = Camera::main();
    // The position is taken from touch 0, not from the event, so without a touch or a main camera
    // the object stays put.
    if (Input::touchCount() == 0 || !cam) return;
    glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(Input::GetTouch(0).position, 0.0f));
    transform().SetPosition(glm::vec3(w.x, w.y, 0.0f));
}

void CostumizeController::OnEndDrag(const PointerEventData&) {
    // Only the layout's own keys are written: a mistyped name in a scene must
    // not overwrite some other stored value with a coordinate.
    if (!IsLayoutKey(Xname) || !IsLayoutKey(Yname)) {
        // Logged once per object; later drops are refused without another line.
        if (!reported_)
            Log::Line("CostumizeController on \"" + gameObject().name + "\": Xname \"" + Xname +
                      "\" / Yname \"" + Yname + "\" are not layout keys; the drop is not stored");
        reported_ = true;
        return;
    }
    glm::vec3 local = transform().localPosition();
    Store& s = Store::Current();
    s.SetFloat(Xname, local.x);
    s.SetFloat(Yname, local.y);
    s.Save();
}

}  // namespace glowwood
