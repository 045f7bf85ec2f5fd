#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/Registration.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Replay.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartScene = "Start";
constexpr int64_t kDefaultHeadlessFrames = 600;

int BadArgument(const std::string& why) {
    std::fprintf(stderr, "glowwood: %s\n", why.c_str());
    return 2;
}

fs::path AssetRoot(const Options& o) {
    return o.assetDir.empty() ? fs::path(GLOWWOOD_ASSET_DIR) : fs::path(o.assetDir);
}

int Check(const Options& o) {
    fs::path dir = o.checkDir.empty() ? AssetRoot(o) : fs::path(o.checkDir);
    if (!fs::is_directory(dir)) return BadArgument("check: no folder \"" + dir.string() + "\"");
    SceneLibrary lib(dir);
    std::vector<std::string> problems = lib.CheckAll();
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("checked %zu scenes and %zu templates in %s: %zu problem%s\n",
                lib.SceneNames().size(), lib.TemplateNames().size(), dir.string().c_str(),
                problems.size(), problems.size() == 1 ? "" : "s");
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

int RunHeadless(const Options& o) {
    Replay replay;
    bool replaying = !o.replayFile.empty();
    if (replaying) {
        std::string err;
        if (!Replay::Load(o.replayFile, replay, &err)) return BadArgument("--replay: " + err);
    }
    std::string scene = !o.scene.empty() ? o.scene : replay.scene;
    SceneLibrary lib(AssetRoot(o));
    if (!lib.HasScene(scene)) return BadArgument("--scene: no scene named \"" + scene + "\"");

    std::unique_ptr<Store> store = OpenStore(o, replaying);
    Store::SetCurrent(store.get());
    for (auto& [k, v] : replay.strings) store->SetString(k, v);
    for (auto& [k, v] : replay.floats) store->SetFloat(k, v);

    Random::Seed(o.seedGiven || !replaying ? o.seed : replay.seed);
    Input::Reset();
    World world;
    world.SetSceneSource(&lib);
    std::string err;
    if (!world.LoadSceneNow(scene, &err)) {
        std::fprintf(stderr, "glowwood: %s\n", err.c_str());
        Store::SetCurrent(nullptr);
        return 1;
    }
    int64_t frames = o.frames ? *o.frames : replaying ? replay.frames : kDefaultHeadlessFrames;
    HeadlessRunner runner(world);
    int64_t ran = runner.Run(frames, replaying ? &replay : nullptr);

    int code = 0;
    if (!o.recordFile.empty()) {
        Replay out = replay;
        out.scene = scene;
        out.frames = ran;
        if (!o.seedGiven && !replaying) out.seed = o.seed;
        if (!out.Save(o.recordFile, &err)) {
            std::fprintf(stderr, "glowwood: %s\n", err.c_str());
            code = 1;
        }
    }
    // Leaving the game keeps what it wrote, as quitting the window does.
    if (store->Dirty()) store->Save();
    if (o.dumpSettings) std::printf("%s\n", store->ToJson().dump(2).c_str());
    Store::SetCurrent(nullptr);
    return code;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    std::string error;
    std::optional<Options> parsed = ParseOptions(args, &error);
    if (!parsed) return BadArgument(error + "\n" + UsageText());
    const Options& o = *parsed;
    if (o.command == Options::Command::Help) {
        std::printf("%s", UsageText());
        return 0;
    }
    RegisterEverything();
    switch (o.command) {
        case Options::Command::Check: return Check(o);
        case Options::Command::Run:
            if (o.headless) return RunHeadless(o);
            return BadArgument("the window is not available in this build; add --headless");
        case Options::Command::Verify: return BadArgument("verify: no solution replays yet");
        case Options::Command::Window:
        case Options::Command::Help: break;
    }
    return BadArgument(std::string("the window is not available in this build; try: glowwood run "
                                   "--headless --scene ") + kStartScene);
}

}  // namespace glowwood
