// Scene files with templates and overrides: the input is a scene, optionally
// followed (after a NUL byte each) by two templates of its own, FuzzA and
// FuzzB, next to the game's templates. The scene is built in a world with
// every behaviour registered and run for 120 physics steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "JsonMutator.h"
#include "app/Registration.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"

using namespace glowwood;
namespace fs = std::filesystem;

namespace {

FuzzFolder& Folder() {
    static FuzzFolder folder("scene");
    static bool linked = [] {
        fs::path game = FuzzFolder::GameAssets();
        for (auto& e : fs::directory_iterator(game / "templates"))
            folder.Link(fs::path("templates") / e.path().filename(), e.path());
        folder.Link("animations", game / "animations");
        folder.Link("sounds", game / "sounds");
        return true;
    }();
    (void)linked;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEverything();
    AudioLibrary::SetPreload(false);
    Log::SetSink([](std::string_view) {});
    Folder();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return JsonMutator::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto parts = FuzzFolder::Split(input, '\0', 3);
    const FuzzFolder& folder = Folder();
    folder.Write("scenes/Fuzz.json", parts[0]);
    const char* names[] = {"templates/FuzzA.json", "templates/FuzzB.json"};
    for (size_t i = 0; i < 2; ++i) {
        if (i + 1 < parts.size())
            folder.Write(names[i], parts[i + 1]);
        else
            folder.Clear(names[i]);
    }

    Store store;
    Store::SetCurrent(&store);
    Random::Seed(1);
    Input::Reset();
    Time::Reset();
    {
        SceneLibrary lib(folder.path());
        World world;
        world.SetSceneSource(&lib);
        if (world.LoadSceneNow("Fuzz")) {
            // Frames of one physics step each; a paused game stops stepping,
            // so the frames are capped too.
            for (int frame = 0; frame < 240 && world.physicsSteps() < 120; ++frame) {
                Input::BeginFrame({});
                world.Frame(0.02f);
                if (world.quitRequested()) break;
            }
        }
    }
    Store::SetCurrent(nullptr);
    Time::Reset();
    return 0;
}
