#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/DragHandler.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// One draggable copy of an on-screen button in the layout editor. While it
// is dragged (with a finger or the mouse) it sits under the first touch; at
// the drop its local position is stored under `Xname` and `Yname` (one of the
// five layout key pairs) and saved at once.
class CostumizeController : public Behaviour, public DragHandler {
public:
    std::string Xname;
    std::string Yname;

    static void Describe(Schema<CostumizeController>& s) {
        s.field("Xname", &CostumizeController::Xname).field("Yname", &CostumizeController::Yname);
    }

    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;

private:
    bool reported_ = false;
};

}  // namespace glowwood
