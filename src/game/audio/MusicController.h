#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The pattern every music controller follows (main menu, levels and the
// three boss fights). A music object carries two or more audio sources, an
// animator whose trigger "fade" plays its fade-out, and one controller:
//
//  on creation  anim = its own animator; sources 0 and 1 get `volume`;
//               the class's own creation step (PrepareSources); `sources`
//               becomes every audio source of the object; the music switch.
//  every frame  sources 0 and 1 get `volume`; then the class's own frame
//               step (AfterVolume), by default the music switch.
//
// The fade animates the controller's `volume` (the track "<Class>.volume"),
// so it works through the per-frame copy. A boss controller overrides
// AfterVolume with its boss check and pause handling and reuses BGM(),
// PauseSources() and FadeBGM().
class MusicController : public Behaviour {
public:
    float volume = 1.0f;
    std::vector<Ref<AudioSource>> sources;
    Ref<Animator> anim;

    void OnCreate() override;
    void OnFrame() override;

    // Starts the fade.
    void FadeBGM();

protected:
    // Lists the fields and operation every controller shares.
    template <class T>
    static void DescribeMusic(Schema<T>& s) {
        s.field("volume", &T::volume).field("sources", &T::sources).op("FadeBGM", &T::FadeBGM);
    }

    // Runs on creation after the first volume copy, on the sources as the
    // scene set them (before `sources` is replaced).
    virtual void PrepareSources() {}
    // Runs every frame after the volume copy.
    virtual void AfterVolume() { BGM(); }

    // The music switch: every source paused while "bgmon" is "false",
    // otherwise every source resumed.
    void BGM();
    void PauseSources();

private:
    void CopyVolume();
};

}  // namespace glowwood
