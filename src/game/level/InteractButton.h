#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows an on-screen interact button while the firefly (tagged "Pet") is in
// this object's trigger area, for interactions that have no trigger handling
// of their own. Nothing else, the character included, shows it.
class InteractButton : public Behaviour {
public:
    Ref<GameObject> interactButton;

    static void Describe(Schema<InteractButton>& s) {
        s.field("interactButton", &InteractButton::interactButton);
    }

    void OnTriggerEnter(Collider& other) override { ShowForPet(other, interactButton, true); }
    void OnTriggerLeave(Collider& other) override { ShowForPet(other, interactButton, false); }

    // The display rule that every firefly interaction shares: a collider
    // tagged "Pet" entering shows `button`, leaving hides it; any other
    // collider changes nothing.
    static void ShowForPet(const Collider& other, const Ref<GameObject>& button, bool show);
};

}  // namespace glowwood
