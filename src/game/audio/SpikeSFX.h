#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The sounds of a spike's animation: source 0 for "up", source 1 for any
// other word. Silent while paused; stopped with sound effects off.
class SpikeSFX : public Behaviour {
public:
    std::vector<Ref<AudioSource>> sources;

    static inline Ref<SpikeSFX> Instance;

    static void Describe(Schema<SpikeSFX>& s) { s.op("SpikesSfx", &SpikeSFX::SpikesSfx); }

    void OnCreate() override { Instance = Ref<SpikeSFX>(this); }
    void OnStart() override;

    void SpikesSfx(std::string name);
};

}  // namespace glowwood
