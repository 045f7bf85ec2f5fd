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
class CompleteLevelOneButton : public Behaviour {
public:
    std::string chapter;
    std::string page;
    Ref<Sprite> button;
    Ref<GameObject> canvasController;
    Ref<GameObject> canvasComplete;
    Ref<GameObject> canvasHealthAndPause;
    Ref<GameObject> canvasSwap;

    static void Describe(Schema<CompleteLevelOneButton>& s) {
        s.field("chapter", &CompleteLevelOneButton::chapter)
            .field("page", &CompleteLevelOneButton::page)
            .field("button", &CompleteLevelOneButton::button);
        CompletionSteps::DescribeCanvases(s);
    }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete();
};

}  // namespace glowwood
