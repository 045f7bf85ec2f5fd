#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The fifth-heart item: hidden once taken ("morehealth"), otherwise like the
// fourth heart of GetItems with "five" and 5 hearts.
class GetMoreHealth : public Behaviour {
public:
    static constexpr int kHearts = 5;
    static constexpr int kBonus = 10;

    Ref<GameObject> canvasHealthItem;

    static void Describe(Schema<GetMoreHealth>& s) {
        s.field("canvasHealthItem", &GetMoreHealth::canvasHealthItem)
            .op("MoreHealth", &GetMoreHealth::MoreHealth);
    }

    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    void MoreHealth();
};

}  // namespace glowwood
