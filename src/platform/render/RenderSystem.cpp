#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

namespace glowwood {

namespace {

// The object's world matrix as seen along the screen axis: x and y of its
// local axes and its origin. A half turn about the vertical axis shows as a
// mirrored x axis; a negative scale likewise.
glm::mat3 Flatten(const glm::mat4& m) {
    return glm::mat3(m[0][0], m[0][1], 0.0f, m[1][0], m[1][1], 0.0f, m[3][0], m[3][1], 1.0f);
}

glm::mat3 Translate(glm::vec2 by) {
    glm::mat3 m(1.0f);
    m[2][0] = by.x;
    m[2][1] = by.y;
    return m;
}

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

void DrawShape(DrawList& list, ShapeKind kind, const glm::mat3& toScreen, glm::vec2 size,
               float cornerRadius, const std::vector<glm::vec2>* points, const ShapeStyle& style) {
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
        case ShapeKind::Polygon:
            if (points) {
                Shapes::Polygon(list, toScreen, *points, style);
            } else {
                Shapes::Rectangle(list, toScreen, size, style);  // a UI image has no points
            }
            break;
    }
}

}  // namespace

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

void RenderSystem::Draw() {
    Build();
    if (renderer_) renderer_->DrawFrame(list_);
}

void RenderSystem::Build() {
    const glm::vec2 screen = Input::screenSize();
    const Camera* camera = world().FindFirst<Camera>();
    list_.Clear();
    list_.SetScreenSize(screen);
    list_.SetClearColor(camera ? camera->background : Color{0, 0, 0, 1});
    const glm::mat3 view = WorldToScreen(camera, screen);

    // One pass over the objects (in the order they were made) finds both.
    sprites_.clear();
    canvases_.clear();
    lights_.clear();
    const AmbientLight* ambient = nullptr;
    int sequence = 0;
    for (const auto& o : world().objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<Sprite*>(c.get())) {
                sprites_.push_back({s->sortOrder, sequence++, s});
            } else if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                canvases_.push_back({canvas->sortOrder, sequence++, canvas});
            } else if (auto* light = dynamic_cast<Light*>(c.get())) {
                lights_.push_back(light);
            } else if (auto* a = dynamic_cast<AmbientLight*>(c.get())) {
                if (!ambient) ambient = a;
            }
        }
    }
    std::sort(sprites_.begin(), sprites_.end());
    std::sort(canvases_.begin(), canvases_.end());

    for (const Item& item : sprites_) DrawSprite(*static_cast<Sprite*>(item.what), view);
    if (ambient && ambient->darkness > 0.0f) DrawLight(*ambient, view, screen);
    for (const Item& item : canvases_) {
        auto* canvas = static_cast<Canvas*>(item.what);
        const glm::vec2 half = canvas->CanvasSize() * 0.5f;
        DrawUI(canvas->gameObject(), view, -half, half);
    }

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

void RenderSystem::DrawSprite(const Sprite& s, const glm::mat3& view) {
    const glm::mat3 toScreen = view * Flatten(s.transform().LocalToWorld()) * Translate(s.offset);
    // Shapes wholly off the screen are not tessellated at all.
    glm::vec2 lo = -glm::abs(s.size) * 0.5f, hi = glm::abs(s.size) * 0.5f;
    if ((s.shape == ShapeKind::Polygon || s.shape == ShapeKind::Triangle) && !s.points.empty()) {
        lo = hi = s.points[0];
        for (glm::vec2 p : s.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const glm::vec2 grow(s.glow > 0.0f ? s.glow : 0.0f);
    if (!OnScreen(toScreen, (lo + hi) * 0.5f, (hi - lo) * 0.5f + grow, list_.ScreenSize())) return;
    if (s.glow > 0.0f) {
        Shapes::Glow(list_, toScreen, glm::abs(s.size) + glm::vec2(2.0f * s.glow), s.glowColor);
    }
    const ShapeStyle style(s.color, s.outline, s.outlineColor);
    DrawShape(list_, s.shape, toScreen, s.size, s.cornerRadius, &s.points, style);
}

void RenderSystem::DrawLight(const AmbientLight& ambient, const glm::mat3& view,
                             glm::vec2 screen) {
    screenLights_.clear();
    for (const Light* light : lights_) {
        const glm::mat3 toScreen =
            view * Flatten(light->transform().LocalToWorld()) * Translate(light->offset);
        const glm::vec2 centre = Apply(toScreen, {0.0f, 0.0f});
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

void RenderSystem::DrawUI(GameObject& o, const glm::mat3& view, glm::vec2 min, glm::vec2 max) {
    const glm::mat3 toScreen = view * Flatten(o.transform().LocalToWorld());
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            DrawImage(*image, toScreen, min, max);
        } else if (auto* text = dynamic_cast<Text*>(c.get())) {
            DrawText(*text, toScreen, min, max);
        }
    }
    for (GameObject* child : o.children()) {
        // A canvas inside a canvas is drawn in its own turn.
        if (child->IsDestroyed() || !child->activeInHierarchy() || child->GetComponent<Canvas>())
            continue;
        // The child's rectangle in its own space: its RectTransform's, or else
        // this one carried into it (as the layout does).
        if (const RectTransform* r = child->GetComponent<RectTransform>()) {
            DrawUI(*child, view, r->LocalMin(), r->LocalMax());
        } else {
            const glm::vec2 at(child->transform().localPosition());
            DrawUI(*child, view, min - at, max - at);
        }
    }
}

void RenderSystem::DrawImage(const Image& image, const glm::mat3& toScreen, glm::vec2 min,
                             glm::vec2 max) {
    const glm::vec2 size = max - min;
    const ShapeStyle style(image.color, image.outline, image.outlineColor);
    DrawShape(list_, image.shape, toScreen * Translate((min + max) * 0.5f), size,
              image.cornerRadius, nullptr, style);
}

void RenderSystem::DrawText(const Text& t, const glm::mat3& toScreen, glm::vec2 min,
                            glm::vec2 max) {
    if (t.text.empty() || !(t.fontSize > 0.0f)) return;
    // Pixels per canvas unit along each axis of the object.
    const float sx = glm::length(glm::vec2(toScreen[0]));
    const float sy = glm::length(glm::vec2(toScreen[1]));
    if (!(sx > 0.0f) || !(sy > 0.0f)) return;
    const float wanted = t.fontSize * sy;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(wanted)), 1, TextRaster::kMaxSize);
    // Beyond the rasterizer's largest size the bitmap is stretched.
    const float stretch = wanted > static_cast<float>(TextRaster::kMaxSize)
                              ? wanted / static_cast<float>(TextRaster::kMaxSize)
                              : 1.0f;
    std::string error;
    const int lineHeight = text_.LineHeight(pixelSize, t.bold, &error);
    if (lineHeight <= 0) {
        TextFailed(error);
        return;
    }
    const float lineLocal = static_cast<float>(lineHeight) * stretch / sy;
    const int lines = 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
    // The block of lines is centred vertically in the rectangle.
    float top = (min.y + max.y) * 0.5f + lineLocal * static_cast<float>(lines) * 0.5f;

    std::string_view rest = t.text;
    for (int i = 0; i < lines; ++i, top -= lineLocal) {
        const size_t cut = rest.find('\n');
        const std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (line.empty()) continue;
        const TextBitmap* bitmap = text_.Render(line, pixelSize, t.bold, &error);
        const TextureId texture =
            bitmap ? text_.Texture(list_, line, pixelSize, t.bold, &error) : 0;
        if (!bitmap || texture == 0) {
            TextFailed(error);
            continue;
        }
        const float w = static_cast<float>(bitmap->width) * stretch / sx;
        const float h = static_cast<float>(bitmap->height) * stretch / sy;
        float left = (min.x + max.x - w) * 0.5f;
        if (t.align == "left") left = min.x;
        if (t.align == "right") left = max.x - w;
        Vertex corners[4] = {
            {Apply(toScreen, {left, top}), t.color, {0.0f, 0.0f}},
            {Apply(toScreen, {left + w, top}), t.color, {1.0f, 0.0f}},
            {Apply(toScreen, {left + w, top - h}), t.color, {1.0f, 1.0f}},
            {Apply(toScreen, {left, top - h}), t.color, {0.0f, 1.0f}},
        };
        // Glyph bitmaps stay sharp on whole pixels.
        const glm::vec2 snap = glm::round(corners[0].pos) - corners[0].pos;
        for (Vertex& v : corners) v.pos += snap;
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        list_.AddTriangles(corners, kQuad, texture);
    }
}

void RenderSystem::TextFailed(std::string_view error) {
    if (textErrorLogged_) return;
    textErrorLogged_ = true;
    Log::Line(error.empty() ? std::string("text: cannot be drawn") : std::string(error));
}

}  // namespace glowwood
