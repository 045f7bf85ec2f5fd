#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/UIButton.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A panel that takes the whole screen's attention while it is active: the
// UI of its canvas and of every canvas below is hidden (only the panel
// itself is drawn from its canvas), the world is dimmed by `dim`, and
// touches and keys reach only the panel's own buttons (and overlays of
// sort order Canvas::kOverlayOrder and above, such as a fade). The topmost
// open panel (highest canvas sort order, then latest in the hierarchy) is the
// one that counts. Back (Escape, the gamepad's B) clicks `back` when it is
// set; a panel without it (the pause menu) lets the back key through to the
// game. `firstFocus` is the button the keyboard's focus starts on.
class ModalPanel : public Behaviour {
public:
    Ref<UIButton> back;
    Ref<UIButton> firstFocus;
    Color dim{0.02f, 0.03f, 0.06f, 0.72f};

    static void Describe(Schema<ModalPanel>& s) {
        s.field("back", &ModalPanel::back)
            .field("firstFocus", &ModalPanel::firstFocus)
            .field("dim", &ModalPanel::dim);
    }

    void OnCreate() override;
};

}  // namespace glowwood
