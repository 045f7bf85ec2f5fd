#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/Color.h"

namespace glowwood {

// One corner of a drawn triangle, in screen pixels (x right, y down, the top-left
// corner of the screen is (0, 0) and pixel (i, j) covers [i, i+1) x [j, j+1)).
// The colour is straight alpha and is used as set: the renderer clamps each vertex
// colour to 0..1 and then interpolates across the triangle. For a textured batch
// the texel is multiplied by the interpolated colour (the tint); uv is 0..1 across
// the texture, (0, 0) at its top-left corner.
struct Vertex {
    glm::vec2 pos{0.0f, 0.0f};
    Color color;
    glm::vec2 uv{0.0f, 0.0f};
};

// Handle of a bitmap in a DrawList's texture registry; 0 means "no texture".
using TextureId = std::uint32_t;

enum class TextureFilter { Nearest, Linear };

// An RGBA8 bitmap (bytes r, g, b, a per pixel, rows top to bottom, straight alpha).
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    TextureFilter filter = TextureFilter::Linear;
};

// A run of triangles that share one texture (or none). Indices are relative to
// firstVertex, so a batch maps one to one onto SDL_RenderGeometry with
// (vertices + firstVertex, vertexCount, indices + firstIndex, indexCount).
struct DrawBatch {
    TextureId texture = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
};

// The light that falls on the world: a small RGBA8 image (r, g, b, 255 per
// texel, rows top to bottom) stretched over the whole screen with bilinear
// filtering, texel centres at ((i + 0.5) * W / width, (j + 0.5) * H / height)
// and the edge texels held beyond them. What the batches before `batch` drew
// is multiplied by it, channel by channel (alpha untouched), as
// SDL_BLENDMODE_MOD does; the batches from `batch` on are drawn over the lit
// picture. An empty map (width 0) means no light pass.
struct LightMap {
    int width = 0;
    int height = 0;
    int batch = 0;
    std::vector<std::uint8_t> rgba;

    bool Active() const { return width > 0 && height > 0; }
};

// A frame's drawing in screen pixels: triangles in the order they are to be drawn
// (later ones over earlier ones), blended with straight alpha ("over":
// dst = src * a + dst * (1 - a), as SDL_BLENDMODE_BLEND does). Both the window
// renderer and the software rasterizer draw exactly these triangles.
//
// The list also holds the texture registry. Textures outlive Clear(): they stay
// until ReleaseTexture(), and ids are never reused, so a renderer may cache its
// own copy of a texture by id. A batch that names an unknown texture is skipped.
class DrawList {
public:
    // Forgets this frame's triangles and light pass; textures, the screen size
    // and the clear colour stay.
    void Clear();

    // The screen the triangles are meant for (pixels) and the colour it is
    // cleared to before they are drawn (used as set; renderers clamp it).
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    glm::vec2 ScreenSize() const { return screenSize_; }
    void SetClearColor(Color color) { clearColor_ = color; }
    Color ClearColor() const { return clearColor_; }

    // Appends triangles: `indices` (three per triangle) index into `vertices`.
    // Indices out of range drop the whole call. Consecutive calls with the same
    // texture share one batch.
    void AddTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                      TextureId texture = 0);

    // A textured rectangle from `topLeft` to `topLeft + size` (screen pixels),
    // showing the part of the texture between uvMin and uvMax, tinted by `tint`.
    void AddQuad(TextureId texture, glm::vec2 topLeft, glm::vec2 size, Color tint = {},
                 glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});

    // Puts the light pass here: everything added so far is lit by a map of
    // width x height texels, filled in through the returned bytes (kept between
    // frames, so a warm frame allocates nothing); what is added afterwards
    // starts a new batch and is drawn over the lit picture. Sizes below 1 give
    // no light pass (and nullptr).
    std::uint8_t* SetLight(int width, int height);
    const LightMap& Light() const { return light_; }

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    // Where each AddTriangles call (one shape) begins, as a position in Indices().
    // Renderers may treat a shape's triangles as one piece; the window ignores it.
    const std::vector<int>& ShapeStarts() const { return shapeStarts_; }
    bool Empty() const { return batches_.empty(); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Registers an RGBA8 bitmap of width x height (rgba.size() must be
    // width * height * 4, both sides > 0); returns its id, or 0 when the sizes
    // do not fit.
    TextureId AddTexture(int width, int height, std::vector<std::uint8_t> rgba,
                         TextureFilter filter = TextureFilter::Linear);
    // Drops a texture; releasing 0 or an unknown id does nothing.
    void ReleaseTexture(TextureId id);
    // The texture of that id, or nullptr.
    const Texture* FindTexture(TextureId id) const;
    int TextureCount() const { return static_cast<int>(textures_.size()); }
    // The ids released since the last call (for renderers that keep their own copy).
    std::vector<TextureId> TakeReleasedTextures();

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<int> shapeStarts_;
    LightMap light_;
    bool newBatch_ = false;  // the next triangles start a batch of their own
    std::unordered_map<TextureId, Texture> textures_;
    std::vector<TextureId> released_;
    TextureId nextTexture_ = 1;
    glm::vec2 screenSize_{1280.0f, 720.0f};
    Color clearColor_{0, 0, 0, 1};
};

}  // namespace glowwood
