#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A spawned effect that removes itself: its object is destroyed `seconds`
// of game time after it first becomes active, so hit effects do not pile up
// in a long fight.
class Lifetime : public Behaviour {
public:
    float seconds = 1.0f;

    static void Describe(Schema<Lifetime>& s) { s.field("seconds", &Lifetime::seconds); }

    void OnStart() override { StartSequence(End()); }

private:
    Sequence End();
};

}  // namespace glowwood
