#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace glowwood {

// A pressure button or sign is on while its sprite is exactly this green and
// off while it is exactly this red; every puzzle compares against these two.
inline constexpr Color kPureGreen{0, 1, 0, 1};
inline constexpr Color kPureRed{1, 0, 0, 1};

// Whether a watched button or sign is on: its sprite is there and exactly
// pure green. A tinted green, a missing sprite or a destroyed one is off.
inline bool IsPureGreen(const Ref<Sprite>& sprite) {
    return sprite && sprite->color == kPureGreen;
}

// The first `count` sprites of a list all on, tested in order (the first that
// is off ends the test). A list shorter than `count` is never all on.
inline bool FirstAllPureGreen(const std::vector<Ref<Sprite>>& sprites, size_t count) {
    if (sprites.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!IsPureGreen(sprites[i])) return false;
    return true;
}

}  // namespace glowwood
