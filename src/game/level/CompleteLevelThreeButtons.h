#pragma once
#include <string>
#include <vector>

#include "game/level/CompletionSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends its page on every frame on which its first three pressure buttons are
// all pure green at once.
class CompleteLevelThreeButtons : public Behaviour {
public:
    std::string chapter;
    std::string page;
    std::vector<Ref<Sprite>> buttons;
    Ref<GameObject> canvasController;
    Ref<GameObject> canvasComplete;
    Ref<GameObject> canvasHealthAndPause;
    Ref<GameObject> canvasSwap;

    static void Describe(Schema<CompleteLevelThreeButtons>& s) {
        s.field("chapter", &CompleteLevelThreeButtons::chapter)
            .field("page", &CompleteLevelThreeButtons::page)
            .field("buttons", &CompleteLevelThreeButtons::buttons)
            .atLeast(3);
        CompletionSteps::DescribeCanvases(s);
    }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete();
};

}  // namespace glowwood
