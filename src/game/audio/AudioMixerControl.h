#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A keyboard control of the mixer's exposed "sfx" level: U held raises it
// and I held lowers it by 50 dB a second of game time. The bound is tested
// before each step, so the level may pass +20 or -80 by one frame's step.
// The value is not stored; it starts from 0 in every scene.
class AudioMixerControl : public Behaviour {
public:
    static constexpr float kDecibelsPerSecond = 50;
    static constexpr float kHighest = 20;
    static constexpr float kLowest = -80;

    float volume = 0;  // decibels, the value last written to "sfx"

    void OnStart() override { volume = 0; }
    void OnFrame() override;
};

}  // namespace glowwood
