#pragma once
#include <array>
#include <cstdint>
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
class SoftwareRasterizer {
public:
    SoftwareRasterizer(int width, int height);

    // A new size; the image becomes transparent black.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the whole image with the colour (clamped to 0..1).
    void Clear(Color color);
    // Draws every batch of the list over the image, in order.
    void Draw(const DrawList& list);

    // The image: width * height pixels of r, g, b, a bytes, rows top to bottom.
    std::span<const std::uint8_t> Pixels() const;
    // One pixel (r, g, b, a); (0, 0, 0, 0) outside the image.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> color_;     // one packed pixel (bytes r, g, b, a)
    std::vector<std::uint8_t> expanded_;   // 1 where the pixel holds four samples
    std::vector<std::uint32_t> block_;     // where they are in pool_
    std::vector<std::uint32_t> pool_;      // four samples per block
    std::size_t poolUsed_ = 0;             // the part of pool_ handed out
    std::vector<std::uint32_t> freeBlocks_;
    // Edge samples gathered while a shape is drawn, blended when it ends.
    std::vector<std::uint8_t> pending_;       // per pixel: the samples gathered
    std::vector<std::uint32_t> pendingSlot_;  // its entry in pendingList_
    std::vector<std::uint32_t> pendingList_;  // entries: pixel index, a colour per sample
    // Row by row, the sample runs of the current flat-colour shape.
    std::vector<int> rowHead_;
    std::vector<int> spans_;
    std::vector<int> spanRows_;
};

}  // namespace glowwood
