#pragma once
#include "sfxgen/GeneratedClip.h"

namespace glowwood {

// The game's music, composed in code: stereo 16-bit at 22050 Hz once written.
// Every piece but the level-complete jingle loops without a seam.
class Music {
public:
    static constexpr int kSampleRate = 22050;

    // Main menu: a gentle tune in F major with harp, celesta and flute.
    static GeneratedClip Menu(int take);
    // The main menu's second track, which the menu plays at pitch 2: written an
    // octave low and at half speed, twice as long as "menu", so that at pitch 2
    // it lines up with it bar for bar.
    static GeneratedClip MenuSparkle(int take);
    // Ordinary pages: a playful walk in G major with flute and pizzicato.
    static GeneratedClip Level(int take);
    // A quiet forest (wind, birds) for a level's second music track.
    static GeneratedClip Forest(int take);
    // Boss fights, tenser.
    static GeneratedClip Spider(int take);
    static GeneratedClip Butterfly(int take);
    static GeneratedClip LastBoss(int take);
    // The ending: warm and slow, in C major.
    static GeneratedClip Ending(int take);
    // The short level-complete fanfare (does not loop).
    static GeneratedClip Complete(int take);
};

}  // namespace glowwood
