#pragma once
#include <array>
#include <cstdint>

namespace glowwood {

// A colour as the game sets it: straight (not premultiplied) red, green, blue
// and alpha. Values are kept exactly as given, so a colour set to 255 reads
// back as 255 and compares equal to 255; only drawing clamps to 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color&) const = default;

    // The drawn 8-bit form (r, g, b, a): each channel clamped to 0..1, then
    // scaled to 0..255 and rounded. A NaN channel draws as 0.
    std::array<std::uint8_t, 4> ToRGBA8() const {
        return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }

    static std::uint8_t ToByte(float v) {
        if (!(v > 0.0f)) return 0;  // also catches NaN
        if (v >= 1.0f) return 255;
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace glowwood
