/*
 * Builds a coarse light map on the CPU. MapSize picks the texel grid for a screen, and Fill starts
 * every texel at the ambient light, adds each light's falloff in floats and converts the sums to
 * bytes at the end. The caller owns both the output and the scratch buffer.
 */
#include "platform/render/Lighting.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

namespace {

float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN gives 0
}

}  // namespace

glm::ivec2 Lighting::MapSize(glm::vec2 screen) {
    // The cap, here and in texels, keeps the conversion to int in range; NaN or negative sizes
    // fall to the smallest map.
    const float height = screen.y > 0.0f ? std::min(screen.y, 1e5f) : 0.0f;
    // A 1920 x 1080 screen gives 1080 / 90 = 12 pixels a texel and a 160 x 90 map; at 600 high the
    // minimum of 8 applies, giving 75 rows.
    const float texel = std::max(static_cast<float>(kTexel), height / kRows);
    auto texels = [texel](float pixels) {
        if (!(pixels > 0.0f)) return 1;
        return std::max(1, static_cast<int>(std::ceil(std::min(pixels, 1e5f) / texel)));
    };
    return {texels(screen.x), texels(screen.y)};
}

void Lighting::Fill(std::uint8_t* rgba, int width, int height, glm::vec2 screen, Color ambient,
                    std::span<const ScreenLight> lights, std::vector<float>& scratch) {
    if (!rgba || width <= 0 || height <= 0) return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    scratch.resize(count * 3);
    const float base[3] = {Clamp01(ambient.r), Clamp01(ambient.g), Clamp01(ambient.b)};
    for (std::size_t i = 0; i < count; ++i) {
        scratch[i * 3] = base[0];
        scratch[i * 3 + 1] = base[1];
        scratch[i * 3 + 2] = base[2];
    }
    // Texel (i, j) has its centre at ((i + 0.5) * sx, (j + 0.5) * sy) on screen.
    const float sx = screen.x / static_cast<float>(width);
    const float sy = screen.y / static_cast<float>(height);
    // For a screen without area the map stays plain ambient.
    if (sx > 0.0f && sy > 0.0f) {
        for (const ScreenLight& light : lights) {
            const float add[3] = {std::max(light.add.r, 0.0f), std::max(light.add.g, 0.0f),
                                  std::max(light.add.b, 0.0f)};
            // Written as negated comparisons so that NaN radii are skipped too. A centre that is
            // not finite could not be turned into texel indices below.
            if (!(light.radius.x > 0.0f && light.radius.y > 0.0f) ||
                !(add[0] > 0.0f || add[1] > 0.0f || add[2] > 0.0f) ||
                !std::isfinite(light.centre.x) || !std::isfinite(light.centre.y)) {
                continue;
            }
            // The texels whose centres lie within the light's box.
            const auto first = [](float lo, float s) {
                // Solves (i + 0.5) * s >= lo for i. With 12 pixel texels, lo = 30 gives 2, whose
                // centre is exactly 30, and in last hi = 50 gives 3, centred at 42.
                return static_cast<int>(std::ceil(lo / s - 0.5f));
            };
            const auto last = [](float hi, float s) {
                return static_cast<int>(std::floor(hi / s - 0.5f));
            };
            // A light wholly off screen ends up with its first index above its last, so its loops
            // do not run.
            const int i0 = std::max(0, first(light.centre.x - light.radius.x, sx));
            const int i1 = std::min(width - 1, last(light.centre.x + light.radius.x, sx));
            const int j0 = std::max(0, first(light.centre.y - light.radius.y, sy));
            const int j1 = std::min(height - 1, last(light.centre.y + light.radius.y, sy));
            const float kx = sx / light.radius.x, ky = sy / light.radius.y;
            const float cx = light.centre.x / light.radius.x, cy = light.centre.y / light.radius.y;
            for (int j = j0; j <= j1; ++j) {
                const float dy = (static_cast<float>(j) + 0.5f) * ky - cy;
                float* row = scratch.data() + static_cast<std::size_t>(j) * width * 3;
                for (int i = i0; i <= i1; ++i) {
                    const float dx = (static_cast<float>(i) + 0.5f) * kx - cx;
                    const float d2 = dx * dx + dy * dy;
                    // Cuts the corners of the box. Past d2 = 1 the squared falloff would rise
                    // again.
                    if (d2 >= 1.0f) continue;
                    // Halfway out d2 is 0.25 and f is 0.5625.
                    const float f = (1.0f - d2) * (1.0f - d2);
                    row[i * 3] += add[0] * f;
                    row[i * 3 + 1] += add[1] * f;
                    row[i * 3 + 2] += add[2] * f;
                }
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        rgba[i * 4] = Color::ToByte(scratch[i * 3]);
        rgba[i * 4 + 1] = Color::ToByte(scratch[i * 3 + 1]);
        rgba[i * 4 + 2] = Color::ToByte(scratch[i * 3 + 2]);
        rgba[i * 4 + 3] = 255;
    }
}

}  // namespace glowwood
