#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"

namespace glowwood {

// Draws DrawLists into an RGBA8 image in memory: the headless renderer behind
// screenshots and image tests.
//
// Anti-aliasing is 4x multisampling: every pixel has four sample points (a
// rotated grid) that are tested against each triangle with the top-left fill
// rule, so a sample on an edge shared by two triangles belongs to exactly one of
// them and nothing blends twice along the seams of a tessellated shape. Colour
// is computed once per pixel at its centre and blended ("over", straight alpha,
// as SDL_BLENDMODE_BLEND) into the covered samples; the image shows each pixel's
// average. Only pixels on edges keep four samples; the others keep one colour.
//
// Large images are drawn by several threads, each taking a band of rows; the
// result is the same, bit for bit, whatever the number of threads.
class SoftwareRasterizer {
public:
    // `threads` 0 picks a number from the machine and the image height; 1 draws
    // on the calling thread only.
    SoftwareRasterizer(int width, int height, int threads = 0);
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    // A new size; the image becomes transparent black.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Threads() const { return threads_; }

    // Fills the whole image with the colour (clamped to 0..1).
    void Clear(Color color);
    // Draws every batch of the list over the image, in order, with the list's
    // light pass (if any) before the batch it names.
    void Draw(const DrawList& list);
    // Clear(list's clear colour), then Draw(list), each band clearing its own rows.
    void ClearAndDraw(const DrawList& list);

    // The image: width * height pixels of r, g, b, a bytes, rows top to bottom.
    std::span<const std::uint8_t> Pixels() const;
    // One pixel (r, g, b, a); (0, 0, 0, 0) outside the image.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

    struct Band;  // one thread's rows and working memory
    class Workers;
    // A triangle of the list as the bands see it: where its indices start in
    // the list, its batch and the shape (AddTriangles call) it belongs to.
    struct BinnedTriangle {
        int first;
        int batch;
        int shape;
        int rect;  // a plain rectangle drawn whole (its place in the rectangles), or -1
    };
    // A shape that is one flat axis-aligned rectangle: its box and colour.
    struct BinnedRect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::array<std::uint8_t, 4> rgba{};
    };

private:
    void Draw(const DrawList& list, const std::uint32_t* clear);
    // Sorts the list's triangles into the bands whose rows they reach.
    void Bin(const DrawList& list);

    int width_ = 0;
    int height_ = 0;
    int threads_ = 1;
    int askedThreads_ = 0;
    std::vector<std::uint32_t> color_;        // one packed pixel (bytes r, g, b, a)
    std::vector<std::uint8_t> expanded_;      // 1 where the pixel holds four samples
    std::vector<std::uint32_t> block_;        // where they are in its band's pool
    std::vector<std::uint8_t> pending_;       // samples gathered by a run, not yet blended
    std::vector<std::uint32_t> pendingSlot_;  // its entry in the band's pending list
    std::vector<int> rowHead_;                // per row: the flat run's last span, or -1
    std::vector<int> lightStarts_;            // where each texel's span of the light map starts
    std::vector<std::int32_t> lightOffsets_;  // and how far past the texel its first pixel is
    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<int> rowBand_;                // per row: its band
    std::vector<BinnedTriangle> binned_;      // every triangle that reaches the image
    std::vector<BinnedRect> rects_;           // and every plain rectangle
    std::unique_ptr<Workers> workers_;
};

}  // namespace glowwood
