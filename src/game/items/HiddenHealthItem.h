#pragma once
#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On the fourth-heart item: once "itemhealth" is "true" the item is hidden as
// soon as its scene is made.
class HiddenHealthItem : public Behaviour {
public:
    static void Describe(Schema<HiddenHealthItem>&) {}
    void OnCreate() override {
        if (pickup::Flag(keys::kItemHealth)) gameObject().SetActive(false);
    }
};

}  // namespace glowwood
