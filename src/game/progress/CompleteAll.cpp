/*
 * Collects the object's audio sources on creation, so they are ready when OnStart() plays them.
 */
#include "game/progress/CompleteAll.h"

#include "game/audio/SoundSwitches.h"

namespace glowwood {

void CompleteAll::OnCreate() {
    source = sound::SourcesOf(gameObject());
}

void CompleteAll::OnStart() {
    sound::StartOpeningSounds(source, sound::SfxOff());
}

}  // namespace glowwood
