/*
 * Decides whether a hit costs a heart, and keeps the heart row in step with the stored upgrade.
 */
#include "game/player/PlayerHealth.h"

#include "game/progress/Keys.h"
#include "game/progress/PlayerOptions.h"
#include "platform/render/Image.h"
#include "platform/store/Store.h"

namespace glowwood {

bool PlayerHealth::HitCosts() {
    if (options::NoDamage()) return false;
    return !Instance || !Instance->InGrace();
}

void PlayerHealth::AddHealth() {
    std::string stored = Store::Current().GetString(keys::kHealth);
    // Any other stored value leaves numOfHearts as it was.
    if (stored == keys::kHealthFour) numOfHearts = 4;
    if (stored == keys::kHealthFive) numOfHearts = 5;
}

void PlayerHealth::Health() {
    if (health > numOfHearts) health = numOfHearts;
    if (health < 0) health = 0;
    // With health 2, numOfHearts 3 and five squares, two are green, one is red and two are hidden.
    for (size_t i = 0; i < squares.size(); ++i) {
        if (!squares[i]) continue;
        int slot = static_cast<int>(i);
        squares[i]->color = slot < health ? squareGreen : squareRed;
        squares[i]->SetEnabled(slot < numOfHearts);
    }
}

}  // namespace glowwood
