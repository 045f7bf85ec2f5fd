#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows and hides a pop-up panel; can quit the game.
class PopUp : public Behaviour {
public:
    Ref<GameObject> popup;

    static void Describe(Schema<PopUp>& s) {
        s.field("popup", &PopUp::popup)
            .op("PopUpActive", &PopUp::PopUpActive)
            .op("PopUpUnActive", &PopUp::PopUpUnActive)
            .op("ExitGame", &PopUp::ExitGame);
    }

    void PopUpActive();
    void PopUpUnActive();
    void ExitGame();
};

}  // namespace glowwood
