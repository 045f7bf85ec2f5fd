#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Drops a fresh copy of `spikes` at its own place every `timerFixed` seconds
// (the first one `timerFixed` after start, each later one a frame more).
class RespawningSpikes : public Behaviour {
public:
    TemplateRef spikes;
    float timerFixed = 0;
    float countDown = 0;

    static void Describe(Schema<RespawningSpikes>& s) {
        s.field("spikes", &RespawningSpikes::spikes)
            .field("timerFixed", &RespawningSpikes::timerFixed);
    }

    void OnStart() override { countDown = timerFixed; }
    void OnFrame() override;
};

}  // namespace glowwood
