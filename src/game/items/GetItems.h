#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A permanent item: the fourth heart or the swap ability, whichever of its
// two operations the take button of its message canvas calls. Touching it
// freezes the character and opens the canvas.
class GetItems : public Behaviour {
public:
    static constexpr int kHearts = 4;
    static constexpr int kBonus = 10;

    Ref<GameObject> canvasAlert;

    static void Describe(Schema<GetItems>& s) {
        s.field("canvasAlert", &GetItems::canvasAlert)
            .op("ItemHealth", &GetItems::ItemHealth)
            .op("ItemSwap", &GetItems::ItemSwap);
    }

    void OnTriggerEnter(Collider& other) override;

    // Takes the fourth heart: "health" = "four" (also after "five"), 4 hearts.
    void ItemHealth();
    // Takes the swap ability: the swap button is unlocked for good.
    void ItemSwap();
};

}  // namespace glowwood
