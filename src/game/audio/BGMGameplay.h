#pragma once
#include "game/audio/MusicController.h"

namespace glowwood {

// The music of the ordinary levels. It plays on while the game is paused;
// the level-end fade and the spider's wake-up fade it through FadeBGM.
class BGMGameplay : public MusicController {
public:
    static void Describe(Schema<BGMGameplay>& s) { DescribeMusic(s); }
};

}  // namespace glowwood
