/*
 * Compares each frame's hearts with the previous frame's: 3 to 2 gives kHit, 2 to 0 gives kDeath.
 */
#include "app/Rumble.h"

namespace glowwood {

std::optional<RumbleWatch::Shake> RumbleWatch::Frame(std::optional<int> hearts) {
    const std::optional<int> before = last_;
    last_ = hearts;
    if (!hearts || !before || *hearts >= *before) return std::nullopt;
    return *hearts <= 0 ? kDeath : kHit;
}

}  // namespace glowwood
