/*
 * Turns the world's active components into one draw list per frame and passes it to the renderer,
 * if there is one. Build gathers sprites, lights and canvases in a single pass, sorts them, then
 * emits the world, the light map and the UI in that order. World items go through a view matrix
 * that maps world units to screen pixels, and UI objects are walked recursively from their canvas
 * with the same matrix. Members such as alpha_, modalRoot_ and focused_ carry per-frame or
 * per-canvas state into the recursive calls, so Build must set them before it calls DrawUI. The
 * sprite, cover and light lists hold raw pointers or indexes that are good only for the build that
 * filled them.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Prompts.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISystem.h"
#include "platform/render/WorldDrawable.h"

namespace glowwood {

namespace {

// The object's world matrix as seen along the screen axis: x and y of its
// local axes and its origin. A half turn about the vertical axis shows as a
// mirrored x axis; a negative scale likewise.
glm::mat3 Flatten(const glm::mat4& m) {
    // GLM stores columns, so these nine values are the x axis, the y axis and the origin, which a
    // 4x4 matrix keeps in column 3. The z parts are dropped, so depth has no effect on the place
    // or size of what is drawn.
    return glm::mat3(m[0][0], m[0][1], 0.0f, m[1][0], m[1][1], 0.0f, m[3][0], m[3][1], 1.0f);
}

glm::mat3 Translate(glm::vec2 by) {
    glm::mat3 m(1.0f);
    m[2][0] = by.x;
    m[2][1] = by.y;
    return m;
}

// The third coordinate of 1 is what lets the translation column take part.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// A triangle filling a size.x by size.y box centred on the origin, pointing up.
void BoxTriangle(glm::vec2 size, glm::vec2 (&out)[3]) {
    const glm::vec2 h = size * 0.5f;
    out[0] = {-h.x, -h.y};
    out[1] = {h.x, -h.y};
    out[2] = {0.0f, h.y};
}

}  // namespace

// Shared by sprites, which pass their point list, and UI images, which pass null. A triangle with
// fewer than three points falls back to one that fills the size box, and points past the third are
// ignored.
void RenderSystem::DrawShape(DrawList& list, ShapeKind kind, const glm::mat3& toScreen,
                             glm::vec2 size, float cornerRadius,
                             const std::vector<glm::vec2>* points, const ShapeStyle& style) {
    switch (kind) {
        case ShapeKind::Rectangle:
            Shapes::Rectangle(list, toScreen, size, style);
            break;
        case ShapeKind::RoundedRectangle:
            Shapes::RoundedRectangle(list, toScreen, size, cornerRadius, style);
            break;
        case ShapeKind::Ellipse:
            Shapes::Ellipse(list, toScreen, size, style);
            break;
        case ShapeKind::Triangle: {
            glm::vec2 t[3];
            if (points && points->size() >= 3) {
                std::copy_n(points->begin(), 3, t);
            } else {
                BoxTriangle(size, t);
            }
            Shapes::Triangle(list, toScreen, t[0], t[1], t[2], style);
            break;
        }
        case ShapeKind::Heart:
            Shapes::Heart(list, toScreen, size, style);
            break;
        case ShapeKind::Polygon:
            if (points) {
                Shapes::Polygon(list, toScreen, *points, style);
            } else {
                Shapes::Rectangle(list, toScreen, size, style);  // a UI image has no points
            }
            break;
    }
}

// Builds the map that puts the camera's position at the middle of the screen, with the camera's
// size as half the visible height in world units. With size 5 on a 1920x1080 screen one unit is
// 1080 / 10 = 108 pixels; a camera at x = 2 gives an offset of 960 - 216 = 744, so world x = 2
// lands on 216 + 744 = 960. Without a camera it looks at the origin with size 5, and a zero height
// or size gives a scale of 0 rather than a division by zero.
glm::mat3 RenderSystem::WorldToScreen(const Camera* camera, glm::vec2 screen) {
    const glm::vec3 at = camera ? camera->transform().position() : glm::vec3(0.0f);
    const float size = camera ? camera->size : 5.0f;
    const float ppu = screen.y > 0 && size > 0 ? screen.y / (2.0f * size) : 0.0f;
    // World y points up, screen y down.
    glm::mat3 m(1.0f);
    m[0][0] = ppu;
    m[1][1] = -ppu;
    m[2][0] = screen.x * 0.5f - at.x * ppu;
    m[2][1] = screen.y * 0.5f + at.y * ppu;
    return m;
}

void RenderSystem::Present() {
    if (renderer_) Draw();
}

// Builds even without a renderer, so the draw list and text reports are still filled; Present
// skips both steps in that case.
void RenderSystem::Draw() {
    Build();
    if (renderer_) renderer_->DrawFrame(list_);
}

void RenderSystem::Build() {
    const glm::vec2 screen = Input::screenSize();
    const Camera* camera = world().FindFirst<Camera>();
    list_.Clear();
    list_.SetScreenSize(screen);
    textReports_.clear();
    list_.SetClearColor(camera ? camera->background : Color{0, 0, 0, 1});
    const glm::mat3 view = WorldToScreen(camera, screen);

    // One pass over the objects (in the order they were made) finds both.
    sprites_.clear();
    canvases_.clear();
    lights_.clear();
    const AmbientLight* ambient = nullptr;
    // One counter serves sprites and canvases alike. std::sort does not keep equal items in their
    // found order, so each item carries its number beside its sort order.
    int sequence = 0;
    for (const auto& o : world().objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            // The first matching type wins: a Sprite that is also a WorldDrawable is queued once,
            // as a sprite. Only the last branch sets the drawable pointer, which later tells the
            // two kinds apart.
            if (auto* s = dynamic_cast<Sprite*>(c.get())) {
                sprites_.push_back({s->sortOrder, sequence++, s});
            } else if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                canvases_.push_back({canvas->sortOrder, sequence++, canvas});
            } else if (auto* light = dynamic_cast<Light*>(c.get())) {
                lights_.push_back(light);
            } else if (auto* a = dynamic_cast<AmbientLight*>(c.get())) {
                // Only the first active ambient light counts; later ones are ignored.
                if (!ambient) ambient = a;
            } else if (auto* d = dynamic_cast<WorldDrawable*>(c.get())) {
                sprites_.push_back({d->DrawOrder(), sequence++, c.get(), d});
            }
        }
    }
    std::sort(sprites_.begin(), sprites_.end());
    std::sort(canvases_.begin(), canvases_.end());

    // Must come after the sort, because covers refer to sprites by their index in the sorted list.
    FindCovers(view);
    for (int i = 0; i < static_cast<int>(sprites_.size()); ++i) {
        const Item& item = sprites_[static_cast<std::size_t>(i)];
        if (item.drawable) {
            item.drawable->Draw(list_, view);
        } else {
            DrawSprite(*static_cast<Sprite*>(item.what), view, i);
        }
    }
    if (ambient && ambient->darkness > 0.0f) DrawLight(*ambient, view, screen);
    UISystem* ui = world().FindSystem<UISystem>();
    ModalPanel* modal = ui ? ui->TopModal() : nullptr;
    // The focus ring is left out while touch is the last used device.
    focused_ = ui && Input::lastDevice() != Device::Touch ? ui->Focused() : nullptr;
    const Canvas* modalCanvas = modal ? UISystem::CanvasOf(modal->gameObject()) : nullptr;
    bool dimmed = false;
    for (const Item& item : canvases_) {
        auto* canvas = static_cast<Canvas*>(item.what);
        const glm::vec2 half = canvas->CanvasSize() * 0.5f;
        // With a panel open only its canvas and the overlays are drawn (and
        // can be touched).
        if (modal && canvas->sortOrder < Canvas::kOverlayOrder && canvas != modalCanvas) continue;
        // The dimming rectangle goes in once, just before the first canvas drawn while a panel is
        // open. It therefore lies over the world and under the panel.
        if (modal && !dimmed &&
            (canvas == modalCanvas || canvas->sortOrder >= Canvas::kOverlayOrder)) {
            dimmed = true;
            Shapes::Rectangle(list_, Translate(screen * 0.5f), screen, ShapeStyle(modal->dim));
        }
        // For the panel's own canvas drawing starts switched off, and DrawUI switches it on when
        // it reaches this object. For other canvases it is null and everything is shown from the
        // root.
        modalRoot_ = modal && canvas == modalCanvas ? &modal->gameObject() : nullptr;
        alpha_ = std::clamp(canvas->alpha, 0.0f, 1.0f);
        DrawUI(canvas->gameObject(), view, -half, half, glm::mat3(1.0f), false,
               modalRoot_ == nullptr);
    }
    modalRoot_ = nullptr;
    alpha_ = 1.0f;

    // EndFrame runs before the released textures are collected, so any it gives up go out with
    // this build. They are taken from the list even when there is no renderer to receive them.
    text_.EndFrame(list_);
    std::vector<TextureId> released = list_.TakeReleasedTextures();
    if (renderer_ && !released.empty()) renderer_->ReleaseTextures(released);
}

namespace {

// Whether anything of a shape whose local box is centre +- half could land on a
// screen of that size through the map.
bool OnScreen(const glm::mat3& toScreen, glm::vec2 centre, glm::vec2 half, glm::vec2 screen) {
    const glm::vec2 c = Apply(toScreen, centre);
    // The box's reach on screen along x and y: |M| times its half sides.
    const glm::vec2 reach(std::abs(toScreen[0][0]) * half.x + std::abs(toScreen[1][0]) * half.y,
                          std::abs(toScreen[0][1]) * half.x + std::abs(toScreen[1][1]) * half.y);
    // A little slack for outlines and anti-aliased edges.
    return c.x + reach.x >= -2.0f && c.x - reach.x <= screen.x + 2.0f && c.y + reach.y >= -2.0f &&
           c.y - reach.y <= screen.y + 2.0f;
}

}  // namespace

namespace {

// The local box of a sprite's shape (its glow aside).
void LocalBox(const Sprite& s, glm::vec2& lo, glm::vec2& hi) {
    lo = -glm::abs(s.size) * 0.5f;
    hi = glm::abs(s.size) * 0.5f;
    if ((s.shape == ShapeKind::Polygon || s.shape == ShapeKind::Triangle) && !s.points.empty()) {
        lo = hi = s.points[0];
        for (glm::vec2 p : s.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
}

// A map that keeps a shape's sides along the screen's axes.
bool Unturned(const glm::mat3& m) {
    return std::abs(m[0][1]) < 1e-4f * std::abs(m[0][0]) && std::abs(m[1][0]) < 1e-4f * std::abs(m[1][1]);
}

}  // namespace

// Collects the opaque, unturned rectangles that can hide sprites drawn before them. DrawSprite
// uses the list to skip or trim hidden work, so anything doubtful has to be left out: a wrong
// cover would make visible sprites vanish, while a missed one only costs time.
void RenderSystem::FindCovers(const glm::mat3& view) {
    covers_.clear();
    for (int i = 0; i < static_cast<int>(sprites_.size()); ++i) {
        const Item& item = sprites_[static_cast<std::size_t>(i)];
        if (item.drawable) continue;
        const Sprite& s = *static_cast<const Sprite*>(item.what);
        // Opacity is judged after conversion to 8 bits, so an alpha that converts to 255 is
        // enough. A see-through outline disqualifies the rectangle too, as what lies behind would
        // show at its edge.
        if (s.shape != ShapeKind::Rectangle || s.color.ToRGBA8()[3] != 255) continue;
        if (s.outline > 0.0f && s.outlineColor.ToRGBA8()[3] != 255) continue;
        const glm::mat3 m = view * Flatten(s.transform().LocalToWorld()) * Translate(s.offset);
        if (!Unturned(m)) continue;
        const glm::vec2 c = Apply(m, {0.0f, 0.0f});
        const glm::vec2 half = glm::abs(glm::vec2(m[0][0] * s.size.x, m[1][1] * s.size.y)) * 0.5f;
        // Only the pixels it covers whole, every sample of them.
        Cover cover{i, std::ceil(c.x - half.x), std::ceil(c.y - half.y), std::floor(c.x + half.x),
                    std::floor(c.y + half.y)};
        if (cover.x1 - cover.x0 >= 8.0f && cover.y1 - cover.y0 >= 8.0f) covers_.push_back(cover);
    }
}

// Draws one sprite, or as little of it as can be seen. The item is its index in the sorted list,
// compared with the covers' indexes; a negative value turns the cover test off.
void RenderSystem::DrawSprite(const Sprite& s, const glm::mat3& view, int item) {
    const glm::mat3 toScreen = view * Flatten(s.transform().LocalToWorld()) * Translate(s.offset);
    // Shapes wholly off the screen are not tessellated at all.
    glm::vec2 lo, hi;
    LocalBox(s, lo, hi);
    const glm::vec2 grow(s.glow > 0.0f ? s.glow : 0.0f);
    // The glow reaches past the shape, so it widens the box; otherwise a glow would vanish as soon
    // as its sprite left the screen.
    if (!OnScreen(toScreen, (lo + hi) * 0.5f, (hi - lo) * 0.5f + grow, list_.ScreenSize())) return;
    if (item >= 0 && !covers_.empty()) {
        // Its box on screen, with a pixel to spare for outlines and edges.
        const glm::vec2 c = Apply(toScreen, (lo + hi) * 0.5f);
        const glm::vec2 h = (hi - lo) * 0.5f + grow;
        const glm::vec2 reach(std::abs(toScreen[0][0]) * h.x + std::abs(toScreen[1][0]) * h.y + 1.0f,
                              std::abs(toScreen[0][1]) * h.x + std::abs(toScreen[1][1]) * h.y + 1.0f);
        float x0 = c.x - reach.x, x1 = c.x + reach.x, y0 = c.y - reach.y, y1 = c.y + reach.y;
        // A plain unturned rectangle can be cut down to what no cover hides.
        const bool cuttable = s.shape == ShapeKind::Rectangle && !(s.outline > 0.0f) &&
                              !(s.glow > 0.0f) && Unturned(toScreen);
        bool cut = false;
        for (const Cover& k : covers_) {
            // Only a cover drawn later can hide this sprite. This also stops a rectangle from
            // hiding itself.
            if (k.item <= item) continue;
            if (k.x0 > x0 || k.x1 < x1) continue;  // it must span the whole width
            if (k.y0 <= y0 && k.y1 >= y1) return;  // hidden whole
            if (!cuttable) continue;
            // Trims the top or bottom of the band still visible. For a band from 100 to 300, a
            // cover from 50 to 200 leaves 200 to 300, and a later cover from 190 to 310 then hides
            // the rest through the test above. A cover lying in the middle changes nothing, since
            // the remainder would be two pieces.
            if (k.y0 <= y0 && k.y1 > y0) {
                y0 = k.y1;
                cut = true;
            } else if (k.y1 >= y1 && k.y0 < y1) {
                y1 = k.y0;
                cut = true;
            }
        }
        if (cut) {
            // The rectangle's own extent, less what the covers hide.
            const glm::vec2 rc = Apply(toScreen, {0.0f, 0.0f});
            const glm::vec2 rh = glm::abs(glm::vec2(toScreen[0][0] * s.size.x, toScreen[1][1] * s.size.y)) * 0.5f;
            // The band was widened by a pixel of slack, so it is clipped back to the true edges.
            // If only slack was left, there is nothing to draw.
            const float top = std::max(rc.y - rh.y, y0), bottom = std::min(rc.y + rh.y, y1);
            if (!(bottom > top)) return;
            // The remainder is already in screen pixels, so the map is a plain translation without
            // the view or the sprite's own scale.
            const glm::mat3 screenBox = Translate({rc.x, (top + bottom) * 0.5f});
            Shapes::Rectangle(list_, screenBox, {2.0f * rh.x, bottom - top},
                              ShapeStyle(s.color, 0.0f, s.outlineColor));
            return;
        }
    }
    // Added before the shape so that the shape lies on top of its glow.
    if (s.glow > 0.0f) {
        Shapes::Glow(list_, toScreen, glm::abs(s.size) + glm::vec2(2.0f * s.glow), s.glowColor);
    }
    const ShapeStyle style(s.color, s.outline, s.outlineColor);
    DrawShape(list_, s.shape, toScreen, s.size, s.cornerRadius, &s.points, style);
}

// Converts the gathered lights to screen pixels and fills the list's light map from them and the
// ambient light. Build calls it only when the darkness is above zero.
void RenderSystem::DrawLight(const AmbientLight& ambient, const glm::mat3& view,
                             glm::vec2 screen) {
    screenLights_.clear();
    for (const Light* light : lights_) {
        const glm::mat3 toScreen =
            view * Flatten(light->transform().LocalToWorld()) * Translate(light->offset);
        const glm::vec2 centre = Apply(toScreen, {0.0f, 0.0f});
        // The length of each matrix column is the number of pixels per local unit, so scaling an
        // object unevenly makes its light an ellipse. At 108 pixels per unit a radius of 2 becomes
        // 216 pixels.
        const glm::vec2 radius = glm::vec2(glm::length(glm::vec2(toScreen[0])),
                                           glm::length(glm::vec2(toScreen[1]))) *
                                 std::abs(light->radius);
        // Lights wholly off the screen add nothing.
        if (!(centre.x + radius.x > 0.0f && centre.x - radius.x < screen.x &&
              centre.y + radius.y > 0.0f && centre.y - radius.y < screen.y)) {
            continue;
        }
        screenLights_.push_back({centre, radius, light->Emitted(Time::time)});
    }
    const glm::ivec2 size = Lighting::MapSize(screen);
    Lighting::Fill(list_.SetLight(size.x, size.y), size.x, size.y, screen, ambient.Ambient(),
                   screenLights_, lightScratch_);
}

// Draws an object's own images and texts in component order, then its children over them. The
// rectangle min to max is in the object's local space. The post matrix works in screen space after
// the view, which lets a pressed button shrink its whole subtree although every child is placed by
// its own world matrix.
void RenderSystem::DrawUI(GameObject& o, const glm::mat3& view, glm::vec2 min, glm::vec2 max,
                          const glm::mat3& post, bool pressed, bool shown) {
    // Inside an open panel's canvas only the panel itself is drawn.
    if (!shown && &o == modalRoot_) shown = true;
    glm::mat3 toScreen = post * view * Flatten(o.transform().LocalToWorld());
    glm::mat3 childPost = post;
    const UIButton* button = shown ? o.GetComponent<UIButton>() : nullptr;
    if (button && !button->isActiveAndEnabled()) button = nullptr;
    // A held button sinks: a little smaller about its centre, and darker.
    if (button && button->held()) {
        const glm::vec2 centre = Apply(toScreen, (min + max) * 0.5f);
        // Read from right to left: the earlier post effects, then the centre moved to the origin,
        // the scaling, and the move back. The children get the same matrix, so a label shrinks
        // towards the button's centre and not its own.
        childPost = Translate(centre) *
                    glm::mat3(kPressedScale, 0, 0, 0, kPressedScale, 0, 0, 0, 1) *
                    Translate(-centre) * post;
        toScreen = childPost * view * Flatten(o.transform().LocalToWorld());
        pressed = true;
    }
    if (shown)
        for (const auto& c : o.components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                DrawImage(*image, toScreen, min, max, pressed);
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                DrawText(*text, toScreen, min, max);
            }
        }
    // Children are visited even while drawing is switched off, as the open panel may be further
    // down.
    for (GameObject* child : o.children()) {
        // A canvas inside a canvas is drawn in its own turn.
        if (child->IsDestroyed() || !child->activeInHierarchy() || child->GetComponent<Canvas>())
            continue;
        // The child's rectangle in its own space: its RectTransform's, or else
        // this one carried into it (as the layout does).
        if (const RectTransform* r = child->GetComponent<RectTransform>()) {
            DrawUI(*child, view, r->LocalMin(), r->LocalMax(), childPost, pressed, shown);
        } else {
            // Moves the parent's rectangle into the child's space by its position alone. With a
            // parent from -50 to 50 and a child at x = 10, the child gets -60 to 40.
            const glm::vec2 at(child->transform().localPosition());
            DrawUI(*child, view, min - at, max - at, childPost, pressed, shown);
        }
    }
    // Comes after the children so that they cannot cover the ring.
    if (button && button == focused_) DrawFocusRing(o, toScreen, min, max);
}

// Draws the ring in screen pixels around the button's box. The gap and the line width have
// minimums, so it stays visible on small buttons and screens. A button 200x100 pixels on a screen
// 1080 high gets a gap of 6 and a width of 5.4, so the ring's box is 222.8x122.8.
void RenderSystem::DrawFocusRing(const GameObject& o, const glm::mat3& toScreen, glm::vec2 min,
                                 glm::vec2 max) {
    const glm::vec2 a = Apply(toScreen, min), b = Apply(toScreen, max);
    // Screen y runs down, so the local minimum corner is not the smaller one on screen.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    const float gap = std::max(4.0f, (hi.y - lo.y) * 0.06f);
    const float width = std::max(3.0f, list_.ScreenSize().y * 0.005f);
    const glm::vec2 size = hi - lo + glm::vec2(2.0f * (gap + width));
    const Image* image = o.GetComponent<Image>();
    const ShapeStyle ring(Color{0, 0, 0, 0}, width, kFocusRing);
    const glm::mat3 at = Translate((lo + hi) * 0.5f);
    if (image && image->shape == ShapeKind::Ellipse) {
        Shapes::Ellipse(list_, at, size, ring);
    } else {
        const float sxy = glm::length(glm::vec2(toScreen[0]));
        // The corner radius grows by the same distance as the box, which keeps the ring parallel
        // to the button's rounded corners.
        const float radius = image ? image->cornerRadius * sxy + gap + width : gap + width;
        Shapes::RoundedRectangle(list_, at, size, radius, ring);
    }
}

void RenderSystem::DrawImage(const Image& image, const glm::mat3& toScreen, glm::vec2 min,
                             glm::vec2 max, bool pressed) {
    const glm::vec2 size = max - min;
    ShapeStyle style(image.color, image.outline, image.outlineColor);
    if (pressed) {
        // Works on the style's copies, so the image component keeps its own colours.
        for (Color* c : {&style.fill, &style.outline}) {
            c->r *= kPressedShade;
            c->g *= kPressedShade;
            c->b *= kPressedShade;
        }
        // A see-through control shows its press by filling in.
        style.fill.a = std::max(style.fill.a, std::min(1.0f, style.fill.a * 2.5f));
    }
    // The canvas fade is applied after the press effect, so a pressed control on a fading canvas
    // still fades with it. A fill alpha of 0.3 rises to 0.75 when pressed and is 0.375 at half
    // fade.
    style.fill.a *= alpha_;
    style.outline.a *= alpha_;
    DrawShape(list_, image.shape, toScreen * Translate((min + max) * 0.5f), size,
              image.cornerRadius, nullptr, style);
}

// Fits the text to its rectangle in pixels, places the block of lines in canvas units, shifts it
// to stay on the screen and draws one textured quad per line. Lengths from the fit are pixels and
// are divided by sx or sy before they mix with local coordinates.
void RenderSystem::DrawText(const Text& t, const glm::mat3& toScreen, glm::vec2 min,
                            glm::vec2 max) {
    if (t.text.empty() || !(t.fontSize > 0.0f)) return;
    // Pixels per canvas unit along each axis of the object.
    const float sx = glm::length(glm::vec2(toScreen[0]));
    const float sy = glm::length(glm::vec2(toScreen[1]));
    if (!(sx > 0.0f) || !(sy > 0.0f)) return;
    // Text without a brace is used directly, which avoids a string copy on each frame.
    const bool prompts = t.text.find('{') != std::string::npos;
    const std::string expanded =
        prompts ? Prompts::Expand(t.text, Input::lastDevice()) : std::string();
    const std::string& shown = prompts ? expanded : t.text;

    // Padding takes at most a quarter of the width from each side, so at least half is left for
    // the text: a width of 100 with a padding of 40 uses 25.
    const float pad = std::clamp(t.padding, 0.0f, std::max(0.0f, (max.x - min.x) * 0.25f));
    const glm::vec2 box((max.x - min.x - 2.0f * pad) * sx, (max.y - min.y) * sy);
    const float wanted = t.fontSize * sy;
    // The layout is kept while the text, its size and its box stay the same.
    Text::FitCache& cache = const_cast<Text&>(t).fitCache;
    char head[96];
    std::snprintf(head, sizeof head, "%.3f|%d|%d|%.1f|%.1f|", wanted, t.bold ? 1 : 0,
                  t.wrap ? 1 : 0, box.x, box.y);
    // The key is the head and the text; compared in place, so that a frame that
    // changes nothing allocates nothing.
    const std::string_view headView(head);
    // The matching length together with the matching start and end proves that the whole key is
    // equal. A 24 pixel plain, wrapped text in a 200x50 box has the key "24.000|0|1|200.0|50.0|"
    // followed by the text itself. Since the shown text is used, a prompt that expands differently
    // for another device causes a new fit.
    const bool cached = cache.key.size() == headView.size() + shown.size() &&
                        cache.key.starts_with(headView) && cache.key.ends_with(shown);
    std::string error;
    if (!cached) {
        if (!FitText(text_, shown, wanted, t.bold, t.wrap, box.x, box.y, cache.result, &error)) {
            // The result may no longer belong to the old key. An empty key never matches, so the
            // next frame tries the fit again.
            cache.key.clear();
            TextFailed(error);
            return;
        }
        cache.key = head;
        cache.key += shown;
    }
    const TextFitResult& fit = cache.result;
    const float stretch = fit.stretch;
    const float lineLocal = static_cast<float>(fit.lineHeight) * stretch / sy;
    const int lines = static_cast<int>(fit.lines.size());
    // The block of lines is centred vertically in the rectangle.
    const float blockTop = (min.y + max.y) * 0.5f + lineLocal * static_cast<float>(lines) * 0.5f;
    const float innerMin = min.x + pad, innerMax = max.x - pad;
    const float blockW = fit.blockWidth / sx;
    float blockLeft = (innerMin + innerMax - blockW) * 0.5f;
    if (t.align == "left") blockLeft = innerMin;
    if (t.align == "right") blockLeft = innerMax - blockW;

    // The block on the screen, and the shift that keeps it inside.
    const glm::vec2 c0 = Apply(toScreen, {blockLeft, blockTop});
    const glm::vec2 c1 =
        Apply(toScreen, {blockLeft + blockW, blockTop - lineLocal * static_cast<float>(lines)});
    glm::vec2 lo = glm::min(c0, c1), hi = glm::max(c0, c1);
    const glm::vec2 screen = list_.ScreenSize();
    glm::vec2 shift(0.0f);
    const float margin = std::min(8.0f, screen.x * 0.01f);
    // Each axis is handled alone. On a screen 800 wide the margin is 8, so a block ending at 810
    // moves by 792 - 810 = -18. A block too large for the space between the margins is centred, so
    // it overflows equally on both sides.
    for (int axis = 0; axis < 2; ++axis) {
        const float lowEdge = margin, highEdge = screen[axis] - margin;
        if (hi[axis] - lo[axis] > highEdge - lowEdge) {
            shift[axis] = (lowEdge + highEdge - lo[axis] - hi[axis]) * 0.5f;  // centred
        } else if (lo[axis] < lowEdge) {
            shift[axis] = lowEdge - lo[axis];
        } else if (hi[axis] > highEdge) {
            shift[axis] = highEdge - hi[axis];
        }
    }
    // One whole-pixel shift is shared by the backing and all lines, so they keep their places
    // relative to each other.
    shift = glm::round(shift);
    lo += shift;
    hi += shift;
    // The report pairs the text's rectangle, left unshifted, with the block's final place after
    // the shift.
    if (reportTexts_) {
        glm::vec2 bmin = glm::min(Apply(toScreen, {min.x, min.y}), Apply(toScreen, {max.x, max.y}));
        glm::vec2 bmax = glm::max(Apply(toScreen, {min.x, min.y}), Apply(toScreen, {max.x, max.y}));
        textReports_.push_back({&t.gameObject(), shown, bmin, bmax, lo, hi, fit.fits});
    }
    if (t.backing.a * alpha_ > 0.0f) {
        const float p = static_cast<float>(fit.lineHeight) * stretch * 0.35f;
        const glm::vec2 size = hi - lo + glm::vec2(2.0f * p, p);
        const glm::mat3 at = Translate((lo + hi) * 0.5f);
        Shapes::RoundedRectangle(
            list_, at, size, std::min(size.y * 0.5f, 18.0f * sy * 2.0f),
            ShapeStyle(Color{t.backing.r, t.backing.g, t.backing.b, t.backing.a * alpha_}));
    }

    Color tint = t.color;
    tint.a *= alpha_;
    float top = blockTop;
    for (int i = 0; i < lines; ++i, top -= lineLocal) {
        const std::string& line = fit.lines[static_cast<size_t>(i)];
        // An empty line draws nothing but still takes up its height, because the loop header moves
        // top down.
        if (line.empty()) continue;
        const TextBitmap* bitmap = text_.Render(line, fit.pixelSize, t.bold, &error);
        const TextureId texture =
            bitmap ? text_.Texture(list_, line, fit.pixelSize, t.bold, &error) : 0;
        // A line that fails is skipped and the remaining lines are still drawn.
        if (!bitmap || texture == 0) {
            TextFailed(error);
            continue;
        }
        const float w = static_cast<float>(bitmap->width) * stretch / sx;
        const float h = static_cast<float>(bitmap->height) * stretch / sy;
        float left = (innerMin + innerMax - w) * 0.5f;
        if (t.align == "left") left = innerMin;
        if (t.align == "right") left = innerMax - w;
        Vertex corners[4] = {
            {Apply(toScreen, {left, top}) + shift, tint, {0.0f, 0.0f}},
            {Apply(toScreen, {left + w, top}) + shift, tint, {1.0f, 0.0f}},
            {Apply(toScreen, {left + w, top - h}) + shift, tint, {1.0f, 1.0f}},
            {Apply(toScreen, {left, top - h}) + shift, tint, {0.0f, 1.0f}},
        };
        // Glyph bitmaps stay sharp on whole pixels.
        const glm::vec2 snap = glm::round(corners[0].pos) - corners[0].pos;
        for (Vertex& v : corners) v.pos += snap;
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        list_.AddTriangles(corners, kQuad, texture);
    }
}

// Logs only the first failure in this system's life; otherwise a text that fails on every frame
// would flood the log.
void RenderSystem::TextFailed(std::string_view error) {
    if (textErrorLogged_) return;
    textErrorLogged_ = true;
    Log::Line(error.empty() ? std::string("text: cannot be drawn") : std::string(error));
}

}  // namespace glowwood
