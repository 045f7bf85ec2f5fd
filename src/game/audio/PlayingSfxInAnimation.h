#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Sounds that an object's animations play at chosen frames: operation K
// plays audio source K of the object (held with sound effects off, and
// while the game is paused). An event for a source the object lacks plays
// nothing.
class PlayingSfxInAnimation : public Behaviour {
public:
    std::vector<Ref<AudioSource>> source;

    static void Describe(Schema<PlayingSfxInAnimation>& s) {
        s.op("PlaySfxInAnimationIndex0", &PlayingSfxInAnimation::PlaySfxInAnimationIndex0)
            .op("PlaySfxInAnimationIndex1", &PlayingSfxInAnimation::PlaySfxInAnimationIndex1)
            .op("PlaySfxInAnimationIndex2", &PlayingSfxInAnimation::PlaySfxInAnimationIndex2)
            .op("PlaySfxInAnimationIndex3", &PlayingSfxInAnimation::PlaySfxInAnimationIndex3)
            .op("PlaySfxInAnimationIndex4", &PlayingSfxInAnimation::PlaySfxInAnimationIndex4);
    }

    void OnStart() override;

    void PlaySfxInAnimationIndex0() { PlayIndex(0); }
    void PlaySfxInAnimationIndex1() { PlayIndex(1); }
    void PlaySfxInAnimationIndex2() { PlayIndex(2); }
    void PlaySfxInAnimationIndex3() { PlayIndex(3); }
    void PlaySfxInAnimationIndex4() { PlayIndex(4); }

private:
    void PlayIndex(size_t k);
    bool reported_ = false;
};

}  // namespace glowwood
