#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glowwood {

// The game's icon, drawn with the game's own shapes and software rasterizer:
// a firefly glowing in the night wood, on a rounded square. Any size; the
// desktop's hicolor theme and the web page's manifest take the sizes below.
class Icon {
public:
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};

    // size x size RGBA8 pixels (rows top to bottom); transparent outside the square.
    static std::vector<std::uint8_t> Draw(int size);
    // Writes it as a PNG; false with one line in `error`.
    static bool Write(int size, const std::string& path, std::string* error);
};

}  // namespace glowwood
