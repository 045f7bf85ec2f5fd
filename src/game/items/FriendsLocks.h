#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The locks of the pets menu: every frame, the lock images of each unlocked
// pet ("friends" + N = "true") are hidden. Locks are never shown again by code.
class FriendsLocks : public Behaviour {
public:
    std::vector<Ref<GameObject>> friends1;
    std::vector<Ref<GameObject>> friends2;
    std::vector<Ref<GameObject>> friends3;
    std::vector<Ref<GameObject>> friends4;
    std::vector<Ref<GameObject>> friends5;

    static void Describe(Schema<FriendsLocks>& s) {
        s.field("friends1", &FriendsLocks::friends1)
            .field("friends2", &FriendsLocks::friends2)
            .field("friends3", &FriendsLocks::friends3)
            .field("friends4", &FriendsLocks::friends4)
            .field("friends5", &FriendsLocks::friends5);
    }

    void OnFrame() override;
};

}  // namespace glowwood
