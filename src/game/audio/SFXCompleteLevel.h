#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The level-complete sound: the audio source of its own object plays when
// the object is first active (stopped with sound effects off) and fades out
// through its own animator's trigger "fade".
class SFXCompleteLevel : public Behaviour {
public:
    static void Describe(Schema<SFXCompleteLevel>& s) {
        s.op("FadeCompleteSFX", &SFXCompleteLevel::FadeCompleteSFX);
    }

    void OnCreate() override;
    void FadeCompleteSFX();
};

}  // namespace glowwood
