#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends play on a page once both of its watched pressure buttons are green:
// shows canvas 0, hides canvases 1 and 2 and freezes the character, again on
// every frame while both stay green.
class HandleButton : public Behaviour {
public:
    std::vector<Ref<GameObject>> canvas;
    std::vector<Ref<GameObject>> buttons;

    static void Describe(Schema<HandleButton>& s) {
        s.field("canvas", &HandleButton::canvas)
            .atLeast(3)
            .field("buttons", &HandleButton::buttons)
            .atLeast(2);
    }

    void OnFrame() override;
};

}  // namespace glowwood
