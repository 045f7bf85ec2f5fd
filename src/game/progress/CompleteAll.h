#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Plays the sounds of its own object when the screen holding it opens, under
// the sound-effect switch; held while the game is paused.
class CompleteAll : public Behaviour {
public:
    std::vector<Ref<AudioSource>> source;

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace glowwood
