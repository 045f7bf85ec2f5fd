/*
 * Draws each frame into the rasterizer's in-memory image, sized to the list's screen, and writes
 * that image out as a PNG on request.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Png.h"

namespace glowwood {

void SoftwareRenderer::DrawFrame(const DrawList& list) {
    const glm::vec2 screen = list.ScreenSize();
    // Rounded to whole pixels; a negative size becomes 0, and WritePng refuses an image with a 0
    // side.
    const int w = std::max(0, static_cast<int>(std::lround(screen.x)));
    const int h = std::max(0, static_cast<int>(std::lround(screen.y)));
    if (w != raster_.Width() || h != raster_.Height()) raster_.Resize(w, h);
    raster_.ClearAndDraw(list);
    ++frames_;
}

bool SoftwareRenderer::WritePng(const std::string& path, std::string* error) const {
    if (frames_ == 0 || raster_.Width() == 0 || raster_.Height() == 0) {
        if (error) *error = path + ": no frame was drawn to write";
        return false;
    }
    return glowwood::WritePng(path, raster_.Pixels(), raster_.Width(), raster_.Height(), error);
}

}  // namespace glowwood
