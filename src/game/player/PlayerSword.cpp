/*
 * Reads the store every frame, so a sword collected mid-scene takes effect without reloading;
 * nothing here reverses it.
 */
#include "game/player/PlayerSword.h"

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void PlayerSword::OnFrame() {
    if (Store::Current().GetString(keys::kSword) != keys::kTrue) return;
    if (anim) anim->SetLayerWeight(kSwordLayer, 1);
    if (btnAttack) btnAttack->SetActive(true);
}

}  // namespace glowwood
