/*
 * Maps trigger contacts with coloured buttons to two chimes, played through the shared GameplaySFX
 * instance if there is one.
 */
#include "game/audio/SignSFX.h"

#include "game/audio/GameplaySFX.h"
#include "game/audio/SoundSwitches.h"
#include "game/level/PuzzleColors.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void SignSFX::OnTriggerEnter(Collider& other) {
    // Only the entering object is tested, so a single green button is enough for the chime.
    if (other.tag() != "Button" || !sound::SpriteShows(other.gameObject(), kPureGreen)) return;
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("signbothgreen", 0.3f);
}

void SignSFX::OnTriggerLeave(Collider& other) {
    if (other.tag() != "Button" || !sound::SpriteShows(other.gameObject(), kPureRed)) return;
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("signred", 0.3f);
}

}  // namespace glowwood
