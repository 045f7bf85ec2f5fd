#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AchievementsOverlay.h"
#include "app/AutoSave.h"
#include "app/FrameTimer.h"
#include "app/LayoutCheck.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "app/Registration.h"
#include "app/ReplayScreen.h"
#include "app/Rumble.h"
#include "app/Soak.h"
#include "app/Trace.h"
#include "app/Verify.h"
#include "app/WebPage.h"
#include "game/achievements/GPGSIds.h"
#include "game/player/Pause.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Keys.h"
#include "game/progress/DevMode.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/backend/sdl/SdlApp.h"
#include "platform/core/Excerpt.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Replay.h"
#include "platform/render/Fonts.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartScene = "Start";
constexpr const char* kSandboxScene = "Sandbox";
constexpr int64_t kDefaultHeadlessFrames = 600;

int BadArgument(const std::string& why) {
    // An argument is echoed in quotes; a huge one only in part.
    std::fprintf(stderr, "glowwood: %s\n", CutQuoted(why).c_str());
    return 2;
}

// The game's data folder (DataDir): its scenes, animators, sounds and fonts
// are read from there from now on. Empty, with the error printed, when there
// is none.
fs::path UseData(const std::string& asked) {
    std::string error;
    fs::path root = DataDir::Find(asked, &error);
    if (root.empty()) {
        std::fprintf(stderr, "glowwood: %s\n", error.c_str());
        return root;
    }
    UseDataFolder(root);
    return root;
}

int Check(const Options& o) {
    fs::path dir = UseData(o.checkDir.empty() ? o.assetDir : o.checkDir);
    if (dir.empty()) return 2;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return BadArgument("check: no folder \"" + dir.string() + "\"");
    SceneLibrary lib(dir);
    AudioLibrary::SetPreload(false);  // the checker reads names, not sound files
    std::vector<std::string> problems = lib.CheckAll();
    std::vector<std::string> animProblems = AnimatorLibrary::CheckAll(dir);
    problems.insert(problems.end(), animProblems.begin(), animProblems.end());
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    size_t animators = 0;
    for (auto it = fs::recursive_directory_iterator(dir / "animations", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        animators += it->is_regular_file() && it->path().extension() == ".json";
    std::printf("checked %zu scenes, %zu templates and %zu animators in %s: %zu problem%s\n",
                lib.SceneNames().size(), lib.TemplateNames().size(), animators,
                dir.string().c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// The store a run uses. A replay never touches the player's own progress: it
// runs on a store in memory unless a data folder is named on purpose.
std::unique_ptr<Store> OpenStore(const Options& o, bool replaying) {
    if (!o.dataDir.empty()) {
        auto s = std::make_unique<Store>(fs::path(o.dataDir));
        s->Load();
        return s;
    }
    if (replaying) return std::make_unique<Store>();
    auto s = std::make_unique<Store>(Store::DefaultDataDir());
    s->Load();
    return s;
}

// What a run starts from: its replay (if any), scene, store and seed.
struct RunStart {
    Replay replay;
    bool replaying = false;
    std::string scene;
    std::unique_ptr<Store> store;
    uint64_t seed = 1;
};

// Loads the replay, picks the scene and opens the store; 0, or the exit code
// of a bad argument. `fallbackScene` is the scene when none is named.
int Prepare(const Options& o, const SceneLibrary& lib, const std::string& fallbackScene,
            RunStart& out) {
    out.replaying = !o.replayFile.empty();
    if (out.replaying) {
        std::string err;
        if (!Replay::Load(o.replayFile, out.replay, &err)) return BadArgument("--replay: " + err);
        // --window wins over the replay's screen (a moment of play at another
        // shape); its touches move with the controls they pressed.
        if (o.windowWidth > 0)
            MoveReplayToScreen(out.replay, glm::vec2(o.windowWidth, o.windowHeight));
    }
    out.scene = !o.scene.empty() ? o.scene : out.replaying ? out.replay.scene : fallbackScene;
    if (!lib.HasScene(out.scene)) {
        // Named by the replay: its file and line say where.
        const std::string where = o.scene.empty() && out.replaying
                                      ? o.replayFile + ":" + std::to_string(out.replay.sceneLine)
                                      : "--scene";
        return BadArgument(where + ": no scene named \"" + Excerpt(out.scene) + "\" in " +
                           (lib.root() / "scenes").string());
    }
    out.store = OpenStore(o, out.replaying);
    for (auto& [k, v] : out.replay.strings) out.store->SetString(k, v);
    for (auto& [k, v] : out.replay.floats) out.store->SetFloat(k, v);
    out.seed = o.seedGiven || !out.replaying ? o.seed : out.replay.seed;
    return 0;
}

// A replay line holds one word for a key and the rest of the line for a value.
bool FitsAReplayLine(const std::string& s, bool key) {
    if (key && s.empty()) return false;
    for (char c : s)
        if (c == '\n' || c == '\r' || c == '#' || (key && (c == ' ' || c == '\t'))) return false;
    return true;
}

// A recording made in the window starts from the player's stored values, so
// that it replays the same way on an empty store.
void RecordStoredValues(const Store& store, Replay& out) {
    const nlohmann::json j = store.ToJson();
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& strings = j.contains("strings") ? j["strings"] : none;
    const nlohmann::json& floats = j.contains("floats") ? j["floats"] : none;
    int skipped = 0;
    for (auto& [k, v] : strings.items()) {
        if (v.is_string() && FitsAReplayLine(k, true) &&
            FitsAReplayLine(v.get<std::string>(), false))
            out.strings.emplace_back(k, v.get<std::string>());
        else
            ++skipped;
    }
    for (auto& [k, v] : floats.items()) {
        if (v.is_number() && FitsAReplayLine(k, true))
            out.floats.emplace_back(k, v.get<float>());
        else
            ++skipped;
    }
    if (skipped)
        Log::Line("record: " + std::to_string(skipped) +
                  " stored values cannot be written in a replay and are left out");
}

// What a run that has ended says about the progress it could not keep and the
// scenes it could not load: one line each, and a failing exit code (unless it
// already has one). `failedLoads` counts the scene loads that failed.
int RunOutcome(int code, int failedLoads, int animatorFailuresBefore, Store& store,
               LocalGamesClient* games) {
    auto fail = [&](const std::string& line) {
        std::fprintf(stderr, "glowwood: %s\n", line.c_str());
        if (code == 0) code = 1;
    };
    if (failedLoads > 0)
        fail(std::to_string(failedLoads) + (failedLoads == 1 ? " scene load" : " scene loads") +
             " failed during the run (the lines above say why)");
    if (int animators = AnimatorLibrary::FailedLoads() - animatorFailuresBefore; animators > 0)
        fail(std::to_string(animators) +
             (animators == 1 ? " animator asset is" : " animator assets are") +
             " missing or broken (the lines above say why)");
    if (store.Dirty())
        fail(store.FilePath().string() + ": the last save failed (" + store.SaveFailure() +
             "); this run's changes are not on disk");
    if (games && games->Unsaved() && !games->Save())
        fail(games->file().path().string() + ": the last save failed (" + games->file().failure() +
             "); this run's unlocked achievements are not on disk");
    return code;
}

// The services a run talks to. The games service: with --games-offline one
// whose sign-in fails, otherwise the local offline profile, which keeps its
// unlocked achievements next to the stored settings (in memory only when the
// store is). Links open in the browser from the window and are only recorded
// headless. --dev shows the developer unlock buttons of the menus.
// Returns the local client (null when offline) for the window's overlay.
std::shared_ptr<LocalGamesClient> InstallServices(const Options& o, const Store& store,
                                                  bool window) {
    std::shared_ptr<LocalGamesClient> local;
    if (o.gamesOffline) {
        GamesService::SetClient(std::make_shared<OfflineGamesClient>());
    } else {
        std::vector<LocalGamesClient::Achievement> known;
        for (const GPGSIds::Entry& a : GPGSIds::kAll)
            known.push_back({std::string(a.id), std::string(a.title), false});
        local = std::make_shared<LocalGamesClient>(store.FilePath().parent_path(), known);
        GamesService::SetClient(local);
    }
    if (window)
        UrlOpener::SetCurrent(std::make_shared<SystemUrlOpener>());
    else
        UrlOpener::SetCurrent(std::make_shared<RecordingUrlOpener>());
    DevMode::developer = o.dev;
    return local;
}

// Keeps the problem lines of the log while it lives (passing them on to the
// watch that was there before).
struct ProblemLines {
    explicit ProblemLines(bool on) {
        if (on)
            previous = Log::SetProblemWatch([this](std::string_view line) {
                lines.emplace_back(line);
                if (previous) previous(line);
            });
        installed = on;
    }
    ~ProblemLines() {
        if (installed) Log::SetProblemWatch(std::move(previous));
    }
    ProblemLines(const ProblemLines&) = delete;
    ProblemLines& operator=(const ProblemLines&) = delete;
    std::vector<std::string> lines;
    Log::Sink previous;
    bool installed = false;
};

// What a headless run reports with --dump-run: the store, every clip played,
// the achievements the local games client holds unlocked and the problem lines
// the log got (they also went to stderr).
std::string RunReport(const Store& store, World& world, const LocalGamesClient* games,
                      const std::vector<std::string>& problems) {
    nlohmann::json j;
    j["settings"] = store.ToJson();
    j["clips"] = nlohmann::json::array();
    for (const std::string& c : world.System<AudioSystem>().clipsPlayed()) j["clips"].push_back(c);
    j["achievements"] = nlohmann::json::array();
    if (games)
        for (const LocalGamesClient::Achievement& a : games->achievements())
            if (a.unlocked) j["achievements"].push_back(a.title);
    j["problems"] = problems;
    return j.dump(1);
}

int RunHeadless(const Options& o, const fs::path& root) {
    const int animatorFailuresBefore = AnimatorLibrary::FailedLoads();
    SceneLibrary lib(root);
    lib.SetReadAheadHook(AudioLibrary::ReadAhead);  // music read while a fade runs
    // Nobody hears a headless run: sounds keep time by their clips' lengths.
    AudioLibrary::SetSamples(false);
    RunStart start;
    if (int bad = Prepare(o, lib, kStartScene, start)) return bad;
    const Replay& replay = start.replay;
    bool replaying = start.replaying;
    Store::SetCurrent(start.store.get());
    std::shared_ptr<LocalGamesClient> games = InstallServices(o, *start.store, false);

    Random::Seed(start.seed);
    Input::Reset();
    ProblemLines problems(o.dumpRun);
    // A replay's touches are in its own screen's pixels (Prepare moved them to
    // --window's screen when one is given).
    glm::vec2 screen = replaying ? replay.screen : glm::vec2(1280, 720);
    if (o.windowWidth > 0) screen = glm::vec2(o.windowWidth, o.windowHeight);
    Input::SetScreenSize(screen);
    World world;
    world.SetSceneSource(&lib);
    // Headless too, so that a replay's touches land where they did in the window.
    if (games) AchievementsOverlay::AddTo(world, games);
    std::string err;
    if (!world.LoadSceneNow(start.scene, &err)) {
        std::fprintf(stderr, "glowwood: %s\n", err.c_str());
        Store::SetCurrent(nullptr);
        return 1;
    }
    int64_t frames = o.frames ? *o.frames : replaying ? replay.frames : kDefaultHeadlessFrames;
    HeadlessRunner runner(world);
    // Headless runs draw nothing, except the one frame a screenshot asks for.
    SoftwareRenderer shot;
    const bool screenshot = !o.screenshot.empty();
    auto drawNext = [&] { world.System<RenderSystem>().SetRenderer(&shot); };
    if (screenshot && frames == 1) drawNext();
    FrameTimer timer;
    AutoSave autosave(*start.store);
    if (o.timing) world.System<PhysicsWorld>().SetTiming(true);
    timer.Start();
    int64_t ran = runner.Run(frames, replaying ? &replay : nullptr, [&](int64_t i) {
        if (o.timing) timer.FrameDone();
        if (o.trace > 0 && i % o.trace == 0) std::printf("%s\n", TraceLine(world, i).c_str());
        if (screenshot && i + 2 == frames) drawNext();
        autosave.AfterFrame();
        if (QuitSignals::Caught()) world.Quit();
    });
    if (o.timing) {
        const PhysicsWorld::StepTimes& t = world.System<PhysicsWorld>().stepTimes();
        timer.SetPhysics(t.steps, t.totalMs, t.longestMs);
        std::fprintf(stderr, "%s\n", timer.Line(HeadlessRunner::kFrameTime).c_str());
    }

    int code = 0;
    if (screenshot) {
        // A game that quit before that frame is shown as it ended.
        if (shot.framesDrawn() == 0) {
            drawNext();
            world.System<RenderSystem>().Draw();
        }
        world.System<RenderSystem>().SetRenderer(nullptr);
        if (!shot.WritePng(o.screenshot, &err)) {
            std::fprintf(stderr, "glowwood: %s\n", err.c_str());
            code = 1;
        }
    }
    if (!o.recordFile.empty()) {
        Replay out = replay;
        out.scene = start.scene;
        out.frames = ran;
        if (!o.seedGiven && !replaying) out.seed = o.seed;
        if (!out.Save(o.recordFile, &err)) {
            std::fprintf(stderr, "glowwood: %s\n", err.c_str());
            code = 1;
        }
    }
    // Leaving the game keeps what it wrote, as quitting the window does.
    autosave.Now();
    if (int sig = QuitSignals::Caught()) code = 128 + sig;
    code = RunOutcome(code, world.FailedSceneLoads(), animatorFailuresBefore, *start.store,
                      games.get());
    if (o.dumpSettings) std::printf("%s\n", start.store->ToJson().dump(2).c_str());
    if (o.dumpRun)
        std::printf("%s\n", RunReport(*start.store, world, games.get(), problems.lines).c_str());
    Store::SetCurrent(nullptr);
    return code;
}

// Everything a run in the window holds. In the browser it outlives
// RunWindow: the page's animation frames run the game after it returns.
struct WindowRun {
    WindowRun(const Options& options, const fs::path& root) : o(options), lib(root) {}
    Options o;
    SceneLibrary lib;
    RunStart start;
    Replay recording;
    FrameTimer timer;
    SdlAppOptions window;
    SdlApp app;
    std::shared_ptr<LocalGamesClient> games;
    std::unique_ptr<AutoSave> autosave;
    std::unique_ptr<World> world;
    int animatorFailuresBefore = AnimatorLibrary::FailedLoads();
    RumbleWatch rumble;
    bool fullscreenKey = false;  // the stored choice the window last followed
};

// The window lost the player: a page with a pause menu pauses (and shows it),
// as the pause button would. Replays and recordings keep running as recorded.
void PauseForLostFocus() {
    World* w = World::CurrentOrNull();
    if (!w || Pause::pause) return;
    if (Pause* p = w->FindFirst<Pause>()) p->BtnPause();
}

// The hearts the gamepad's rumble follows (none while there is no character).
std::optional<int> Hearts() {
    if (!PlayerHealth::Instance) return std::nullopt;
    return PlayerHealth::Instance->health;
}

// After the last frame: the timing line, the recording, the last save.
int FinishWindow(WindowRun& run, int code) {
    const int failedLoads = run.world ? run.world->FailedSceneLoads() : 0;
    run.world.reset();
    if (run.o.timing) std::fprintf(stderr, "%s\n", run.timer.Line(SdlApp::kFixedFrame).c_str());
    std::string err;
    if (run.window.record && !run.recording.Save(run.o.recordFile, &err)) {
        std::fprintf(stderr, "glowwood: %s\n", err.c_str());
        code = 1;
    }
    if (run.autosave) run.autosave->Now();
    if (int sig = QuitSignals::Caught()) code = 128 + sig;
    if (run.start.store)
        code = RunOutcome(code, failedLoads, run.animatorFailuresBefore, *run.start.store,
                          run.games.get());
    Store::SetCurrent(nullptr);
    return code;
}

int RunWindow(const Options& o, const fs::path& root) {
    auto run = std::make_unique<WindowRun>(o, root);
    SceneLibrary& lib = run->lib;
    lib.SetReadAheadHook(AudioLibrary::ReadAhead);  // music read while a fade runs
    // The start screen; until it exists, the sandbox.
    const std::string fallback = lib.HasScene(kStartScene) ? kStartScene : kSandboxScene;
    RunStart& start = run->start;
    if (int bad = Prepare(o, lib, fallback, start)) return bad;
    Store& store = *start.store;

    SdlAppOptions& window = run->window;
    window.frames = o.frames ? *o.frames : start.replaying ? start.replay.frames : 0;
    window.screenshot = o.screenshot;
    window.replay = start.replaying ? &start.replay : nullptr;
    Replay& recording = run->recording;
    if (!o.recordFile.empty()) {
        recording.scene = start.scene;
        recording.seed = start.seed;
        RecordStoredValues(store, recording);
        window.record = &recording;
    }
    if (window.replay) {
        window.width = static_cast<int>(start.replay.screen.x);
        window.height = static_cast<int>(start.replay.screen.y);
    }
    if (o.windowWidth > 0) {
        window.width = o.windowWidth;
        window.height = o.windowHeight;
    }
    window.fixedStep = window.replay || window.record;
    // Full screen as last chosen; --fullscreen and --window choose anew.
    if (o.fullscreen || o.windowWidth > 0)
        store.SetString(keys::kFullscreen, std::string(o.fullscreen ? keys::kTrue : keys::kFalse));
    window.fullscreen = store.GetString(keys::kFullscreen) == keys::kTrue;
    run->fullscreenKey = window.fullscreen;
    window.fullscreenChanged = [&store](bool on) {
        store.SetString(keys::kFullscreen, std::string(on ? keys::kTrue : keys::kFalse));
        store.Save();
    };
    if (!window.fixedStep)
        window.focusChanged = [](bool focused) {
            if (!focused) PauseForLostFocus();
        };
    FrameTimer& timer = run->timer;
    run->autosave = std::make_unique<AutoSave>(store);
    AutoSave& autosave = *run->autosave;
    // In the browser the frames run after this function has returned: the
    // frame hook holds only what the run keeps.
    SdlApp& app = run->app;
    RumbleWatch& rumble = run->rumble;
    bool& fullscreenKey = run->fullscreenKey;
    window.afterFrame = [&timer, &autosave, &app, &rumble, &store, &fullscreenKey,
                         follow = !window.fixedStep, timing = o.timing,
                         trace = o.trace](int64_t frame) {
        if (timing) timer.FrameDone();
        // Flushed each time: a program driving the window reads the game's
        // frames from it as they end (scripts/xplay).
        if (World* w = World::CurrentOrNull(); w && trace > 0 && frame % trace == 0) {
            std::printf("%s\n", TraceLine(*w, frame).c_str());
            std::fflush(stdout);
        }
        autosave.AfterFrame();
        // The Settings switch writes the stored choice; the window follows it.
        const bool wantFullscreen = store.GetString(keys::kFullscreen) == keys::kTrue;
        if (follow && wantFullscreen != fullscreenKey) {
            fullscreenKey = wantFullscreen;
            app.SetFullscreen(wantFullscreen);
        }
        World* w = World::CurrentOrNull();
        if (w) {
            // Without a device the mixer keeps time by itself, so a sound that
            // comes back goes on where it would be.
            w->System<AudioSystem>().SetDeviceAttached(app.audioOpen());
            if (auto shake = rumble.Frame(Hearts());
                shake && store.GetString(keys::kRumble) != keys::kFalse)
                app.Rumble(shake->low, shake->high, shake->milliseconds);
        }
        if (w && QuitSignals::Caught()) w->Quit();
    };
    window.save = [&autosave] { autosave.Now(); };
    // The device pulls the running world's mixed sound.
    window.mixAudio = [](float* out, size_t frames) {
        World* w = World::CurrentOrNull();
        if (!w) {
            std::fill(out, out + frames * 2, 0.0f);
            return;
        }
        AudioSystem& audio = w->System<AudioSystem>();
        audio.SetDeviceAttached(true);
        audio.MixInto(out, frames);
    };
    // Only the browser ends a run this way; the run is kept until then.
    WindowRun* kept = run.get();
    window.ended = [kept](int code) {
        code = FinishWindow(*kept, code);
        delete kept;
        WebPage::GameEnded(code);
    };

    Input::Reset();
    // SIGINT and SIGTERM are ours (QuitSignals), so that they save and quit
    // as closing the window does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string err;
    if (!app.Open(window, &err)) {
        std::fprintf(stderr,
                     "glowwood: %s; to run without a window: glowwood run --headless --scene %s "
                     "--frames 600\n",
                     err.c_str(), start.scene.c_str());
        return 1;
    }
    Store::SetCurrent(&store);
    run->games = InstallServices(o, store, true);
    Random::Seed(start.seed);
    int code = 0;
    run->world = std::make_unique<World>();
    World& world = *run->world;
    world.SetSceneSource(&lib);
    if (run->games) AchievementsOverlay::AddTo(world, run->games);
    if (!world.LoadSceneNow(start.scene, &err)) {
        std::fprintf(stderr, "glowwood: %s\n", err.c_str());
        run->world.reset();  // said once: the run ends with its first scene
        code = 1;
    } else {
        timer.Start();
        code = app.Run(world);
    }
    if (code == SdlApp::kRunning) {
        // The page's frames go on with the game; `ended` finishes the run.
        run.release();
        return 0;
    }
    return FinishWindow(*run, code);
}

}  // namespace

void UseDataFolder(const fs::path& root) {
    AnimatorLibrary::SetRoot(root);
    AudioLibrary::SetFolders({root / "sounds"});
    Fonts::SetFolder(root / "fonts");
}

int RunApp(const std::vector<std::string>& args) {
    std::string error;
    std::optional<Options> parsed = ParseOptions(args, &error);
    if (!parsed) return BadArgument(error + "\n" + UsageText());
    const Options& o = *parsed;
    if (o.command == Options::Command::Help) {
        std::printf("%s", UsageText());
        return 0;
    }
    if (o.command == Options::Command::Version) {
        std::printf("%s\n", VersionText());
        return 0;
    }
    RegisterEverything();
    if (o.command == Options::Command::Check) return o.checkLayout ? CheckLayout(o) : Check(o);
    const fs::path root = UseData(o.assetDir);
    if (root.empty()) return 2;
    switch (o.command) {
        case Options::Command::Run:
        case Options::Command::Play: {
            QuitSignals signals;
            return o.headless ? RunHeadless(o, root) : RunWindow(o, root);
        }
        case Options::Command::Verify:
            return VerifyReplays(root, o.dataDir, o.coverage);
        case Options::Command::Soak:
            return SoakCommand(o, root);
        case Options::Command::Window: {
            QuitSignals signals;
            return RunWindow(o, root);
        }
        case Options::Command::Check:
        case Options::Command::Help:
        case Options::Command::Version:
            break;
    }
    return 0;
}

}  // namespace glowwood
