#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

namespace glowwood {

// One light as the screen sees it: centre and radii in pixels, and what it adds
// at its centre (r, g, b, each 0..1 or more; alpha unused).
struct ScreenLight {
    glm::vec2 centre{0, 0};
    glm::vec2 radius{0, 0};
    Color add;
};

// The light map of a frame: a few screen pixels a texel (the light is soft, so
// a coarse map stretched with bilinear filtering shows no steps).
class Lighting {
public:
    // Screen pixels per texel: at least kTexel, and a 90th of the screen's height
    // on taller screens, so that the light looks the same at any resolution and a
    // large screen does not pay for a finer map (the map covers the screen in
    // whole texels).
    static constexpr int kTexel = 8;
    static constexpr int kRows = 90;

    // The map's size for a screen of that many pixels (at least 1 x 1).
    static glm::ivec2 MapSize(glm::vec2 screen);

    // Fills `rgba` (width x height texels, r, g, b, 255) for a screen of
    // `screen` pixels: every texel gets `ambient` plus what each light adds at
    // the texel's centre, add * (1 - d^2)^2 where d is the distance from the
    // light's centre in units of its radii (nothing from d = 1 on), each
    // channel clamped to 0..1. `scratch` is reused between frames.
    static void Fill(std::uint8_t* rgba, int width, int height, glm::vec2 screen, Color ambient,
                     std::span<const ScreenLight> lights, std::vector<float>& scratch);
};

}  // namespace glowwood
