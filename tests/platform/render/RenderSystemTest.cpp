/*
 * Builds small worlds, runs frames and reads back the pixels that RenderSystem draws through a
 * SoftwareRenderer; where the point is what gets left out, the draw list's triangles are counted
 * instead. RenderTest supplies the screen, camera and renderer, RenderLightTest adds an ambient
 * darkness over a white wall, and RenderUITest switches to a larger screen with a canvas. Changes
 * to objects show up in the picture at the next Frame. Loops over cases therefore destroy their
 * objects and run one more frame, so that no case sees the one before it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Fonts.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A 200x100 screen and a camera of size 5: 10 pixels per world unit.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({200, 100});
        camera = &w.Object("camera").AddComponent<Camera>();
        camera->background = {0, 0, 0, 1};
        camera->size = 5;
        system().SetRenderer(&out);
    }
    // The screen size is global and outlives the fixture, so it is put back here. Derived fixtures
    // that choose another size rely on this as well.
    void TearDown() override {
        system().SetRenderer(nullptr);
        Input::SetScreenSize({1280, 720});
    }
    RenderSystem& system() { return w.world().System<RenderSystem>(); }

    // The position is local to `parent`, or to the world when there is none. The returned sprite
    // can be adjusted further until the next Frame draws it.
    Sprite& Square(const std::string& name, glm::vec2 at, glm::vec2 size, Color color,
                   GameObject* parent = nullptr) {
        GameObject& o = w.Object(name, parent);
        o.transform().SetLocalPosition({at, 0});
        Sprite& s = o.AddComponent<Sprite>();
        s.size = size;
        s.color = color;
        return s;
    }
    // The pixel under a world point (the camera sits at its own place).
    Rgba At(glm::vec2 world) const {
        // Screen y runs downwards, hence the minus: with the camera at the origin, {-1.5, -1.5} is
        // pixel (85, 65). The numbers 100, 50 and 10 hold only for the 200x100 screen and a camera
        // of size 5, so tests with another screen must read `out` directly.
        glm::vec3 c = camera->transform().position();
        return out.PixelAt(static_cast<int>(std::floor(100 + (world.x - c.x) * 10)),
                           static_cast<int>(std::floor(50 - (world.y - c.y) * 10)));
    }

    // Members are destroyed in reverse order, so the world goes before the renderer it was given.
    // Keep `out` above `w`.
    SoftwareRenderer out;
    TestWorld w;
    Camera* camera = nullptr;
};

TEST_F(RenderTest, WorldPointsLandThroughTheCameraWithYUp) {
    // With the camera off the origin, a conversion that forgot its position would miss. For {-4,
    // -5}, x is 100 + (-4 - 3) * 10 = 30 and y is 50 - (-5 + 2) * 10 = 80.
    camera->transform().SetPosition({3, -2, -10});
    struct Case {
        glm::vec2 world;
        int x, y;
    };
    for (const Case& c : {Case{{3, -2}, 100, 50},  // the camera's centre is the screen's
                          Case{{3, 0}, 100, 30},   // up in the world is up on screen
                          Case{{8, -2}, 150, 50}, Case{{-4, -5}, 30, 80}}) {
        Sprite& s = Square("dot", c.world, {1, 1}, {1, 0, 0, 1});
        w.Frame();
        EXPECT_EQ(out.PixelAt(c.x, c.y), kRed) << c.world.x << "," << c.world.y;
        // The point mirrored through the screen's middle row stays clear.
        if (c.y != 50) {
            EXPECT_EQ(out.PixelAt(c.x, 100 - c.y), kBlack);
        }
        w.world().Destroy(s.gameObject());
        w.Frame();
    }
    // The frame after the last Destroy must have drawn an empty picture.
    EXPECT_EQ(out.PixelAt(100, 50), kBlack);
    EXPECT_EQ(out.PixelAt(0, 0), kBlack);
}

TEST_F(RenderTest, MirroredTransformsMirrorTheShape) {
    // A right triangle with its right angle at the bottom left (inside: x + y < 0).
    // Mirrored, the right angle is at the bottom right; turned half round on
    // screen, at the top right.
    const std::vector<glm::vec2> arrow = {{-2, -2}, {2, -2}, {-2, 2}};
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& child)> setup;
        glm::vec2 filled, empty;
    };
    // The filled point of a mirrored case must lie outside the plain triangle, or the test would
    // pass without any mirroring: for {1.5, -1}, x + y is 0.5, outside, while mirrored -x + y is
    // -2.5, inside. In the last case the child's x of 3 becomes -3 and its shape is mirrored as
    // well, so both points are given relative to -3.
    const Case cases[] = {
        {"plain", [](GameObject&, GameObject&) {}, {-1.5f, -1.5f}, {1.0f, 1.5f}},
        {"half turn about the vertical axis",
         [](GameObject&, GameObject& c) {
             c.transform().SetLocalEulerAngles({0, 180, 0});
         },
         {1.5f, -1.0f},
         {1.0f, 1.5f}},
        {"negative x scale",
         [](GameObject&, GameObject& c) {
             c.transform().SetLocalScale({-1, 1, 1});
         },
         {1.5f, -1.0f},
         {1.0f, 1.5f}},
        {"half turn on screen (no mirror)",
         [](GameObject&, GameObject& c) {
             c.transform().SetLocalEulerAngles({0, 0, 180});
         },
         {1.0f, 1.5f},
         {-1.5f, -1.5f}},
        {"mirrored parent carries its child to the other side",
         [](GameObject& p, GameObject& c) {
             p.transform().SetLocalEulerAngles({0, 180, 0});
             c.transform().SetLocalPosition({3, 0, 0});
         },
         {-3 + 1.5f, -1.0f},
         {-3 + 1.0f, 1.5f}},
    };
    for (const Case& c : cases) {
        GameObject& parent = w.Object("parent");
        Sprite& s = Square("arrow", {0, 0}, {1, 1}, {1, 0, 0, 1}, &parent);
        s.shape = ShapeKind::Triangle;
        s.points = arrow;
        c.setup(parent, s.gameObject());
        w.Frame();
        EXPECT_EQ(At(c.filled), kRed) << c.name;
        EXPECT_EQ(At(c.empty), kBlack) << c.name;
        // Only the parent is destroyed, and the arrow has to go with it. One left over from the
        // plain case would show red at {-1.5, -1.5}, which the half turn on screen expects to be
        // empty.
        w.world().Destroy(parent);
        w.Frame();
    }
}

TEST_F(RenderTest, SortOrderThenCreationOrderDecidesWhatIsOnTop) {
    struct Case {
        int first, second;
        Rgba top;
    };
    // The first square covers x from -1 to 1 and the second from -0.5 to 1.5, so both lie under
    // 0.2. The higher sort order wins; with equal orders, negative ones included, the square
    // created later is on top.
    for (const Case& c :
         {Case{1, 0, kRed}, Case{0, 1, kBlue}, Case{2, 2, kBlue}, Case{-1, -1, kBlue}}) {
        Square("first", {0, 0}, {2, 2}, {1, 0, 0, 1}).sortOrder = c.first;
        Square("second", {0.5f, 0}, {2, 2}, {0, 0, 1, 1}).sortOrder = c.second;
        w.Frame();
        EXPECT_EQ(At({0.2f, 0}), c.top) << c.first << " " << c.second;
        EXPECT_EQ(At({-0.8f, 0}), kRed);  // only the first covers this
        // The squares are looked up by name, so both must be gone before the next round creates
        // two more with the same names.
        for (GameObject* o : {w.world().Find("first"), w.world().Find("second")})
            w.world().Destroy(*o);
        w.Frame();
    }
}

TEST_F(RenderTest, HiddenSpritesAreNotDrawnAndColoursClampOnlyWhenDrawn) {
    Sprite& off = Square("off", {-5, 0}, {1, 1}, {1, 0, 0, 1});
    off.SetEnabled(false);
    Square("inactive", {0, 0}, {1, 1}, {1, 0, 0, 1}).gameObject().SetActive(false);
    GameObject& hidden = w.Object("hidden");
    Square("underHidden", {5, 0}, {1, 1}, {1, 0, 0, 1}, &hidden);
    // The child's own active flag is never touched; it must vanish because its parent is inactive.
    hidden.SetActive(false);
    Sprite& bright = Square("bright", {0, 3}, {1, 1}, {2, -1, 0.5f, 1});
    w.Frame();
    EXPECT_EQ(At({-5, 0}), kBlack);
    EXPECT_EQ(At({0, 0}), kBlack);
    EXPECT_EQ(At({5, 0}), kBlack);
    // 2 is clamped to 255 and -1 to 0, while 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(At({0, 3}), (Rgba{255, 0, 128, 255}));
    EXPECT_EQ(bright.color.r, 2.0f);  // kept as set
}

TEST_F(RenderTest, GlowLightsAroundTheSpriteAndStaysBehindIt) {
    Sprite& s = Square("lamp", {0, 0}, {1, 1}, {1, 0, 0, 1});
    s.glow = 1;
    s.glowColor = {1, 1, 1, 1};
    w.Frame();
    EXPECT_EQ(At({0, 0}), kRed);
    // The sprite ends at 0.5, so at 0.8 only the glow can be seen. The bound of 20 is loose on
    // purpose of not fixing how the light falls off; equal red and blue show that it is white.
    Rgba near = At({0.8f, 0});  // outside the sprite, inside the light
    EXPECT_GT(near[0], 20);
    EXPECT_EQ(near[0], near[2]);  // the light's own colour, not the sprite's
    EXPECT_EQ(At({3, 0}), kBlack);
}

TEST_F(RenderTest, ShapesOffTheScreenAreLeftOutOfTheList) {
    // The screen shows x -10..10 and y -5..5.
    struct Case {
        const char* what;
        glm::vec2 at, size;
        float rotation, glow;
        std::vector<glm::vec2> points;
        bool drawn;
    };
    // The edges decide. A 5 wide shape at x = 12 starts at 9.5 and is drawn. Turned by 90 degrees
    // at y = 7 it reaches down to 4.5, where unturned it would stop at 6.5. For a polygon the
    // points count and not the size: in the last case a 9 wide box would reach in to 9.5, but the
    // points lie to the right of the centre at 14.
    const Case cases[] = {
        {"on screen", {0, 0}, {1, 1}, 0, 0, {}, true},
        {"right of it", {11, 0}, {1, 1}, 0, 0, {}, false},
        {"below it", {0, -6}, {1, 1}, 0, 0, {}, false},
        {"centred off it, reaching in", {12, 0}, {5, 1}, 0, 0, {}, true},
        {"reaching in once turned", {0, 7}, {5, 1}, 90, 0, {}, true},
        {"only its glow reaching in", {11, 0}, {1, 1}, 0, 1, {}, true},
        {"a polygon whose points reach in", {14, 0}, {1, 1}, 0, 0, {{-5, 0}, {0, 1}, {0, -1}}, true},
        {"a polygon whose points stay out", {14, 0}, {9, 9}, 0, 0, {{1, 0}, {2, 1}, {2, -1}}, false},
    };
    for (const Case& c : cases) {
        GameObject& o = w.Object("shape");
        o.transform().SetLocalPosition({c.at, 0});
        o.transform().SetLocalEulerAngles({0, 0, c.rotation});
        Sprite& s = o.AddComponent<Sprite>();
        s.size = c.size;
        s.glow = c.glow;
        if (!c.points.empty()) {
            s.shape = ShapeKind::Polygon;
            s.points = c.points;
        }
        w.Frame();
        // The shape is the only thing to draw, so a single triangle means it was kept. The
        // camera's background adds none.
        EXPECT_EQ(system().drawList().TriangleCount() > 0, c.drawn) << c.what;
        w.world().Destroy(o);
        w.Frame();
    }
}

TEST_F(RenderTest, WhatAnOpaqueRectangleDrawnLaterHidesIsNotDrawn) {
    // The screen shows x -10..10 and y -5..5; the ground covers everything below y = 0.5.
    Sprite& ground = Square("ground", {0, -3}, {30, 7}, {0, 1, 0, 1});
    ground.sortOrder = 5;
    Sprite& sky = Square("sky", {0, 0}, {30, 20}, {0, 0, 1, 1});  // cut at the ground
    Sprite& stone = Square("stone", {2, -2}, {1, 1}, {1, 0, 0, 1});  // under it: not drawn
    stone.shape = ShapeKind::Ellipse;
    Sprite& glass = Square("glass", {-4, -4}, {2, 2}, {1, 1, 1, 1});
    glass.sortOrder = 9;  // over the ground: drawn
    w.Frame();
    EXPECT_EQ(At({0, 3}), kBlue);
    EXPECT_EQ(At({0, 0.6f}), kBlue);
    EXPECT_EQ(At({0, 0.4f}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At({2, -2}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At({-4, -4}), (Rgba{255, 255, 255, 255}));
    // The sky's part under the ground and the stone left the list: the ground, the sky
    // above it and the glass are two triangles each.
    EXPECT_EQ(system().drawList().TriangleCount(), 6);
    // With the ground see-through, everything is drawn again.
    ground.color.a = 0.5f;
    w.Frame();
    EXPECT_GT(system().drawList().TriangleCount(), 6);
    EXPECT_EQ(sky.color.b, 1.0f);  // nothing changed on the sprites
}

TEST_F(RenderTest, WithoutARendererNothingIsBuilt) {
    // SetUp attached the renderer, but no frame has run yet, so the count of frames drawn must
    // still be 0.
    system().SetRenderer(nullptr);
    Square("box", {0, 0}, {1, 1}, {1, 0, 0, 1});
    w.Frame();
    EXPECT_TRUE(system().drawList().Empty());
    EXPECT_EQ(out.framesDrawn(), 0);
}

// Sprites under an ambient darkness of one half (tint black) and the lights
// that brighten them: a white wall fills the screen; lights of radius 3 (30 px).
struct LightCase {
    const char* what;
    // A case changes the prepared fixture through this function just before the frame. Writing
    // `class` here names the fixture ahead of its definition.
    std::function<void(class RenderLightTest&)> set;
    glm::vec2 at;
    Rgba pixel;
    // Whether the draw list must have its light pass switched on. It is false where nothing
    // darkens the world.
    bool lightPass = true;
};

// GoogleTest finds this by argument type and prints a failing case by its description instead of
// its raw bytes.
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.what; }

// RenderTest is a plain fixture, so the parameter has to come in through WithParamInterface for
// TEST_P to work. The members below are public because the lambdas of the table call them from
// outside the class.
class RenderLightTest : public RenderTest, public ::testing::WithParamInterface<LightCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ambient = &w.Object("ambient").AddComponent<AmbientLight>();
        ambient->darkness = 0.5f;
        ambient->tint = {0, 0, 0, 1};
        // The wall fills the screen and is pure white, so a pixel on it shows the light level
        // directly: half light is 128.
        Square("wall", {0, 0}, {20, 10}, {1, 1, 1, 1});
    }

public:
    Light& Lamp(glm::vec2 at, Color color) {
        GameObject& o = w.Object("lamp");
        o.transform().SetLocalPosition({at, 0});
        Light& l = o.AddComponent<Light>();
        l.color = color;
        l.radius = 3;
        return l;
    }
    // The light's own object gets the sprite, whose colours the light can then borrow. At 0.1
    // units wide it stays clear of the point measured 0.8 away.
    Sprite& Look(Light& l) {
        Sprite& s = l.gameObject().AddComponent<Sprite>();
        s.size = {0.1f, 0.1f};
        return s;
    }
    AmbientLight* ambient = nullptr;
};

TEST_P(RenderLightTest, TheAmbientDarkensTheWorldAndLightsBrightenIt) {
    const LightCase& c = GetParam();
    c.set(*this);
    w.Frame();
    EXPECT_EQ(At(c.at), c.pixel);
    EXPECT_EQ(system().drawList().Light().Active(), c.lightPass);
}

// Samples are placed relative to this point: {1.2, 0.4} is 0.8 away, well within the radius of 3,
// and {4.4, 0.4} is 4 away, beyond it.
const glm::vec2 kLamp{0.4f, 0.4f};

// The ambient leaves each channel at (1 - darkness) + darkness * tint, so a blue tint at one half
// gives 128, 128, 255. A lamp raises the channels of its colour from there, and the result stops
// at 255: near the red light, red is full while green and blue remain at 128. No name function is
// passed, so the cases are numbered and PrintTo's text tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderLightTest,
    ::testing::Values(
        LightCase{"the ambient alone: half", [](RenderLightTest&) {}, kLamp, {128, 128, 128, 255}},
        LightCase{"no darkness: as drawn, no light pass",
                  [](RenderLightTest& t) { t.ambient->darkness = 0; }, kLamp,
                  {255, 255, 255, 255}, false},
        LightCase{"no ambient: as drawn, no light pass",
                  [](RenderLightTest& t) { t.ambient->SetEnabled(false); }, kLamp,
                  {255, 255, 255, 255}, false},
        LightCase{"a dark tinted blue",
                  [](RenderLightTest& t) { t.ambient->tint = {0, 0, 1, 1}; }, kLamp,
                  {128, 128, 255, 255}},
        LightCase{"near a white light: full",
                  [](RenderLightTest& t) { t.Lamp(kLamp, {1, 1, 1, 1}); }, {1.2f, 0.4f},
                  {255, 255, 255, 255}},
        LightCase{"near a red light: red", [](RenderLightTest& t) { t.Lamp(kLamp, {1, 0, 0, 1}); },
                  {1.2f, 0.4f}, {255, 128, 128, 255}},
        LightCase{"intensity multiplies the colour",
                  [](RenderLightTest& t) { t.Lamp(kLamp, {0, 0.5f, 0, 1}).intensity = 2; },
                  {1.2f, 0.4f}, {128, 255, 128, 255}},
        LightCase{"beyond its radius: the ambient",
                  [](RenderLightTest& t) { t.Lamp(kLamp, {1, 1, 1, 1}); }, {4.4f, 0.4f},
                  {128, 128, 128, 255}},
        LightCase{"its radius grows with its object's scale",
                  [](RenderLightTest& t) {
                      // The sample is 2.6 away: close to the rim of a radius of 3, but less than
                      // half way out once the scale doubles it to 6.
                      t.Lamp(kLamp, {1, 1, 1, 1}).transform().SetLocalScale({2, 2, 1});
                  },
                  {3.0f, 0.4f}, {255, 255, 255, 255}},
        LightCase{"on an inactive object: none",
                  [](RenderLightTest& t) {
                      t.Lamp(kLamp, {1, 1, 1, 1}).gameObject().SetActive(false);
                  },
                  kLamp, {128, 128, 128, 255}},
        LightCase{"switched off: none",
                  [](RenderLightTest& t) { t.Lamp(kLamp, {1, 1, 1, 1}).SetEnabled(false); }, kLamp,
                  {128, 128, 128, 255}},
        LightCase{"in its sprite's colour (clamped, as a sign sets it)",
                  [](RenderLightTest& t) {
                      // The lamp's own white must be ignored. The sprite's green of 255 counts as
                      // 1, so the expected pixel is the same as for an ordinary full green.
                      Light& l = t.Lamp(kLamp, {1, 1, 1, 1});
                      l.colorFrom = "sprite";
                      t.Look(l).color = {0, 255, 0, 1};
                  },
                  {1.2f, 0.4f}, {128, 255, 128, 255}},
        LightCase{"in its sprite's glow colour",
                  [](RenderLightTest& t) {
                      // The glow colour has an alpha of 0.2, yet full blue is expected.
                      Light& l = t.Lamp(kLamp, {1, 1, 1, 1});
                      l.colorFrom = "glow";
                      t.Look(l).glowColor = {0, 0, 1, 0.2f};
                  },
                  {1.2f, 0.4f}, {128, 128, 255, 255}}));

TEST_F(RenderTest, TheUIIsDrawnOverTheLitWorld) {
    // At a darkness of 1 nothing of the wall's white is left and the pixel is the ambient tint
    // itself. The panel must keep its full red, which shows that the light pass does not reach the
    // UI.
    w.Object("ambient").AddComponent<AmbientLight>().darkness = 1;
    Square("wall", {0, 0}, {20, 10}, {1, 1, 1, 1});
    GameObject& canvas = w.Object("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = w.Object("panel", &canvas);
    auto& r = panel.AddComponent<RectTransform>();
    // With both anchors and the pivot at {1, 1}, the panel's top right corner sits on the
    // canvas's, and sizeDelta is its whole size.
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.sizeDelta = {300, 300};
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    w.Frame();
    EXPECT_EQ(out.PixelAt(190, 5), kRed);  // the panel, in the top right corner
    const Rgba dark = out.PixelAt(20, 90);
    EXPECT_EQ(dark, (Rgba{13, 18, 41, 255}));  // the wall, in the default tint
}

TEST(LightTest, FlickerDipsTheLightByUpToItsShareAndNoMore) {
    TestWorld w;
    Light& l = w.Object("lamp").AddComponent<Light>();
    l.color = {1, 0.5f, 255, 1};  // clamped per channel before the intensity
    l.intensity = 0.8f;
    // Blue is clamped from 255 to 1 and then multiplied by 0.8, as red is; green becomes 0.4.
    // Alpha stays at 1, untouched by the intensity.
    EXPECT_EQ(l.Emitted(0.0), (Color{0.8f, 0.4f, 0.8f, 1}));
    l.flicker = 0.25f;
    l.flickerSpeed = 2;
    w.Frame();  // starts it
    // Both limits start at the wrong end, so the first sample replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200; ++i) {
        // Dividing by the steady 0.8 leaves the share that the flicker lets through. With a
        // flicker of 0.25 it must stay between 0.75 and 1 over the 200 samples, 0.01 s apart.
        const float k = l.Emitted(i * 0.01).r / 0.8f;
        lowest = std::min(lowest, k);
        highest = std::max(highest, k);
    }
    EXPECT_GE(lowest, 0.75f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest - lowest, 0.15f);  // it does breathe over two seconds
}

// The UI on a 320x180 screen: a canvas unit is 1/6 of a pixel.
class RenderUITest : public RenderTest {
protected:
    void SetUp() override {
        // The base sets its own screen size and camera first, so the changes must come after this
        // call. TearDown is inherited and restores the screen.
        RenderTest::SetUp();
        Input::SetScreenSize({320, 180});
        camera->transform().SetPosition({30, 4, -10});  // the canvas follows the camera
        canvas = &w.Object("canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject& Panel(const std::string& name, glm::vec2 anchor, glm::vec2 size, Color color,
                      GameObject* parent = nullptr) {
        GameObject& o = w.Object(name, parent ? parent : canvas);
        auto& r = o.AddComponent<RectTransform>();
        // One value for both anchors and the pivot pins the panel's matching point to the
        // parent's: {0, 0} joins the bottom left corners, {0.5, 0.5} the centres. The anchors
        // coincide, so sizeDelta is the full size in canvas units.
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.sizeDelta = size;
        Image& img = o.AddComponent<Image>();
        img.color = color;
        img.shape = ShapeKind::Rectangle;
        return o;
    }
    GameObject* canvas = nullptr;
};

TEST_F(RenderUITest, ImagesAnchoredToACornerLandInThatCorner) {
    // 300 canvas units are 50 pixels.
    struct Case {
        glm::vec2 anchor;
        int x, y;
    };
    for (const Case& c :
         {Case{{0, 0}, 5, 175}, Case{{1, 0}, 315, 175}, Case{{0, 1}, 5, 5}, Case{{1, 1}, 315, 5}}) {
        GameObject& p = Panel("corner", c.anchor, {300, 300}, {1, 0, 0, 1});
        w.Frame();
        EXPECT_EQ(out.PixelAt(c.x, c.y), kRed) << c.anchor.x << "," << c.anchor.y;
        // 55 pixels further in is just past the panel's 50, so a panel drawn too large is caught
        // as well as a misplaced one.
        EXPECT_EQ(out.PixelAt(c.x < 160 ? c.x + 55 : c.x - 55, c.y), kBlack);
        EXPECT_EQ(out.PixelAt(320 - 1 - c.x, 180 - 1 - c.y), kBlack);  // the opposite corner
        w.world().Destroy(p);
        w.Frame();
    }
}

TEST_F(RenderUITest, DisabledAndInactiveImagesAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& panel)> hide;
        bool drawn;
    };
    const Case cases[] = {
        {"shown", [](GameObject&, GameObject&) {}, true},
        {"image switched off",
         [](GameObject&, GameObject& p) { p.GetComponent<Image>()->SetEnabled(false); }, false},
        {"object inactive", [](GameObject&, GameObject& p) { p.SetActive(false); }, false},
        {"parent inactive", [](GameObject& parent, GameObject&) { parent.SetActive(false); },
         false},
    };
    for (const Case& c : cases) {
        GameObject& parent = w.Object("group", canvas);  // no rectangle: passes the canvas's on
        GameObject& p = Panel("panel", {0.5f, 0.5f}, {300, 300}, {1, 0, 0, 1}, &parent);
        // Runs once both objects exist and before the first frame, so a hidden panel is never
        // drawn even once.
        c.hide(parent, p);
        w.Frame();
        EXPECT_EQ(out.PixelAt(160, 90), c.drawn ? kRed : kBlack) << c.name;
        w.world().Destroy(parent);
        w.Frame();
    }
}

TEST_F(RenderUITest, TextIsDrawnAlignedAndOnSeveralLines) {
    // GTEST_SKIP returns from the test, so nothing below runs without the font file.
    if (!std::filesystem::exists(Fonts::Regular())) GTEST_SKIP() << "DejaVu fonts missing";
    // The ink's extent in the picture.
    auto ink = [&](int& minX, int& maxX, int& minY, int& maxY) {
        // The limits start beyond the picture on the wrong side, so the first bright pixel sets
        // all four. If there is none, maxX stays at -1 and the function returns false.
        minX = minY = 1 << 20;
        maxX = maxY = -1;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
                if (out.PixelAt(x, y)[0] > 128) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        return maxX >= 0;
    };
    struct Case {
        const char* text;
        const char* align;
    };
    struct Box {
        int minX, maxX, minY, maxY;
    };
    std::vector<Box> boxes;
    for (const Case& c : {Case{"HH", "left"}, Case{"HH", "center"}, Case{"HH", "right"},
                          Case{"HH\nHH", "center"}}) {
        // A 1200 x 600 unit box (200 x 100 px) in the middle, its text 120 units (20 px).
        GameObject& o = w.Object("label", canvas);
        auto& r = o.AddComponent<RectTransform>();
        // No anchor is set, so the box lies in the middle by default: 1200 / 6 = 200 pixels wide
        // and 600 / 6 = 100 high.
        r.sizeDelta = {1200, 600};
        Text& t = o.AddComponent<Text>();
        t.text = c.text;
        t.align = c.align;
        t.fontSize = 120;
        t.color = {1, 1, 1, 1};
        w.Frame();
        Box b;
        // Without ink the four limits mean nothing, so the test stops here instead of comparing
        // them.
        ASSERT_TRUE(ink(b.minX, b.maxX, b.minY, b.maxY)) << c.text << " " << c.align;
        // All of it inside the box (60..260, 40..140).
        EXPECT_GE(b.minX, 59);
        EXPECT_LE(b.maxX, 261);
        EXPECT_GE(b.minY, 40);
        EXPECT_LE(b.maxY, 140);
        boxes.push_back(b);
        // `ink` scans the whole screen, so a label left over would be measured along with the next
        // one.
        w.world().Destroy(o);
        w.Frame();
    }
    // The boxes are stored in the order of the cases: left, centre, right, then the two lines.
    EXPECT_LT(boxes[0].minX, 66);                                // left: at the box's left edge
    EXPECT_NEAR((boxes[1].minX + boxes[1].maxX) / 2.0, 160, 2);  // centred
    EXPECT_GT(boxes[2].maxX, 254);                               // right: at its right edge
    // Two lines: twice as tall, centred on the same middle.
    EXPECT_GT(boxes[3].maxY - boxes[3].minY, 2 * (boxes[1].maxY - boxes[1].minY));
    // The height must be more than doubled, because the gap between the lines adds to two rows of
    // letters. The middle may move by up to 3 pixels.
    EXPECT_NEAR((boxes[3].minY + boxes[3].maxY) / 2.0, (boxes[1].minY + boxes[1].maxY) / 2.0, 3);
}

}  // namespace
}  // namespace glowwood
