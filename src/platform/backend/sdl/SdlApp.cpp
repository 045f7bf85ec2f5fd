/*
 * Runs a World in an SDL window. Open makes the window, a renderer and the input in that order;
 * Run then repeats RunFrame and WaitForNextFrame until a frame reports the end, and EndRun gives
 * the exit code. In the browser the page calls the frames instead. Within a frame the app looks at
 * an event first, then the sound device, and what is left becomes input for the world. The drawing
 * size, pointer positions and the game's screen share one fit, which UpdateGeometry refreshes.
 */
#include "platform/backend/sdl/SdlApp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlSurfaceRenderer.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"

namespace glowwood {

SdlApp::Lifecycle SdlApp::Classify(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Lifecycle::Quit;
        // A mobile system may end an app in the background without further notice, so the settings
        // are stored now while the run goes on.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_LOWMEMORY:
            return Lifecycle::Save;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Lifecycle::Quit;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return Lifecycle::Save;
            return Lifecycle::None;
        default:
            return Lifecycle::None;
    }
}

bool SdlApp::IsFullscreenToggle(const SDL_Event& e) {
    // Auto-repeat is refused, or holding the key would flip the mode over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Scancode key = e.key.keysym.scancode;
    if (key == SDL_SCANCODE_F11) return true;
    return (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) &&
           (e.key.keysym.mod & KMOD_ALT) != 0;
}

// Only a focus gain counts as having the player back; a window that is merely shown or restored
// gives 0 until the focus follows.
int SdlApp::FocusChange(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return 0;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return -1;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return 1;
        default:
            return 0;
    }
}

// The first setting that decides wins: `asked`, then a named SDL driver, then the GPU. Null and
// empty both count as unset, and case is ignored, so "Software" gives Surface even with a GPU. An
// unknown word is logged and falls through to the later rules.
SdlApp::Drawing SdlApp::ChooseDrawing(const char* asked, const char* sdlRenderDriver, bool gpu) {
    if (asked && *asked) {
        if (SDL_strcasecmp(asked, "software") == 0) return Drawing::Surface;
        if (SDL_strcasecmp(asked, "sdl") == 0) return Drawing::Sdl;
        Log::Line(std::string("GLOWWOOD_WINDOW_RENDERER=") + asked +
                  ": not \"sdl\" or \"software\"; choosing by the machine");
    }
    if (sdlRenderDriver && *sdlRenderDriver) return Drawing::Sdl;
    return gpu ? Drawing::Sdl : Drawing::Surface;
}

bool SdlApp::HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    // With an error code a missing /dev/dri gives an empty loop instead of an exception, and the
    // answer is false.
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

// Undoes Open from the inside out: `renderer_` may draw through `sdlRenderer_`, so it goes first,
// and the window follows both. Each handle is tested because Open may have stopped halfway.
SdlApp::~SdlApp() {
    input_.reset();  // closes the game controllers
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
}

// A failure returns at once and leaves what was already made to the destructor.
bool SdlApp::Open(const SdlAppOptions& options, std::string* error) {
    options_ = options;
    // Touches are taken as fingers and the mouse as finger 0; neither copy of
    // the other is wanted.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Nothing to show a window on: say so before SDL's own probing prints its
    // complaints (a video driver named in SDL_VIDEODRIVER is still tried).
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        if (error)
            *error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return false;
    }
    initialised_ = true;
    // Without a display SDL falls back to drawing nowhere; that is no window
    // for a player, unless asked for by name (SDL_VIDEODRIVER=offscreen).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        if (error) *error = "no display could be opened (no X11 or Wayland display found)";
        return false;
    }
    // Gamepads are optional: a failure costs a log line and the window still opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Line(std::string("gamepads: not available (") + SDL_GetError() + ")");

    // A replay keeps the window it was made in.
    fullscreen_ = options_.fullscreen && !options_.replay;
    // Sizes below 64 are raised to 64. With high DPI allowed, the drawable area can have more
    // pixels than the window has points, so the two sizes are kept apart.
    window_ = SDL_CreateWindow(
        options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        std::max(options_.width, 64), std::max(options_.height, 64),
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        if (error) *error = std::string("no window could be opened (") + SDL_GetError() + ")";
        return false;
    }
    if (ChooseDrawing(SDL_getenv("GLOWWOOD_WINDOW_RENDERER"), SDL_getenv("SDL_RENDER_DRIVER"),
                      HasGpu()) == Drawing::Surface) {
        SdlSurfaceRenderer::PrepareWindow();
        auto surface = std::make_unique<SdlSurfaceRenderer>(window_);
        std::string why;
        // If the surface is not ready, `renderer_` stays null and the next block takes over. The
        // rejected object is gone by then, before an SDL_Renderer is made for the same window.
        if (surface->Ready(&why))
            renderer_ = std::move(surface);
        else
            Log::Line("window: " + why + "; drawing with SDL's renderer");
    }
    if (!renderer_) {
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The last resort asks for no vsync, so the pacing rests on WaitForNextFrame.
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) {
            if (error) *error = std::string("no renderer for the window (") + SDL_GetError() + ")";
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    }
    input_ = std::make_unique<SdlInput>();

    // A replay keeps the screen it is made for; otherwise the game's screen
    // is the window's drawable area and follows it.
    fixedScreen_ = options_.replay || options_.record;
    fit_.drawable = renderer_->OutputSize();
    // Must be set before UpdateGeometry, which leaves a fixed screen alone. A recording without a
    // replay thus keeps the drawable size it started with, and EndRun stores that size in it.
    fit_.game = options_.replay ? options_.replay->screen : fit_.drawable;
    UpdateGeometry();

    // The result is ignored on purpose of the flow: without a sound device the window still opens
    // and the game runs.
    if (options_.mixAudio) audio_.Open(options_.mixAudio);
    return true;
}

// Needs both `renderer_` and `input_`. For example, a window of 1280x720 points may have a
// drawable area of 2560x1440 pixels; unless the screen is fixed, the game's screen is then
// 2560x1440 too.
void SdlApp::UpdateGeometry() {
    fit_.drawable = renderer_->OutputSize();
    if (!fixedScreen_) fit_.game = fit_.drawable;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_->SetGeometry({static_cast<float>(w), static_cast<float>(h)}, fit_);
    Input::SetScreenSize(fit_.game);
}

void SdlApp::Save() const {
    if (options_.save) options_.save();
}

// When SDL refuses, `fullscreen_` keeps its value and nobody is told. On success the geometry is
// refreshed first, so the callback already finds the new screen size.
void SdlApp::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Line(std::string("window: full screen could not be ") +
                  (on ? "entered" : "left") + " (" + SDL_GetError() + ")");
        return;
    }
    fullscreen_ = on;
    UpdateGeometry();
    if (options_.fullscreenChanged) options_.fullscreenChanged(on);
}

// Minimising can send several events that mean the same; only a real change mutes the sound and is
// reported. `focused_` starts true, so a first focus gain does nothing.
void SdlApp::Focus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    audio_.SetMuted(!focused);
    if (options_.focusChanged) options_.focusChanged(focused);
}

int SdlApp::Rumble(float low, float high, std::uint32_t milliseconds) {
    return input_ ? input_->Rumble(low, high, milliseconds) : 0;
}

bool SdlApp::WriteScreenshot() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (renderer_->ReadPixels(rgba, w, h, &error)) {
        // The window is opaque, whatever its back buffer's alpha holds.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        if (WritePng(options_.screenshot, rgba, w, h, &error)) return true;
    } else {
        error = options_.screenshot + ": " + error;
    }
    std::fprintf(stderr, "glowwood: %s\n", error.c_str());
    return false;
}

void SdlApp::BeginRun(World& world) {
    world_ = &world;
    world.System<RenderSystem>().SetRenderer(renderer_.get());
    code_ = 0;
    frame_ = 0;
    SDL_DisplayMode mode{};
    const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                            ? mode.refresh_rate
                            : 60;
    // At 144 Hz the period is about 6.9 ms. A mode that cannot be read, or a rate of 0, counts as
    // 60 Hz.
    period_ = options_.fixedStep ? kFixedFrame : 1.0 / refresh;
    // One fixed frame in the past, so that the first delta is about 1/60 s and not zero.
    lastStart_ = Now() - kFixedFrame;
    nextFrame_ = Now();
}

// Seconds from an arbitrary start, so only differences between two calls mean anything.
double SdlApp::Now() {
    static const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / ticks;
}

// Runs one frame, or returns false without running it. With `frames` at 3, frames 0, 1 and 2 run
// and the fourth call ends the run; 0 sets no limit.
bool SdlApp::RunFrame() {
    World& world = *world_;
    const int64_t frames = options_.frames;
    if (world.quitRequested() || (frames != 0 && frame_ >= frames)) return false;
    const double start = Now();
    events_.clear();
    bool quit = false;
    SDL_Event e;
    // A quit only sets a flag, so the rest of the queue is still read. The frame is then dropped,
    // and its events reach neither the world nor the recording.
    while (SDL_PollEvent(&e)) {
        switch (Classify(e)) {
            case Lifecycle::Quit:
                quit = true;
                break;
            case Lifecycle::Save:
                Save();
                break;
            case Lifecycle::None:
                break;
        }
        if (e.type == SDL_WINDOWEVENT) {
            // Done at once, so that pointer events later in the same queue are mapped with the new
            // size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
            // The key-up may go to another window after this, which would leave the key held in
            // the game.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->ReleaseAll(events_);
        }
        if (const int change = FocusChange(e)) Focus(change > 0);
        if (audio_.HandleEvent(e)) continue;
        if (IsFullscreenToggle(e)) {
            SetFullscreen(!fullscreen_);
            continue;
        }
        input_->Translate(e, events_);
    }
    if (quit) return false;
    UpdateGeometry();

    // Stored under the same number that a replay is asked for below, so the input returns on the
    // frame it was made for.
    if (options_.record)
        for (const InputEvent& ev : events_) options_.record->Add(frame_, ev);
    Input::BeginFrame(options_.replay ? options_.replay->At(frame_) : events_);
    // Without a fixed step, a stall of 2 s moves the world by only 0.1 s, which keeps one frame
    // from taking a huge step.
    const float delta =
        options_.fixedStep
            ? kFixedFrame
            : static_cast<float>(std::min<double>(start - lastStart_, kLongestFrame));
    lastStart_ = start;
    world.Frame(delta);
    ++framesRun_;

    // The picture is read before Present, because the back buffer's content is undefined
    // afterwards. A failed write changes only the exit code.
    if (!options_.screenshot.empty() && frame_ + 1 == frames && !WriteScreenshot()) code_ = 1;
    renderer_->Present();
    audio_.Pump();
    if (options_.afterFrame) options_.afterFrame(frame_);
    ++frame_;
    return true;
}

void SdlApp::WaitForNextFrame() {
    // Vsync paces the frames where it works; where it does not (or the
    // display is faster than a fixed step), wait for the frame's turn.
    nextFrame_ += period_;
    // The deadline advances by whole periods, so lateness does not add up. If a 16.7 ms frame used
    // 5 ms, 11.7 ms are left and SDL_Delay gets 11; the lost fraction does not move the next
    // deadline.
    const double wait = nextFrame_ - Now();
    if (wait > 0.001) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    } else if (wait < -period_) {
        nextFrame_ = Now();  // behind by more than a frame: do not rush to catch up
    }
}

int SdlApp::EndRun() {
    if (options_.record) {
        options_.record->frames = framesRun_;
        options_.record->screen = fit_.game;
    }
    // The renderer belongs to the app and the world may outlive it, so the pointer is taken back.
    world_->System<RenderSystem>().SetRenderer(nullptr);
    world_ = nullptr;
    Save();
    return code_;
}

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame (requestAnimationFrame).
void SdlApp::BrowserFrame(void* self) {
    auto* app = static_cast<SdlApp*>(self);
    if (app->RunFrame()) return;
    // The loop is cancelled first, so that no further frame is called on an app that `ended` may
    // destroy.
    emscripten_cancel_main_loop();
    const int code = app->EndRun();
    // `ended` may destroy the app itself: it is called from a copy.
    const std::function<void(int)> ended = app->options_.ended;
    if (ended) ended(code);
}
#endif

// Needs a successful Open, since BeginRun uses the window and the renderer.
int SdlApp::Run(World& world) {
    BeginRun(world);
#ifdef __EMSCRIPTEN__
    // A page must not block: its frames come from the browser. Run returns
    // at once and `ended` reports the end.
    emscripten_set_main_loop_arg(&SdlApp::BrowserFrame, this, 0, 0);
    return kRunning;
#else
    while (RunFrame()) WaitForNextFrame();
    return EndRun();
#endif
}

}  // namespace glowwood
