/*
 * Turns trigger contacts with coloured buttons into named effects, which GameplaySFX plays subject
 * to its pause and switch checks.
 */
#include "game/audio/ButtonSound.h"

#include "game/audio/GameplaySFX.h"
#include "game/audio/SoundSwitches.h"
#include "game/level/PuzzleColors.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void ButtonSound::OnTriggerEnter(Collider& other) {
    // The colour must match exactly, and an object without a sprite counts as no match and stays
    // silent.
    if (other.tag() != "Button" || !sound::SpriteShows(other.gameObject(), kPureGreen)) return;
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("buttondown", 0.5f);
}

void ButtonSound::OnTriggerLeave(Collider& other) {
    if (other.tag() != "Button" || !sound::SpriteShows(other.gameObject(), kPureRed)) return;
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("buttonup", 0.5f);
}

}  // namespace glowwood
