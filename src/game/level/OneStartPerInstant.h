#pragma once
#include "platform/core/Time.h"

namespace glowwood {

// Some page endings start one more timed sequence on every frame while their
// condition holds, and every one of them repeats the same steps when its wait
// ends. While the game is paused, game time stands still but frames go on:
// each paused frame would add a sequence that ends at the very same moment as
// the one before with the very same effect, piling up without bound. This
// lets one start through per moment of game time; in play, when time moves
// every frame, it lets every start through.
class OneStartPerInstant {
public:
    bool Take() {
        if (taken_ && Time::time == last_) return false;
        taken_ = true;
        last_ = Time::time;
        return true;
    }

private:
    bool taken_ = false;
    double last_ = 0;
};

}  // namespace glowwood
