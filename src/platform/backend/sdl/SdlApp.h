#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/WindowRenderer.h"
#include "platform/core/World.h"
#include "platform/input/Replay.h"

namespace glowwood {

struct SdlAppOptions {
    std::string title = "glowwood";
    int width = 1280;  // the window's size at the start, in points
    int height = 720;
    // Frames to run (0: until the game quits or the window is closed).
    int64_t frames = 0;
    // A PNG of the last of `frames` is written here (needs frames > 0).
    std::string screenshot;
    // Input from this replay instead of the player, frame by frame.
    const Replay* replay = nullptr;
    // Every frame's input is added here; its frames and screen are set at the end.
    Replay* record = nullptr;
    // Frames of exactly 1/60 s paced in real time (recording and watching
    // replays, so that they run as they do headless); otherwise the frame time
    // is the real time since the last frame, at most 0.1 s.
    bool fixedStep = false;
    // Makes the stored settings durable: called when the app goes to the
    // background, loses the focus, and before it ends.
    std::function<void()> save;
    // Called after each frame is shown, with its number.
    std::function<void(int64_t)> afterFrame;
    // Mixes the game's sound (none: the device is not opened).
    SdlAudio::Mixer mixAudio;
    // The window starts covering the screen (the desktop's own size); F11 and
    // Alt+Enter toggle it, and each toggle is told here.
    bool fullscreen = false;
    std::function<void(bool)> fullscreenChanged;
    // Told when the window loses the player (focus lost, minimised, hidden:
    // false) and when it has them back (true). The sound is muted meanwhile.
    std::function<void(bool)> focusChanged;
    // In the browser, where Run returns before the game ends: called with the
    // exit code once it has (after the last save).
    std::function<void(int)> ended;
};

// The game in a window: SDL video, events, game controllers and the sound
// device, running a World frame by frame until the game quits or the window
// closes.
class SdlApp {
public:
    enum class Lifecycle { None, Quit, Save };
    // What an SDL event means for the app as a whole.
    static Lifecycle Classify(const SDL_Event& e);
    // F11, or Alt with Return: full screen on or off (the key is not the game's).
    static bool IsFullscreenToggle(const SDL_Event& e);
    // -1 when the window loses the player, +1 when it has them back, else 0.
    static int FocusChange(const SDL_Event& e);

    // How the window draws: with an SDL_Renderer (OpenGL or the system's own)
    // where there is a GPU, and with the engine's own rasterizer into the
    // window's surface where there is none (SdlSurfaceRenderer says why).
    // GLOWWOOD_WINDOW_RENDERER ("sdl" or "software") decides outright;
    // naming an SDL render driver (SDL_RENDER_DRIVER) asks for SDL's.
    enum class Drawing { Sdl, Surface };
    static Drawing ChooseDrawing(const char* asked, const char* sdlRenderDriver, bool gpu);
    // Whether the machine shows a GPU device (a DRM render node or NVIDIA's).
    static bool HasGpu();

    static constexpr float kFixedFrame = 1.0f / 60.0f;
    static constexpr float kLongestFrame = 0.1f;

    SdlApp() = default;
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window; false with one line in `error` when there is no display.
    bool Open(const SdlAppOptions& options, std::string* error);
    // The game's screen in pixels (Input::SetScreenSize is set to it).
    glm::vec2 GameScreen() const { return fit_.game; }
    // Runs the world; returns the exit code (1 when the screenshot failed).
    // In the browser the frames are the page's animation frames: Run returns
    // kRunning at once, and the app and the world must stay alive until
    // `ended` is called.
    int Run(World& world);
    static constexpr int kRunning = -1;
    int64_t framesRun() const { return framesRun_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool focused() const { return focused_; }
    bool audioOpen() const { return audio_.IsOpen(); }
    bool audioMuted() const { return audio_.muted(); }
    // Shakes the gamepads (see SdlInput::Rumble); how many did.
    int Rumble(float low, float high, std::uint32_t milliseconds);

private:
    void BeginRun(World& world);
    bool RunFrame();  // false when the run is over
    void WaitForNextFrame();
    int EndRun();
    static double Now();
    static void BrowserFrame(void* self);
    void UpdateGeometry();
    void Save() const;
    void Focus(bool focused);
    bool WriteScreenshot();

    SdlAppOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<WindowRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    SdlAudio audio_;
    ScreenFit fit_;
    bool fixedScreen_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool initialised_ = false;
    int64_t framesRun_ = 0;
    std::vector<InputEvent> events_;  // reused every frame
    // The run in progress.
    World* world_ = nullptr;
    int code_ = 0;
    int64_t frame_ = 0;
    double period_ = kFixedFrame;
    double lastStart_ = 0;
    double nextFrame_ = 0;
};

}  // namespace glowwood
