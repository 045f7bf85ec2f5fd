#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/RectTransform.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A boss's health at the top of the screen while its fight runs: `bar` is
// shown while the boss (`boss`: "Spider", "Butterfly" or "LastBoz") has
// health left, is on the screen and, when `fight` is set, while that object
// is active (the spider's music, which its waking starts). `fill` stretches
// from the left to the share of the health it had when first seen.
class BossHealthBar : public Behaviour {
public:
    std::string boss;
    Ref<GameObject> fight;
    Ref<GameObject> bar;
    Ref<RectTransform> fill;

    static void Describe(Schema<BossHealthBar>& s) {
        s.field("boss", &BossHealthBar::boss)
            .field("fight", &BossHealthBar::fight)
            .field("bar", &BossHealthBar::bar)
            .field("fill", &BossHealthBar::fill);
    }

    void OnFrame() override;

    // The boss's health now, or -1 when there is no such boss in the scene.
    int Health() const;
    int full = 0;  // the health when first seen
};

}  // namespace glowwood
