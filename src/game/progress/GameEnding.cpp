/*
 * OnCreate gathers the sources and the animator and publishes Instance, through which
 * EndAndNextScene reaches Fade; OnStart then starts the sounds.
 */
#include "game/progress/GameEnding.h"

#include "game/audio/SoundSwitches.h"

namespace glowwood {

void GameEnding::OnCreate() {
    source = sound::SourcesOf(gameObject());
    anim = Ref<Animator>(GetComponent<Animator>());
    Instance = Ref<GameEnding>(this);
}

void GameEnding::OnStart() {
    sound::StartOpeningSounds(source, sound::BgmOff());
}

void GameEnding::Fade() {
    if (anim) anim->SetTrigger("fade");
}

}  // namespace glowwood
