/*
 * Holds the two sound helpers that are not inline: a colour test and an opening step.
 */
#include "game/audio/SoundSwitches.h"

#include "game/player/Pause.h"
#include "platform/render/Sprite.h"

namespace glowwood::sound {

bool SpriteShows(const GameObject& o, const Color& colour) {
    const Sprite* sprite = o.GetComponent<Sprite>();
    return sprite && sprite->color == colour;
}

void StartOpeningSounds(const std::vector<Ref<AudioSource>>& sources, bool off) {
    if (off)
        PauseAll(sources);
    else
        PlayAll(sources);
    // Runs after PlayAll so that sounds just started are held during a pause.
    if (Pause::pause) PauseAll(sources);
}

}  // namespace glowwood::sound
