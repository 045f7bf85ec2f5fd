#pragma once
#include <string>

#include "game/level/CompletionSteps.h"
#include "game/level/OneStartPerInstant.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends the butterfly boss's page: on every frame on which the butterfly's
// health is 0 or less (read through Butterfly::Instance, also after the boss
// is gone) it starts one more one-second wait, after which the page's
// completion steps run. Every wait repeats the same steps.
class Chapter4Complete : public PageEnd {
public:
    static void Describe(Schema<Chapter4Complete>& s) { DescribePage(s); }

    void OnFrame() override { CheckComplete(); }

private:
    void CheckComplete();
    Sequence Finish();

    OneStartPerInstant starts_;
};

}  // namespace glowwood
