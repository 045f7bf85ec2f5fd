#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The character's hearts: how many slots it has and how many are full, shown
// as a row of UI images. Hazards and items change `health` directly; the
// frame tick keeps it within 0 and `numOfHearts` and redraws the row.
class PlayerHealth : public Behaviour {
public:
    int health = 3;
    int numOfHearts = 3;
    Color squareGreen{0.35f, 0.85f, 0.45f, 1};
    Color squareRed{0.85f, 0.25f, 0.25f, 1};
    std::vector<Ref<Image>> squares;

    static inline Ref<PlayerHealth> Instance;

    static void Describe(Schema<PlayerHealth>& s) {
        s.field("health", &PlayerHealth::health)
            .field("numOfHearts", &PlayerHealth::numOfHearts)
            .field("squareGreen", &PlayerHealth::squareGreen)
            .field("squareRed", &PlayerHealth::squareRed)
            .field("squares", &PlayerHealth::squares);
    }

    void OnCreate() override { Instance = Ref<PlayerHealth>(this); }
    void OnStart() override { AddHealth(); }
    void OnFrame() override {
        Health();
        AddHealth();
    }

private:
    void Health();
    void AddHealth();
};

}  // namespace glowwood
