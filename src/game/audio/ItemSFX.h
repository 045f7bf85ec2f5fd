#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An item's sound, played when its object is activated, unless sound
// effects are off when the item starts.
class ItemSFX : public Behaviour {
public:
    Ref<AudioSource> source;

    void OnCreate() override { source = Ref<AudioSource>(GetComponent<AudioSource>()); }
    void OnStart() override;
};

}  // namespace glowwood
