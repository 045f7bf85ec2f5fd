#pragma once
#include "platform/core/Color.h"

namespace glowwood {

// A pressure button or sign is on while its sprite is exactly this green and
// off while it is exactly this red; every puzzle compares against these two.
inline constexpr Color kPureGreen{0, 1, 0, 1};
inline constexpr Color kPureRed{1, 0, 0, 1};

}  // namespace glowwood
