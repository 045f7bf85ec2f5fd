#pragma once
#include <span>

#include "platform/render/DrawList.h"

namespace glowwood {

// Puts a frame's DrawList on a screen: the window's SDL renderer, or the
// software rasterizer for headless screenshots and image tests.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Clears to the list's clear colour and draws its batches in order.
    virtual void DrawFrame(const DrawList& list) = 0;
    // The list dropped these textures; a renderer holding its own copy of one
    // (an uploaded GPU texture) frees it.
    virtual void ReleaseTextures(std::span<const TextureId> ids) {}
};

}  // namespace glowwood
