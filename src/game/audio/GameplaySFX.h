#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Plays the game's sound effects by name, one source per clip, under the
// sound-effect switch and silent while paused. The first one made in a run
// serves every scene; later copies remove themselves.
class GameplaySFX : public Behaviour {
public:
    std::vector<ClipRef> clips;
    std::vector<Ref<AudioSource>> sources;

    static inline Ref<GameplaySFX> instance;

    static void Describe(Schema<GameplaySFX>& s) {
        s.field("clips", &GameplaySFX::clips)
            .op("GamePlaySFXStop", &GameplaySFX::GamePlaySFXStop)
            .op("GamePlaySFXPlay", &GameplaySFX::GamePlaySFXPlay);
    }

    void OnCreate() override;

    void PlaySfx(const std::string& name, float volume);
    void GamePlaySFXStop();
    void GamePlaySFXPlay();
};

// Gives every clip its own source on the player's object (at the same index).
std::vector<Ref<AudioSource>> MakeClipSources(GameObject& object,
                                              const std::vector<ClipRef>& clips);
// Plays (or, with sound effects switched off, stops) every source whose clip
// has that name.
void PlayClipByName(const std::vector<ClipRef>& clips, const std::vector<Ref<AudioSource>>& sources,
                    const std::string& name, float volume);

}  // namespace glowwood
