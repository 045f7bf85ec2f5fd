#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The credits panel: opening it hides the menu objects listed in `trails`,
// closing it shows them again.
class CreditsPopUp : public Behaviour {
public:
    Ref<GameObject> popup;
    std::vector<Ref<GameObject>> trails;

    static void Describe(Schema<CreditsPopUp>& s) {
        s.field("popup", &CreditsPopUp::popup)
            .field("trails", &CreditsPopUp::trails)
            .op("PopUpActive", &CreditsPopUp::PopUpActive)
            .op("PopUpUnActive", &CreditsPopUp::PopUpUnActive)
            .op("ExitGame", &CreditsPopUp::ExitGame);
    }

    void PopUpActive();
    void PopUpUnActive();
    void ExitGame();
};

}  // namespace glowwood
