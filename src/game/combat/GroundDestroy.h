#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A one-off event of a page: once the page's sword item is no longer active
// (taken), the ground shakes and sheds debris on every frame for `waitTime`
// seconds, then breaks away; `canvasWaitTime` seconds after it began the
// canvases of `allCanvas` are shown.
class GroundDestroy : public Behaviour {
public:
    Ref<GameObject> ground;
    Ref<GameObject> swordItem;
    TemplateRef fx;
    Ref<GameObject> fxPosition;
    float waitTime = 0;
    float canvasWaitTime = 0;
    std::vector<Ref<GameObject>> allCanvas;
    bool dest = true;

    static void Describe(Schema<GroundDestroy>& s) {
        s.field("ground", &GroundDestroy::ground)
            .field("swordItem", &GroundDestroy::swordItem)
            .field("fx", &GroundDestroy::fx)
            .field("fxPosition", &GroundDestroy::fxPosition)
            .field("waitTime", &GroundDestroy::waitTime)
            .field("canvasWaitTime", &GroundDestroy::canvasWaitTime)
            .field("allCanvas", &GroundDestroy::allCanvas);
    }

    void OnFrame() override;

private:
    Sequence BreakGround(float wait);
    Sequence ShowCanvases(float wait);
};

}  // namespace glowwood
