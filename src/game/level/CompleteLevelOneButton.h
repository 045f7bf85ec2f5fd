#pragma once
#include <string>
#include <vector>

#include "game/level/CompletionSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends its page on every frame on which its pressure button is pure green
// (no latch: the steps repeat harmlessly while the button stays held).
class CompleteLevelOneButton : public PageEnd {
public:
    Ref<Sprite> button;

    static void Describe(Schema<CompleteLevelOneButton>& s) {
        DescribePage(s);
        s.field("button", &CompleteLevelOneButton::button);
    }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete();
};

}  // namespace glowwood
