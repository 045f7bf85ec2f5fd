#pragma once

namespace glowwood {

// A colour as the game sets it: channels are kept exactly as written (a
// scene's 255 stays 255 for the comparisons) and clamped only when drawn.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

}  // namespace glowwood
