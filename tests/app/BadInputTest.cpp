// Every broken file under tests/data/bad/ goes through the reader the game
// uses for it (the scene checker's, Replay::Load, the store's Load) and must
// give exactly the one line its `.expect` file holds. In an expectation,
// {file} stands for the path of the file as read and * for any text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/input/Replay.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/Store.h"
#include "support/DataFiles.h"
#include "BuildPaths.h"
#include "support/Scratch.h"

namespace glowwood::testing {
namespace {

namespace fs = std::filesystem;

fs::path BadRoot() {
    return fs::path(GLOWWOOD_ASSET_DIR).parent_path() / "tests/data/bad";
}

using BadFile = DataFile;  // folder: scenes, templates, animations, replays, settings

std::vector<BadFile> AllBadFiles() {
    return DataFilesIn(BadRoot(), {"scenes", "templates", "animations", "replays", "settings"},
                       ".expect");
}

// Matches `text` against `pattern`, where * stands for any run of characters.
bool Matches(const std::string& text, const std::string& pattern) {
    size_t t = 0, p = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p, ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

class BadInput : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        RegisterEverything();
        AudioLibrary::SetPreload(false);
        stage_ = ScratchFolder("glowwood-bad-" + GetParam().file.stem().string());
        fs::remove_all(stage_);
        fs::create_directories(stage_);
        previous_ = Log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        AnimatorLibrary::ClearCache();
        std::error_code ec;
        fs::remove_all(stage_, ec);
    }
    // Copies the file to where its reader looks; returns the path.
    fs::path Stage(const fs::path& relative) {
        fs::path to = stage_ / relative;
        fs::create_directories(to.parent_path());
        fs::copy_file(GetParam().file, to);
        return to;
    }

    fs::path stage_;
    std::vector<std::string> log_;
    Log::Sink previous_;
};

TEST_P(BadInput, GivesItsOneLine) {
    const BadFile& bad = GetParam();
    const std::string name = bad.file.filename().string();
    std::vector<std::string> problems;
    fs::path staged;
    if (bad.folder == "scenes" || bad.folder == "templates") {
        staged = Stage(fs::path(bad.folder) / name);
        fs::create_directories(stage_ / "templates");
        if (bad.folder == "scenes")
            for (auto& e : fs::directory_iterator(bad.file.parent_path() / "templates"))
                fs::copy_file(e.path(), stage_ / "templates" / e.path().filename());
        SceneLibrary lib(stage_);
        problems = lib.CheckAll();
    } else if (bad.folder == "animations") {
        staged = Stage(fs::path("animations") / name);
        problems = AnimatorLibrary::CheckAll(stage_);
    } else if (bad.folder == "replays") {
        staged = Stage(name);
        Replay replay;
        std::string error;
        if (!Replay::Load(staged, replay, &error)) problems.push_back(error);
    } else {
        staged = Stage("data/settings.json");
        Store store(stage_ / "data");
        store.Load();
        problems = log_;
        // Whatever the file held, the game runs on with a usable store.
        store.SetString("after", "yes");
        EXPECT_EQ(store.GetString("after"), "yes");
    }

    fs::path expectFile = bad.file;
    expectFile += ".expect";
    ASSERT_TRUE(fs::exists(expectFile)) << "no " << expectFile << "; the file gave:\n"
                                        << (problems.empty() ? "(nothing)" : problems[0]);
    std::string expected = ReadBytes(expectFile);
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    for (size_t at; (at = expected.find("{file}")) != std::string::npos;)
        expected.replace(at, 6, staged.string());

    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem reported" : problems[1]);
    EXPECT_EQ(problems[0].find('\n'), std::string::npos);
    EXPECT_TRUE(Matches(problems[0], expected))
        << "got:      " << problems[0] << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(AllBadFiles()), DataFileTestName);

}  // namespace
}  // namespace glowwood::testing
