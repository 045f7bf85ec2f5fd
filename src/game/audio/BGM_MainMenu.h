#pragma once
#include "game/audio/MusicController.h"

namespace glowwood {

// The main menu's music. Its second track plays at pitch 2 (an octave up and
// twice as fast, which is how the sparkle track is written).
class BGM_MainMenu : public MusicController {
public:
    static void Describe(Schema<BGM_MainMenu>& s) { DescribeMusic(s); }

protected:
    void PrepareSources() override;
};

}  // namespace glowwood
