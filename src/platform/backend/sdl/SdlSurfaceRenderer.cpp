/*
 * Draws each frame in memory with the software rasterizer, then copies the picture into the
 * window's surface. DrawFrame converts pixels directly when the sizes match, and otherwise scales
 * the picture between black bars. The surface is fetched from SDL on every use and never kept. The
 * window shows nothing new until Present, and ReadPixels reads the surface, not the rasterizer's
 * image.
 */
#include "platform/backend/sdl/SdlSurfaceRenderer.h"

#include <cmath>

#include "platform/backend/sdl/ScreenFit.h"

namespace glowwood {

void SdlSurfaceRenderer::PrepareWindow() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool SdlSurfaceRenderer::Ready(std::string* error) const {
    if (SDL_GetWindowSurface(window_)) return true;
    if (error)
        *error = std::string("the window has no surface to draw into (") + SDL_GetError() + ")";
    return false;
}

glm::vec2 SdlSurfaceRenderer::OutputSize() const {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return {0.0f, 0.0f};
    return {static_cast<float>(s->w), static_cast<float>(s->h)};
}

void SdlSurfaceRenderer::DrawFrame(const DrawList& list) {
    image_.DrawFrame(list);
    // Asked anew each frame: a resized window has a new surface.
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    const SoftwareRasterizer& image = image_.image();
    const int w = image.Width(), h = image.Height();
    if (!out || w <= 0 || h <= 0) return;
    // SDL asks for a mutable pointer, but the pixels are only read here. The surface made from
    // them below borrows this memory, and freeing it leaves the memory alone.
    void* pixels = const_cast<std::uint8_t*>(image.Pixels().data());
    if (w == out->w && h == out->h) {
        const bool lock = SDL_MUSTLOCK(out);
        if (lock && SDL_LockSurface(out) != 0) return;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4, out->format->format,
                          out->pixels, out->pitch);
        if (lock) SDL_UnlockSurface(out);
        return;
    }
    // Bars around a game screen of another shape.
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_Surface* in =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!in) return;
    // A surface with alpha blends by default, which would mix see-through pixels with the black
    // fill; this copies them as they are.
    SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
    const ScreenFit fit{{static_cast<float>(w), static_cast<float>(h)},
                        {static_cast<float>(out->w), static_cast<float>(out->h)}};
    const glm::vec2 at = fit.Offset(), size = fit.game * fit.Scale();
    // SDL_Rect holds whole pixels, so an offset of 12.5 becomes 13.
    SDL_Rect area{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
                  static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
    SDL_BlitScaled(in, nullptr, out, &area);
    SDL_FreeSurface(in);
}

void SdlSurfaceRenderer::Present() {
    SDL_UpdateWindowSurface(window_);
}

bool SdlSurfaceRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                                    std::string* error) const {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    // Without a surface the caller gets a size of 0 by 0 and an empty buffer along with the false.
    width = out ? out->w : 0;
    height = out ? out->h : 0;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    bool fine = out && width > 0 && height > 0;
    if (fine) {
        const bool lock = SDL_MUSTLOCK(out);
        fine = !lock || SDL_LockSurface(out) == 0;
        if (fine) {
            // Rows of the surface may be padded (pitch), while the result is packed at width * 4
            // bytes a row.
            fine = SDL_ConvertPixels(width, height, out->format->format, out->pixels, out->pitch,
                                     SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
            if (lock) SDL_UnlockSurface(out);
        }
    }
    if (!fine && error) *error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    return fine;
}

}  // namespace glowwood
