/*
 * Declares the entry point that registers the audio subsystem's behaviours.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterAudioBehaviours(Registry& r);

}  // namespace glowwood
