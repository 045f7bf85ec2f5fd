#pragma once
#include <string>
#include <vector>

#include "game/level/CompletionSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends its page on every frame on which its first two pressure buttons are
// both pure green at once (say one under a box and one under the player).
class CompleteLevelTwoButton : public Behaviour {
public:
    std::string chapter;
    std::string page;
    std::vector<Ref<Sprite>> buttons;
    Ref<GameObject> canvasController;
    Ref<GameObject> canvasComplete;
    Ref<GameObject> canvasHealthAndPause;
    Ref<GameObject> canvasSwap;

    static void Describe(Schema<CompleteLevelTwoButton>& s) {
        s.field("chapter", &CompleteLevelTwoButton::chapter)
            .field("page", &CompleteLevelTwoButton::page)
            .field("buttons", &CompleteLevelTwoButton::buttons)
            .atLeast(2);
        CompletionSteps::DescribeCanvases(s);
    }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete();
};

}  // namespace glowwood
