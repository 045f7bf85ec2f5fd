#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace glowwood {

// Writes an RGBA8 image (width * height pixels of r, g, b, a bytes, rows top to
// bottom) as an 8-bit RGBA PNG. The file is written beside the target and renamed
// over it when complete, so a failed write never leaves a torn file or destroys an
// older one. On failure returns false and, if `error` is given, sets one line
// naming the file and the cause.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height,
              std::string* error);

}  // namespace glowwood
