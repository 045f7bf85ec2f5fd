/*
 * Adds the AudioSource type to a registry under the name "AudioSource".
 */
#include "platform/audio/Register.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterAudioComponents(Registry& r) { r.add<AudioSource>("AudioSource"); }

}  // namespace glowwood
