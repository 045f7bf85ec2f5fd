#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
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

    // A bomb's hit gives the character a moment of grace, so that one mistake
    // costs one heart: the other bomb of the pair (or another flyer's, in the
    // same moment) and a hazard the burst knocks it into cost none while it
    // lasts (they still knock back and send it back to its respawn point).
    static constexpr double kBombGrace = 1.0;  // seconds of game time
    void StartGrace() { graceUntil_ = Time::time + kBombGrace; }
    bool InGrace() const { return Time::time < graceUntil_; }
    // Whether a hit now costs a heart: not under the assist mode's no-damage,
    // nor in a moment of grace.
    static bool HitCosts();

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
    double graceUntil_ = -1.0;
    void Health();
    void AddHealth();
};

}  // namespace glowwood
