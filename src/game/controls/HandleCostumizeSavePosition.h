#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/RectTransform.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Puts the editor copies where the player left them (the stored layout, on
// start) and keeps every live on-screen button on its copy, frame by frame.
// Both lists are in layout order: left, right, jump, attack, swap. A stored
// pair with a coordinate of exactly 0 counts as not stored.
class HandleCostumizeSavePosition : public Behaviour {
public:
    std::vector<Ref<RectTransform>> controllerButtons;
    std::vector<Ref<RectTransform>> costumizeButtons;

    static void Describe(Schema<HandleCostumizeSavePosition>& s) {
        s.field("controllerButtons", &HandleCostumizeSavePosition::controllerButtons)
            .field("costumizeButtons", &HandleCostumizeSavePosition::costumizeButtons)
            .atLeast(5);
    }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
