/*
 * Turns a DrawList into SDL_Renderer calls. A frame paints the background, converts the whole
 * vertex list to output pixels once, then walks the batches in order, taking textures from a cache
 * by id and laying the light map in between. The cache outlives the frame: it changes when a new
 * id is drawn or ids are released. ReadPixels reads the back buffer, so it belongs between
 * DrawFrame and Present.
 */
#include "platform/backend/sdl/SdlRenderer.h"

#include <cmath>

namespace glowwood {

// The renderer must still exist here: SDL_DestroyRenderer frees its textures too, and these calls
// would then get dead pointers.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    if (light_) SDL_DestroyTexture(light_);
}

void SdlRenderer::DrawLight(const LightMap& light, const ScreenFit& fit) {
    // SDL_UpdateTexture reads width * 4 bytes for each row, so a shorter buffer would be read past
    // its end; a 4 by 3 map needs 48 bytes.
    if (light.rgba.size() != static_cast<size_t>(light.width) * light.height * 4) return;
    // After a failed creation light_ is null, so the next frame tries again even though the size
    // was already noted.
    if (!light_ || lightWidth_ != light.width || lightHeight_ != light.height) {
        if (light_) SDL_DestroyTexture(light_);
        light_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   light.width, light.height);
        lightWidth_ = light.width;
        lightHeight_ = light.height;
        if (!light_) return;
        SDL_SetTextureBlendMode(light_, SDL_BLENDMODE_MOD);
        SDL_SetTextureScaleMode(light_, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(light_, nullptr, light.rgba.data(), light.width * 4);
    const glm::vec2 at = fit.Offset(), size = fit.game * fit.Scale();
    const SDL_FRect area{at.x, at.y, size.x, size.y};
    SDL_RenderCopyF(renderer_, light_, nullptr, &area);
}

glm::vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Returns nullptr when the list has no such texture or SDL cannot create it. Failures are not
// cached, so the next batch with this id tries again.
SDL_Texture* SdlRenderer::TextureFor(const DrawList& list, TextureId id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) return it->second;
    const Texture* t = list.FindTexture(id);
    if (!t) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, t->rgba.data(), t->width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        texture, t->filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    textures_.emplace(id, texture);
    // Counts uploads, not live textures: an id released and drawn again counts twice.
    ++uploads_;
    return texture;
}

void SdlRenderer::ReleaseTextures(std::span<const TextureId> ids) {
    for (TextureId id : ids) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
}

void SdlRenderer::DrawFrame(const DrawList& list) {
    const ScreenFit fit{list.ScreenSize(), OutputSize()};
    const auto clear = list.ClearColor().ToRGBA8();
    // Without blending, the fill below writes the clear colour as it is, alpha included, instead
    // of mixing it into the black.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (fit.game == fit.drawable) {
        SDL_SetRenderDrawColor(renderer_, clear[0], clear[1], clear[2], clear[3]);
        SDL_RenderClear(renderer_);
    } else {
        // Bars around a game screen of another shape.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const glm::vec2 at = fit.Offset(), size = fit.game * fit.Scale();
        const SDL_FRect area{at.x, at.y, size.x, size.y};
        SDL_SetRenderDrawColor(renderer_, clear[0], clear[1], clear[2], clear[3]);
        SDL_RenderFillRectF(renderer_, &area);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // Colours are clamped here, when drawn.
    const std::vector<Vertex>& in = list.Vertices();
    vertices_.resize(in.size());
    const float scale = fit.Scale();
    const glm::vec2 offset = fit.Offset();
    for (size_t i = 0; i < in.size(); ++i) {
        const auto c = in[i].color.ToRGBA8();
        const glm::vec2 p = in[i].pos * scale + offset;
        vertices_[i] = SDL_Vertex{{p.x, p.y}, {c[0], c[1], c[2], c[3]}, {in[i].uv.x, in[i].uv.y}};
    }
    const std::vector<int>& indices = list.Indices();
    const LightMap& light = list.Light();
    // With three batches, a light batch of 1 is drawn before the second one; 3 matches nothing in
    // the loop and is drawn after it. With no active light, -1 fails both tests.
    const int lightBatch = light.Active() ? light.batch : -1;
    int batchIndex = 0;
    for (const DrawBatch& b : list.Batches()) {
        if (batchIndex++ == lightBatch) DrawLight(light, fit);
        SDL_Texture* texture = nullptr;
        if (b.texture != 0 && !(texture = TextureFor(list, b.texture))) continue;
        // The vertex pointer starts at the batch's first vertex, so the batch's indices count from
        // there, not from the start of the list.
        SDL_RenderGeometry(renderer_, texture, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices.data() + b.firstIndex, b.indexCount);
    }
    if (lightBatch >= batchIndex) DrawLight(light, fit);
}

bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                             std::string* error) const {
    const glm::vec2 size = OutputSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (width <= 0 || height <= 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
            0) {
        if (error) *error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace glowwood
