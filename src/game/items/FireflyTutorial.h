#pragma once
#include "game/items/FireflyBase.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The tutorial's firefly: under the finger from its start to its end, with
// the chosen pet's look. It never follows, never swaps and leaves
// Fireflies::swap alone.
class FireflyTutorial : public FireflyBase {
public:
    static void Describe(Schema<FireflyTutorial>& s) {
        s.field("light1", &FireflyTutorial::light1).field("light2", &FireflyTutorial::light2);
    }

    void OnStart() override {
        TakeOwnParts();
        swapPlayer = true;
    }
    void OnPhysicsStep() override { MoveWhenTouch(); }
    void OnFrame() override { SwitchFriends(); }
};

}  // namespace glowwood
