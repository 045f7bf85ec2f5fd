/*
 * Declares the audio registration function; Registry is only forward-declared here.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterAudioComponents(Registry& r);

}  // namespace glowwood
