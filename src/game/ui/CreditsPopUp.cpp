/*
 * Switches the panel and the listed menu objects in opposite directions, skipping unset
 * references.
 */
#include "game/ui/CreditsPopUp.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace glowwood {

void CreditsPopUp::PopUpActive() {
    if (popup) popup->SetActive(true);
    for (const Ref<GameObject>& t : trails)
        if (t) t->SetActive(false);
}

// Activates every set trail, even one that was already inactive before the panel opened.
void CreditsPopUp::PopUpUnActive() {
    if (popup) popup->SetActive(false);
    for (const Ref<GameObject>& t : trails)
        if (t) t->SetActive(true);
}

void CreditsPopUp::ExitGame() {
    world().Quit();
}

}  // namespace glowwood
