#pragma once
#include <cstdint>

namespace glowwood {

// Game time as the behaviours see it. The world sets these each frame.
struct Time {
    static inline float delta = 0;          // this frame's time, scaled (0 while paused)
    static inline float unscaledDelta = 0;  // this frame's real time
    static inline float fixedDelta = 0.02f; // one physics step of game time
    static inline float scale = 1;          // game speed; 0 freezes physics and waits
    // The player's own game speed (an assist option, 0.6 to 1): it slows the
    // game under whatever `scale` the game logic sets.
    static inline float assist = 1;
    static inline double time = 0;          // game time since the world began, scaled
    static inline int64_t frameCount = 0;   // frames run so far

    static void Reset() {
        delta = unscaledDelta = 0;
        fixedDelta = 0.02f;
        scale = 1;
        assist = 1;
        time = 0;
        frameCount = 0;
    }
};

}  // namespace glowwood
