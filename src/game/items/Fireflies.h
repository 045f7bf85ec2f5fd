#pragma once
#include <string>
#include <vector>

#include "game/items/FireflyBase.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly companion of the levels. It drifts after the follow point
// "FirefliesPoint" near the character; the swap button hands control to it,
// and then it flies towards the finger while the character stands still, the
// on-screen buttons vanish and the camera follows it. While `swap` is set the
// player steers the firefly instead of the character.
class Fireflies : public FireflyBase {
public:
    static constexpr const char* kFollowPointName = "FirefliesPoint";

    float timerFollow = 0;  // world units per second towards the follow point
    Ref<GameObject> petPoint;
    std::vector<Ref<Image>> allbuttons;
    Ref<GameObject> handleSwapCanvas;

    static inline bool swap = false;

    static void Describe(Schema<Fireflies>& s) {
        s.field("timerFollow", &Fireflies::timerFollow)
            .field("allbuttons", &Fireflies::allbuttons)
            .field("handleSwapCanvas", &Fireflies::handleSwapCanvas)
            .field("light1", &Fireflies::light1)
            .field("light2", &Fireflies::light2)
            .op("Swap", &Fireflies::Swap);
    }

    // The keys that steer the firefly instead of pressing the character's
    // buttons while it is steered.
    static inline const std::vector<std::string> kSteerKeys{"Left", "Right", "Up", "Down",
                                                            "A",    "D",     "W",  "S"};

    void OnStart() override;
    void OnDestroy() override;
    void OnPhysicsStep() override {
        FollowPlayer();
        MoveWhenTouch();
    }
    void OnFrame() override { SwitchFriends(); }

    // The swap button: control to the firefly, or back to the character.
    void Swap();

private:
    void FollowPlayer();
};

}  // namespace glowwood
