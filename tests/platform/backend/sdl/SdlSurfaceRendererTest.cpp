#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlApp.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlSurfaceRenderer.h"
#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRenderer.h"

namespace glowwood {
namespace {

TEST(SdlApp, DrawsWithItsOwnRasterizerOnlyWhereThereIsNoGpu) {
    using D = SdlApp::Drawing;
    struct Case {
        const char* asked;
        const char* sdlDriver;
        bool gpu;
        D want;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, D::Sdl},
        {nullptr, nullptr, false, D::Surface},
        {"", "", false, D::Surface},
        // Naming an SDL render driver asks for SDL's renderer.
        {nullptr, "opengl", false, D::Sdl},
        {nullptr, "software", false, D::Sdl},
        // Asked outright, whatever the machine.
        {"software", nullptr, true, D::Surface},
        {"SDL", nullptr, false, D::Sdl},
        {"software", "opengl", true, D::Surface},
        // A value it does not know is left aside.
        {"vulkan", nullptr, false, D::Surface},
        {"vulkan", nullptr, true, D::Sdl},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlApp::ChooseDrawing(c.asked, c.sdlDriver, c.gpu), c.want)
            << (c.asked ? c.asked : "-") << " " << (c.sdlDriver ? c.sdlDriver : "-") << " "
            << c.gpu;
    }
}

// A window of SDL's offscreen driver (no display needed) and a renderer on it.
class SurfaceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        saved_ = old ? old : "";
        hadDriver_ = old != nullptr;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SdlSurfaceRenderer::PrepareWindow();
        window_ = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlSurfaceRenderer>(window_);
        std::string why;
        ASSERT_TRUE(renderer_->Ready(&why)) << why;
    }
    void TearDown() override {
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        if (hadDriver_)
            setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    // A screen of `size` cleared blue, with a red box over its left half and
    // a half-transparent green triangle.
    static DrawList Picture(glm::vec2 size) {
        DrawList list;
        list.SetScreenSize(size);
        list.SetClearColor({0, 0, 1, 1});
        const float w = size.x, h = size.y;
        std::vector<Vertex> box = {{{0, 0}, {1, 0, 0, 1}},
                                   {{w / 2, 0}, {1, 0, 0, 1}},
                                   {{w / 2, h}, {1, 0, 0, 1}},
                                   {{0, h}, {1, 0, 0, 1}}};
        std::vector<int> two = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(box, two);
        std::vector<Vertex> tri = {{{w * 0.3f, h * 0.2f}, {0, 1, 0, 0.5f}},
                                   {{w * 0.9f, h * 0.5f}, {0, 1, 0, 0.5f}},
                                   {{w * 0.4f, h * 0.9f}, {0, 1, 0, 0.5f}}};
        std::vector<int> one = {0, 1, 2};
        list.AddTriangles(tri, one);
        return list;
    }

    std::vector<std::uint8_t> Shown(int& w, int& h) {
        std::vector<std::uint8_t> rgba;
        std::string why;
        EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h, &why)) << why;
        return rgba;
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlSurfaceRenderer> renderer_;
    std::string saved_;
    bool hadDriver_ = false;
};

TEST_F(SurfaceWindow, ShowsThePixelsOfAHeadlessScreenshot) {
    EXPECT_EQ(renderer_->OutputSize(), glm::vec2(64, 48));
    DrawList list = Picture({64, 48});
    renderer_->DrawFrame(list);
    int w = 0, h = 0;
    std::vector<std::uint8_t> shown = Shown(w, h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    SoftwareRenderer headless;
    headless.DrawFrame(list);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto want = headless.PixelAt(x, y);
            const std::uint8_t* got = &shown[(static_cast<size_t>(y) * w + x) * 4];
            differ += got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255;
        }
    EXPECT_EQ(differ, 0);
    renderer_->Present();  // shows it; nothing to check without a display
}

TEST_F(SurfaceWindow, AScreenOfAnotherShapeIsScaledInBetweenBlackBars) {
    // A 16 x 24 screen in the 64 x 48 window: scaled twice, 32 x 48, at x 16.
    renderer_->DrawFrame(Picture({16, 24}));
    int w = 0, h = 0;
    std::vector<std::uint8_t> shown = Shown(w, h);
    ASSERT_EQ(w, 64);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &shown[(static_cast<size_t>(y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    for (int y : {0, 24, 47}) {
        EXPECT_EQ(at(2, y), (std::vector<int>{0, 0, 0})) << y;
        EXPECT_EQ(at(61, y), (std::vector<int>{0, 0, 0})) << y;
    }
    EXPECT_EQ(at(18, 2), (std::vector<int>{255, 0, 0}));  // the red half
    EXPECT_EQ(at(45, 2), (std::vector<int>{0, 0, 255}));  // the blue clear colour
    // Drawn at the window's own size again, the bars are gone.
    renderer_->DrawFrame(Picture({64, 48}));
    shown = Shown(w, h);
    EXPECT_EQ(at(2, 24), (std::vector<int>{255, 0, 0}));
}

// SDL's renderer (its software driver here, the same calls as on a GPU) draws the
// light pass as the headless renderer does: a map stretched with linear
// filtering multiplies the world before the UI's batch.
// (The dummy video driver: the offscreen one loads the system's EGL, which
// keeps allocations the leak checker reports.)
TEST(SdlRendererLight, MultipliesTheWorldByTheStretchedMapBeforeTheUI) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        DrawList list;
        list.SetScreenSize({64, 48});
        list.SetClearColor({1, 1, 1, 1});
        const Color white{1, 1, 1, 1};
        std::vector<Vertex> wall = {
            {{0, 0}, white}, {{64, 0}, white}, {{64, 48}, white}, {{0, 48}, white}};
        std::vector<int> two = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(wall, two);
        std::uint8_t* map = list.SetLight(2, 1);  // dark blue on the left, warm on the right
        const std::uint8_t texels[8] = {40, 60, 160, 255, 255, 200, 120, 255};
        std::copy(texels, texels + 8, map);
        std::vector<Vertex> ui = {
            {{28, 0}, white}, {{36, 0}, white}, {{36, 8}, white}, {{28, 8}, white}};
        list.AddTriangles(ui, two);

        SdlRenderer window_renderer(sdl);
        window_renderer.DrawFrame(list);
        std::vector<std::uint8_t> shown;
        int w = 0, h = 0;
        std::string why;
        ASSERT_TRUE(window_renderer.ReadPixels(shown, w, h, &why)) << why;
        ASSERT_EQ(w, 64);
        SoftwareRenderer headless;
        headless.DrawFrame(list);
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(shown[(y * 64 + x) * 4 + c]) -
                                                     int(headless.PixelAt(x, y)[c])));
        EXPECT_LE(worst, 3);  // the filters round a little differently
        EXPECT_EQ(headless.PixelAt(4, 40), (std::array<std::uint8_t, 4>{40, 60, 160, 255}));
        EXPECT_EQ(headless.PixelAt(31, 4), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace glowwood
