/*
 * Handles the use of a portal: trigger events leave the button's display to InteractButton, and a
 * press reports through both a flag in memory and a stored message.
 */
#include "game/level/Portal.h"

#include "game/level/InteractButton.h"
#include "game/progress/Keys.h"
#include "platform/store/Store.h"

namespace glowwood {

void Portal::OnStart() {
    // The flag is static and outlives the scene, so a use in an earlier scene has to be cleared
    // here.
    light = false;
    anim = Ref<Animator>(GetComponent<Animator>());
}

void Portal::OnTriggerEnter(Collider& other) {
    InteractButton::ShowForPet(other, interact, true);
}

void Portal::OnTriggerLeave(Collider& other) {
    InteractButton::ShowForPet(other, interact, false);
}

void Portal::InteractionPressDown() {
    if (anim) anim->SetBool("cut", true);
    light = true;
    Store& store = Store::Current();
    store.SetString(keys::kTreeLight, std::string(keys::kTrue));
    store.Save();
}

}  // namespace glowwood
