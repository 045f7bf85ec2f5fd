#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The menus' sound effects: like the gameplay player, but at one volume of
// its own and heard while the game is paused.
class UISFX : public Behaviour {
public:
    float volume = 1.0f;
    std::vector<ClipRef> clips;
    std::vector<Ref<AudioSource>> sources;

    static inline Ref<UISFX> Instance;

    static void Describe(Schema<UISFX>& s) {
        s.field("volume", &UISFX::volume)
            .field("clips", &UISFX::clips)
            .op("PlaySfx", &UISFX::PlaySfx);
    }

    void OnCreate() override;
    void PlaySfx(std::string name);
    // Sets the volume of every source of that name without playing it.
    void SfxVolume(const std::string& name, float vol);
};

}  // namespace glowwood
