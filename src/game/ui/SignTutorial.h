/*
 * Publishes a panel reference and two operations through the schema, where they are known by the
 * strings given in Describe.
 */
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows and hides one pop-up on request.
class SignTutorial : public Behaviour {
public:
    // May be left unset; both operations then do nothing. Repeating an operation just sets the
    // same state again.
    Ref<GameObject> popup;

    static void Describe(Schema<SignTutorial>& s) {
        s.field("popup", &SignTutorial::popup)
            .op("PopUpActive", &SignTutorial::PopUpActive)
            .op("PopUpUnActive", &SignTutorial::PopUpUnActive);
    }

    void PopUpActive() {
        if (popup) popup->SetActive(true);
    }
    void PopUpUnActive() {
        if (popup) popup->SetActive(false);
    }
};

}  // namespace glowwood
