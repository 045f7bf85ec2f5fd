#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace glowwood {

// What the window needs of its renderer besides drawing frames: DrawFrame
// draws into a back buffer (the list's screen fitted into the output, with
// bars where the shapes differ, see ScreenFit), Present() shows it.
// SdlRenderer draws with an SDL_Renderer, SdlSurfaceRenderer with the engine's
// own rasterizer into the window's surface.
class WindowRenderer : public Renderer {
public:
    virtual void Present() = 0;
    // The back buffer as RGBA8 rows top to bottom (before Present()); false
    // with one line in `error`.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                            std::string* error) const = 0;
    // The output in pixels.
    virtual glm::vec2 OutputSize() const = 0;
};

}  // namespace glowwood
