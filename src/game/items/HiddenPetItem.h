#pragma once
#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On the swap item: once "itemswap" is "true" the item is hidden as soon as
// its scene is made.
class HiddenPetItem : public Behaviour {
public:
    static void Describe(Schema<HiddenPetItem>&) {}
    void OnCreate() override {
        if (pickup::Flag(keys::kItemSwap)) gameObject().SetActive(false);
    }
};

}  // namespace glowwood
