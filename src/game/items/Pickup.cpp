/*
 * Gathers the steps the item behaviours share, so touch handling and stored flags follow one
 * convention: a flag is set by storing kTrue and tested by Flag.
 */
#include "game/items/Pickup.h"

#include <string>

#include "game/audio/GameplaySFX.h"
#include "game/player/Player.h"
#include "game/progress/Keys.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"

namespace glowwood::pickup {

bool IsPlayer(const Collider& other) {
    return other.tag() == "Player";
}

void PlaySound() {
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("respawn", 0.5f);
}

void FreezePlayer() {
    if (!Player::instance) return;
    Player::instance->SetJumpSpeed(0);
    Player::instance->SetSpeed(0);
}

bool Flag(std::string_view key) {
    // The match is exact: any other text, such as "True" or "1", counts as not set.
    return Store::Current().GetString(key) == keys::kTrue;
}

void StoreAndSave(std::string_view key, std::string_view value) {
    Store& s = Store::Current();
    s.SetString(key, std::string(value));
    // Each call saves, so two calls in a row mean two saves.
    s.Save();
}

}  // namespace glowwood::pickup
