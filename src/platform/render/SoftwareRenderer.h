#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRasterizer.h"

namespace glowwood {

// Draws frames into an RGBA image in memory with the software rasterizer. The
// image takes the size of the screen each DrawList was built for.
class SoftwareRenderer : public Renderer {
public:
    // `threads` as for SoftwareRasterizer: 0 picks from the machine, 1 draws on
    // the calling thread only.
    explicit SoftwareRenderer(int threads = 0) : raster_(0, 0, threads) {}

    void DrawFrame(const DrawList& list) override;

    const SoftwareRasterizer& image() const { return raster_; }
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const { return raster_.PixelAt(x, y); }
    // Frames drawn so far.
    int64_t framesDrawn() const { return frames_; }
    // Writes the last frame as a PNG; false with one line in `error`.
    bool WritePng(const std::string& path, std::string* error) const;

private:
    SoftwareRasterizer raster_;
    int64_t frames_ = 0;
};

}  // namespace glowwood
