#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/RectTransform.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The layout editor's reset: every copy goes back to its default marker at
// once (the live buttons follow on their next frame) and the ten layout
// floats take the defaults. The writes are not saved here: the next drop
// saves them, and so does leaving or suspending the game.
class DefaultCostumize : public Behaviour {
public:
    std::vector<Ref<RectTransform>> defaultPosition;
    std::vector<Ref<RectTransform>> controllerPosition;

    static void Describe(Schema<DefaultCostumize>& s) {
        s.field("defaultPosition", &DefaultCostumize::defaultPosition)
            .atLeast(5)
            .field("controllerPosition", &DefaultCostumize::controllerPosition)
            .op("ResetCostumize", &DefaultCostumize::ResetCostumize);
    }

    void ResetCostumize();
};

}  // namespace glowwood
