#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/Lighting.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRaster.h"

namespace glowwood {

class AmbientLight;
class Camera;
class Canvas;
class Image;
class Light;
class Sprite;
class Text;
class WorldDrawable;
class UIButton;

// The drawing's part of the frame. At Present it builds the frame's DrawList
// (in screen pixels, y down) and hands it to the renderer:
//  1. the screen is cleared to the main camera's background;
//  2. every active Sprite and WorldDrawable (particles), lowest sortOrder
//     first (equal orders in the order their objects were made), through its
//     object's world transform and the main camera; a sprite with a glow gets
//     a soft light right behind it;
//  3. with an active AmbientLight of some darkness, the light pass: what the
//     sprites drew is multiplied by the light of the ambient and of every
//     active Light (see Lighting);
//  4. every active Canvas, lowest sortOrder first, depth first through its
//     objects: each Image over its rectangle, each Text in it.
// Without a renderer Present does nothing at all, so headless runs that take
// no screenshot pay nothing for drawing.
class RenderSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int Order() const override { return 100; }
    void Present() override;

    // The renderer that receives each frame (null: no drawing). The caller
    // keeps ownership and detaches it before destroying it.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // A held UI button is drawn this much smaller and its colours this much
    // darker; the keyboard's focus is a ring of kFocusRing around its button.
    static constexpr float kPressedScale = 0.92f;
    static constexpr float kPressedShade = 0.72f;
    static constexpr Color kFocusRing{1.0f, 0.9f, 0.45f, 1.0f};

    // Builds this frame's DrawList for the current screen (Input::screenSize()).
    void Build();
    // Build(), then the renderer's DrawFrame (nothing without a renderer).
    void Draw();

    const DrawList& drawList() const { return list_; }

    // Where each text of the last Build() went (kept only while reporting is
    // on): its box and its block of lines on the screen (pixels, y down) and
    // whether the block fits its box.
    struct TextReport {
        const GameObject* object;
        std::string shown;
        glm::vec2 boxMin, boxMax;
        glm::vec2 blockMin, blockMax;
        bool fits;
    };
    void ReportTexts(bool on) { reportTexts_ = on; }
    const std::vector<TextReport>& textReports() const { return textReports_; }
    TextRaster& textRaster() { return text_; }

    // World points to screen pixels (y down) through a camera of that place
    // and size; without a camera, the world's origin as a camera of size 5
    // sees it.
    static glm::mat3 WorldToScreen(const Camera* camera, glm::vec2 screen);

    // One shape of the drawn kinds, as sprites, images and particles draw
    // them: `points` for triangles and polygons (a polygon without points is
    // its size's rectangle), `cornerRadius` for rounded rectangles.
    static void DrawShape(DrawList& list, ShapeKind kind, const glm::mat3& toScreen, glm::vec2 size,
                          float cornerRadius, const std::vector<glm::vec2>* points,
                          const ShapeStyle& style);

private:
    struct Item {
        int sortOrder;
        int sequence;
        Behaviour* what;
        WorldDrawable* drawable = nullptr;  // drawn by itself (particles), else a sprite
        bool operator<(const Item& o) const {
            return sortOrder != o.sortOrder ? sortOrder < o.sortOrder : sequence < o.sequence;
        }
    };

    // A part of the screen (pixels, x0 <= x < x1, y0 <= y < y1) that an opaque,
    // unturned rectangle covers whole: what is drawn there before it cannot show.
    struct Cover {
        int item;  // its place in sprites_
        float x0, y0, x1, y1;
    };
    // Finds the covers of this frame's sprites.
    void FindCovers(const glm::mat3& view);
    // Draws the sprite, `item` in sprites_: not at all when a cover drawn later
    // hides it whole, and a plain rectangle only where none does.
    void DrawSprite(const Sprite& sprite, const glm::mat3& view, int item = -1);
    // The light pass over what is drawn so far.
    void DrawLight(const AmbientLight& ambient, const glm::mat3& view, glm::vec2 screen);
    // Draws an object of a canvas and its children; min and max are its
    // rectangle in its own space.
    // `post` is a screen-space map over the subtree (a held button's sink),
    // `pressed` darkens its images, `shown` is false for objects of an open
    // panel's canvas that are not the panel's own.
    void DrawUI(GameObject& o, const glm::mat3& view, glm::vec2 min, glm::vec2 max,
                const glm::mat3& post, bool pressed, bool shown);
    void DrawImage(const Image& image, const glm::mat3& toScreen, glm::vec2 min, glm::vec2 max,
                   bool pressed);
    void DrawFocusRing(const GameObject& o, const glm::mat3& toScreen, glm::vec2 min,
                       glm::vec2 max);
    void DrawText(const Text& text, const glm::mat3& toScreen, glm::vec2 min, glm::vec2 max);
    void TextFailed(std::string_view error);

    DrawList list_;
    TextRaster text_;
    std::vector<Item> sprites_;  // reused every frame
    std::vector<Item> canvases_;
    std::vector<Cover> covers_;  // reused every frame
    std::vector<const Light*> lights_;
    std::vector<ScreenLight> screenLights_;
    std::vector<float> lightScratch_;
    Renderer* renderer_ = nullptr;
    bool textErrorLogged_ = false;
    const GameObject* modalRoot_ = nullptr;
    float alpha_ = 1.0f;  // the alpha of the canvas being drawn
    const UIButton* focused_ = nullptr;
    bool reportTexts_ = false;
    std::vector<TextReport> textReports_;
};

}  // namespace glowwood
