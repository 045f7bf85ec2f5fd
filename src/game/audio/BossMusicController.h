#pragma once
#include "game/audio/MusicController.h"

namespace glowwood {

// The music-controller pattern as the three boss fights use it. After the
// volume copy of every frame: the fade is asked for again on every frame
// while the boss or the character has no health left (the boss's health
// stays readable after it is gone, so this goes on after its removal); then
// every source pauses while the game is paused, else the music switch.
class BossMusicController : public MusicController {
protected:
    // Whether the boss of this fight has been created and its health is at 0
    // or below.
    virtual bool BossDefeated() const = 0;

    void AfterVolume() override;
};

}  // namespace glowwood
