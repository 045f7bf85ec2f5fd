/*
 * Toggles the panel, doing nothing when none is set, and passes quitting on to the world.
 */
#include "game/ui/PopUp.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace glowwood {

void PopUp::PopUpActive() {
    if (popup) popup->SetActive(true);
}

void PopUp::PopUpUnActive() {
    if (popup) popup->SetActive(false);
}

void PopUp::ExitGame() {
    world().Quit();
}

}  // namespace glowwood
