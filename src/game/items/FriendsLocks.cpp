/*
 * Polls the unlock flags each frame, so a pet unlocked while the menu exists loses its lock
 * without a call from the pickup.
 */
#include "game/items/FriendsLocks.h"

#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void FriendsLocks::OnFrame() {
    // The order must match kFriendsKeys, where index 0 belongs to pet 1.
    const std::vector<Ref<GameObject>>* locks[keys::kPetCount] = {&friends1, &friends2, &friends3,
                                                                  &friends4, &friends5};
    for (int pet = 0; pet < keys::kPetCount; ++pet) {
        if (!pickup::Flag(keys::kFriendsKeys[static_cast<size_t>(pet)])) continue;
        for (const auto& lock : *locks[pet])
            if (lock) lock->SetActive(false);
    }
}

}  // namespace glowwood
