#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Puts the Settings panel's options into effect on every frame: the music
// and sound-effect volumes on the mixer and the assist mode's game speed on
// the clock. It rides on the gameplay sound player, which every scene holds
// and which outlives scene loads.
class ApplyPlayerOptions : public Behaviour {
public:
    static void Describe(Schema<ApplyPlayerOptions>&) {}
    void OnCreate() override { Apply(); }
    void OnFrame() override { Apply(); }
    static void Apply();
};

}  // namespace glowwood
