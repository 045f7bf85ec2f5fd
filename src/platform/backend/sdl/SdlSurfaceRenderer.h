#pragma once
#include <SDL.h>

#include "platform/backend/sdl/WindowRenderer.h"
#include "platform/render/SoftwareRenderer.h"

namespace glowwood {

// Draws frames with the engine's own software rasterizer and shows them
// through SDL's window surface, with no OpenGL at all. This is how the window
// draws on a machine without a GPU: there OpenGL is Mesa's llvmpipe, which
// draws on the CPU too but maps some 70 MB of libraries (LLVM among them),
// starts a thread per core and takes a tenth of a second to start. Here the
// window shows the very pixels of a headless screenshot (anti-aliased).
//
// The list is drawn at its own screen size; when the window's surface has
// another size (a replay keeps its screen while the window is resized) the
// picture is scaled into it, centred, with black bars.
class SdlSurfaceRenderer : public WindowRenderer {
public:
    // SDL must not put a texture of its own behind the window surface (that
    // would load OpenGL after all): call before anything asks for the
    // window's surface.
    static void PrepareWindow();

    explicit SdlSurfaceRenderer(SDL_Window* window) : window_(window) {}

    // Whether the window has a surface to draw into; false with one line in
    // `error`.
    bool Ready(std::string* error) const;

    void DrawFrame(const DrawList& list) override;
    void Present() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                    std::string* error) const override;
    glm::vec2 OutputSize() const override;

private:
    SDL_Window* window_;
    SoftwareRenderer image_;
};

}  // namespace glowwood
