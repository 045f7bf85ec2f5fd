#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The ending's music (every audio source of its object, under the music
// switch) and its fade (the trigger "fade" of its own animator).
class GameEnding : public Behaviour {
public:
    std::vector<Ref<AudioSource>> source;
    Ref<Animator> anim;

    static inline Ref<GameEnding> Instance;

    static void Describe(Schema<GameEnding>& s) { s.op("Fade", &GameEnding::Fade); }

    void OnCreate() override;
    void OnStart() override;

    void Fade();
};

}  // namespace glowwood
