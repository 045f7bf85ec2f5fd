#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/ScreenFit.h"
#include "platform/backend/sdl/WindowRenderer.h"

namespace glowwood {

// Draws DrawLists with an SDL_Renderer: each batch is one SDL_RenderGeometry
// call; a texture is uploaded the first time its id is drawn and destroyed
// when the list releases it. The list's screen is fitted into the renderer's
// output (ScreenFit). DrawFrame draws into the back buffer; Present() shows it.
// The light pass uploads the list's light map into a small streaming texture
// and stretches it over the game's screen with SDL_BLENDMODE_MOD and linear
// filtering, before the batch the list names.
class SdlRenderer : public WindowRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void DrawFrame(const DrawList& list) override;
    void ReleaseTextures(std::span<const TextureId> ids) override;
    void Present() override { SDL_RenderPresent(renderer_); }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height,
                    std::string* error) const override;
    glm::vec2 OutputSize() const override;
    int uploadedTextures() const { return uploads_; }

private:
    SDL_Texture* TextureFor(const DrawList& list, TextureId id);
    void DrawLight(const LightMap& light, const ScreenFit& fit);

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> vertices_;  // reused every frame
    SDL_Texture* light_ = nullptr;      // the light map, its size kept while it fits
    int lightWidth_ = 0, lightHeight_ = 0;
    int uploads_ = 0;
};

}  // namespace glowwood
