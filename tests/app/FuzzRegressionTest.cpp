// Inputs the fuzz targets (fuzz/) once failed on, kept under
// tests/data/fuzz-regressions/<target>/ and fed through the same readers the
// targets use: none may crash, hang or break the target's property again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Registration.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Replay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"
#include "support/DataFiles.h"
#include "BuildPaths.h"
#include "support/Scratch.h"

namespace glowwood::testing {
namespace {

namespace fs = std::filesystem;

fs::path GameAssets() {
    return fs::path(GLOWWOOD_ASSET_DIR);
}
// The test data lies beside the asset folder. This relies on the asset path having no trailing
// slash: the parent of "x/assets/" is "x/assets", not "x".
fs::path Regressions() {
    return GameAssets().parent_path() / "tests/data/fuzz-regressions";
}

using FuzzInput = DataFile;  // folder: the fuzz target

// A new target needs its name here and a branch in ReadsWithoutFault; without the branch its
// inputs would be read as command lines.
std::vector<FuzzInput> AllInputs() {
    return DataFilesIn(Regressions(), {"scene", "settings", "replay", "animator", "cmdline"});
}

// The parts of an input cut at `separator`, at most `maxParts`.
std::vector<std::string> Split(const std::string& input, char separator, size_t maxParts) {
    // The loop stops one part short, and the last push takes the rest, separators included:
    // "a,b,c,d" cut at commas with maxParts 3 gives "a", "b" and "c,d". Empty input gives one
    // empty part, so parts[0] can always be read.
    std::vector<std::string> parts;
    size_t from = 0;
    while (parts.size() + 1 < maxParts) {
        size_t at = input.find(separator, from);
        if (at == std::string::npos) break;
        parts.push_back(input.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(input.substr(from));
    return parts;
}

class FuzzRegression : public ::testing::TestWithParam<FuzzInput> {
protected:
    void SetUp() override {
        RegisterEverything();
        AudioLibrary::SetPreload(false);
        stage_ = ScratchFolder("glowwood-fuzzreg");
        // A run that crashed never reached TearDown. Its leftover links would make create_symlink
        // throw, so the folder is emptied first.
        fs::remove_all(stage_);
        fs::create_directories(stage_);
        previous_ = Log::SetSink([](std::string_view) {});
        Store::SetCurrent(&memory_);
        Input::Reset();
        Time::Reset();
    }
    void TearDown() override {
        // The current store points at memory_, a member that dies with the fixture, so the pointer
        // is dropped first.
        Store::SetCurrent(nullptr);
        Log::SetSink(std::move(previous_));
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
        Time::Reset();
        // With an error code, a failed removal does not throw and so does not fail the test.
        std::error_code ec;
        fs::remove_all(stage_, ec);
    }

    fs::path stage_;
    Store memory_;
    Log::Sink previous_;
};

TEST_P(FuzzRegression, ReadsWithoutFault) {
    const std::string input = ReadBytes(GetParam().file);
    const std::string& target = GetParam().folder;
    if (target == "scene") {
        // A scene, then (after NUL bytes) templates FuzzA and FuzzB, next to
        // the game's own templates and animations.
        auto parts = Split(input, '\0', 3);
        WriteBytes(stage_ / "scenes/Fuzz.json", parts[0]);
        fs::create_directories(stage_ / "templates");
        // The templates are linked one by one into a real folder, so that FuzzA and FuzzB can be
        // written beside them without landing in the game's assets. Deleting the stage removes the
        // links, not what they point to.
        for (auto& e : fs::directory_iterator(GameAssets() / "templates"))
            fs::create_symlink(e.path(), stage_ / "templates" / e.path().filename());
        // A relative link target would be resolved from the link's own folder, hence the absolute
        // path.
        fs::create_directory_symlink(fs::absolute(GameAssets() / "animations"),
                                     stage_ / "animations");
        if (parts.size() > 1) WriteBytes(stage_ / "templates/FuzzA.json", parts[1]);
        if (parts.size() > 2) WriteBytes(stage_ / "templates/FuzzB.json", parts[2]);
        SceneLibrary lib(stage_);
        World world;
        world.SetSceneSource(&lib);
        std::string error;
        if (world.LoadSceneNow("Fuzz", &error)) {
            // The frame limit ends the loop even if an input keeps physics from stepping.
            for (int frame = 0; frame < 240 && world.physicsSteps() < 120; ++frame) {
                Input::BeginFrame({});
                world.Frame(0.02f);
                if (world.quitRequested()) break;
            }
        } else {
            // Refusing an input is a valid outcome; the message must only stay on one line.
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    } else if (target == "settings") {
        WriteBytes(stage_ / "data/settings.json", input);
        nlohmann::json first;
        bool saved = false;
        {
            Store store(stage_ / "data");
            store.Load();
            // Taken before the extra string is set, so it holds just what the reader made of the
            // input.
            first = store.ToJson();
            store.SetString("fuzz-round-trip", "saved");
            saved = store.Save();
        }
        if (saved) {
            // The expected result is built by hand: a key has one type, so setting it as a string
            // drops a float of that name. If nothing was saved, the file is still the input and
            // must load as it did before.
            if (first.contains("floats") && first["floats"].is_object())
                first["floats"].erase("fuzz-round-trip");
            first["strings"]["fuzz-round-trip"] = "saved";
        }
        Store again(stage_ / "data");
        again.Load();
        EXPECT_EQ(again.ToJson(), first);
    } else if (target == "replay") {
        WriteBytes(stage_ / "fuzz.replay", input);
        Replay replay, back;
        std::string error;
        if (Replay::Load(stage_ / "fuzz.replay", replay, &error)) {
            ASSERT_TRUE(Replay::Parse(replay.ToText(), "again", back, &error)) << error;
            // Writing a replay and parsing it back must give the same text.
            EXPECT_EQ(back.ToText(), replay.ToText());
        } else {
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    } else if (target == "animator") {
        WriteBytes(stage_ / "animations/Fuzz.json", input);
        AnimatorLibrary::SetRoot(stage_);
        // Every animator input uses the name Fuzz, so a cached controller must not stand in for
        // the file just written.
        AnimatorLibrary::ClearCache();
        World world;
        GameObject& o = world.CreateObject("Fuzz");
        GameObject& child = world.CreateObject("Child", &o);
        // Sprites at three depths, with a collider and a body on the top object, give the
        // controller something to act on.
        world.CreateObject("Grand", &child).AddComponent<Sprite>();
        o.AddComponent<Sprite>();
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>();
        child.AddComponent<Sprite>();
        o.AddComponent<Animator>().controller = "Fuzz";
        for (int frame = 0; frame < 120; ++frame) {
            Input::BeginFrame({});
            // One frame of 1.5 seconds, then one of no time at all, test a long jump and a zero
            // step amid ordinary frames.
            world.Frame(frame == 60 ? 1.5f : frame == 61 ? 0.0f : 1.0f / 60.0f);
        }
    } else {
        // Empty input becomes one empty argument, not an empty list.
        std::vector<std::string> args = Split(input, '\n', 64);
        std::string error;
        std::optional<Options> o = ParseOptions(args, &error);
        if (!o) {
            EXPECT_FALSE(error.empty());
        }
    }
}

// AllInputs runs when the tests are registered, before any SetUp, so it must not depend on the
// fixture.
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, ::testing::ValuesIn(AllInputs()), DataFileTestName);

}  // namespace
}  // namespace glowwood::testing
