#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A gear's continuous sound, held every frame while sound effects are off
// and while the game is paused, resumed otherwise.
class GearSFX : public Behaviour {
public:
    Ref<AudioSource> source;

    void OnStart() override { source = Ref<AudioSource>(GetComponent<AudioSource>()); }
    void OnFrame() override;
};

}  // namespace glowwood
