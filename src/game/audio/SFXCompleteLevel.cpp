/*
 * Starts or stops the level-complete sound once on creation and fades it on request.
 */
#include "game/audio/SFXCompleteLevel.h"

#include "game/audio/SoundSwitches.h"
#include "platform/anim/Animator.h"

namespace glowwood {

void SFXCompleteLevel::OnCreate() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) return;
    if (sound::SfxOff())
        source->Stop();
    else
        source->Play();
}

void SFXCompleteLevel::FadeCompleteSFX() {
    // The animator is looked up at each call, and without one the request does nothing.
    if (Animator* anim = GetComponent<Animator>()) anim->SetTrigger("fade");
}

}  // namespace glowwood
