#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/level/CompletionSteps.h"
#include "game/level/PuzzleColors.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A page that ends on every frame on which its first `kButtons` pressure
// buttons are all pure green at once; the pages with two and with three
// buttons differ only in that number.
template <class Self, size_t kButtons>
class CompleteOnGreenButtons : public PageEnd {
public:
    std::vector<Ref<Sprite>> buttons;

    static void Describe(Schema<Self>& s) {
        DescribePage(s);
        s.field("buttons", &CompleteOnGreenButtons::buttons).atLeast(kButtons);
    }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete() {
        if (FirstAllPureGreen(buttons, kButtons)) this->EndPage();
    }
};

}  // namespace glowwood
