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
#include "BuildPaths.h"

namespace glowwood::testing {
namespace {

namespace fs = std::filesystem;

fs::path BadRoot() {
    return fs::path(GLOWWOOD_ASSET_DIR).parent_path() / "tests/data/bad";
}

struct BadFile {
    std::string kind;  // scenes, templates, animations, replays, settings
    fs::path file;
};

// Test names and failure messages show the file, not the struct's bytes.
void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.kind << "/" << f.file.filename().string();
}

std::vector<BadFile> AllBadFiles() {
    std::vector<BadFile> out;
    for (const char* kind : {"scenes", "templates", "animations", "replays", "settings"}) {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(BadRoot() / kind, ec))
            if (e.is_regular_file() && e.path().extension() != ".expect")
                out.push_back({kind, e.path()});
    }
    std::sort(out.begin(), out.end(),
              [](const BadFile& a, const BadFile& b) { return a.file < b.file; });
    return out;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
        stage_ = fs::temp_directory_path() / ("glowwood-bad-" + std::to_string(::getpid()) + "-" +
                                              GetParam().file.stem().string());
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
    if (bad.kind == "scenes" || bad.kind == "templates") {
        staged = Stage(fs::path(bad.kind) / name);
        fs::create_directories(stage_ / "templates");
        if (bad.kind == "scenes")
            for (auto& e : fs::directory_iterator(bad.file.parent_path() / "templates"))
                fs::copy_file(e.path(), stage_ / "templates" / e.path().filename());
        SceneLibrary lib(stage_);
        problems = lib.CheckAll();
    } else if (bad.kind == "animations") {
        staged = Stage(fs::path("animations") / name);
        problems = AnimatorLibrary::CheckAll(stage_);
    } else if (bad.kind == "replays") {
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
    std::string expected = ReadText(expectFile);
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    for (size_t at; (at = expected.find("{file}")) != std::string::npos;)
        expected.replace(at, 6, staged.string());

    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem reported" : problems[1]);
    EXPECT_EQ(problems[0].find('\n'), std::string::npos);
    EXPECT_TRUE(Matches(problems[0], expected))
        << "got:      " << problems[0] << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(AllBadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             std::string n =
                                 info.param.kind + "_" + info.param.file.stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace glowwood::testing
