// Every broken file under tests/data/bad/ goes through the reader the game
// uses for it (the scene checker's, Replay::Load, the store's Load) and must
// give exactly the one line its `.expect` file holds. In an expectation,
// {file} stands for the path of the file as read and * for any text.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "platform/core/Excerpt.h"
#include "platform/core/Files.h"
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

// The test data lies beside the asset folder in the source tree, so its place follows from the
// asset path fixed at build time and not from the working folder.
fs::path BadRoot() {
    return fs::path(GLOWWOOD_ASSET_DIR).parent_path() / "tests/data/bad";
}

using BadFile = DataFile;  // folder: scenes, templates, animations, replays, settings

// Called while the tests are being registered, before any SetUp, so it may only look at the file
// system and not at the component registry.
std::vector<BadFile> AllBadFiles() {
    return DataFilesIn(BadRoot(), {"scenes", "templates", "animations", "replays", "settings"},
                       ".expect");
}

// Matches `text` against `pattern`, where * stands for any run of characters.
bool Matches(const std::string& text, const std::string& pattern) {
    // star is the place of the last * seen in the pattern and mark the first character of the text
    // not yet given to it. On a mismatch the * takes one character more and matching goes on
    // behind it. With "abcb" against "a*b", the * first takes nothing and b matches, but the
    // pattern then ends at c; the * grows to "b", then to "bc", and the last b fits.
    size_t t = 0, p = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        // The * is tested before plain equality. Otherwise a * in the text would use it up as an
        // ordinary character, and "*x" would not match "*".
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p, ++t;
        } else if (star != std::string::npos) {
            // Going back to the last * is enough: whatever an earlier one could take, this one can
            // take as well.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up here, and stars left at the end may stand for nothing. Any other
    // character left in the pattern means the text was too short.
    return p == pattern.size();
}

// Runs once per broken file. Each test gets an empty stage folder laid out as the readers expect
// it, and collects the log lines, since the store reports its problems only there.
class BadInput : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        RegisterEverything();
        AudioLibrary::SetPreload(false);
        stage_ = ScratchFolder("glowwood-bad-" + GetParam().file.stem().string());
        // Clears what a run that was cut short may have left: the readers check whole folders, so
        // a stale file would add a second problem.
        fs::remove_all(stage_);
        fs::create_directories(stage_);
        // Lines are copied into log_ because the view may not outlive the call. The sink points at
        // this fixture, so TearDown has to put the old one back before the fixture is gone.
        previous_ = Log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        // The animator cache belongs to the process, so an asset read from this stage could
        // otherwise turn up in a later test.
        AnimatorLibrary::ClearCache();
        std::error_code ec;
        // With an error code the removal does not throw, so a leftover folder cannot fail the
        // test.
        fs::remove_all(stage_, ec);
    }
    // Copies the file to where its reader looks; returns the path.
    fs::path Stage(const fs::path& relative) {
        fs::path to = stage_ / relative;
        fs::create_directories(to.parent_path());
        // Throws if the target exists already, so each path can be staged only once per test.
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
        // Bad scenes may use templates. The good ones lie in a templates folder beside the scenes
        // and are copied in too; CheckAll reads them as well, so they must have no problems of
        // their own.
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
        // The store reads a fixed name, so the broken file becomes settings.json whatever it is
        // called in the test data.
        staged = Stage("data/settings.json");
        Store store(stage_ / "data");
        store.Load();
        // Taken before the store is used further, so only what was logged up to the end of Load
        // counts as the file's problems.
        problems = log_;
        // Whatever the file held, the game runs on with a usable store.
        store.SetString("after", "yes");
        EXPECT_EQ(store.GetString("after"), "yes");
    }

    fs::path expectFile = bad.file;
    // Appended to the whole name: the expectation for long.json is long.json.expect.
    expectFile += ".expect";
    // A file without an expectation fails, but shows the line it gave, which can be looked over
    // and put into the new .expect file.
    ASSERT_TRUE(fs::exists(expectFile)) << "no " << expectFile << "; the file gave:\n"
                                        << (problems.empty() ? "(nothing)" : problems[0]);
    std::string expected = ReadBytes(expectFile);
    // Editors end a file with a line break, which the reported line does not have.
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    // Each {file}, 6 characters long, becomes the staged path, since that copy is what the reader
    // saw. This is done before matching, so the path is compared along with the rest.
    for (size_t at; (at = expected.find("{file}")) != std::string::npos;)
        expected.replace(at, 6, staged.string());

    // A failure means no problem or at least two, so when the list is not empty there is a second
    // one to show.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem reported" : problems[1]);
    EXPECT_EQ(problems[0].find('\n'), std::string::npos);
    EXPECT_TRUE(Matches(problems[0], expected))
        << "got:      " << problems[0] << "\nexpected: " << expected;
}

// Files that are not regular files, or too large, are refused by every reader
// at once, with one line: nothing blocks on a FIFO or reads /dev/zero or a huge
// file into memory.
TEST(BadInputFiles, SpecialAndHugeFilesAreRefusedAtOnce) {
    RegisterEverything();
    AudioLibrary::SetPreload(false);
    const fs::path stage =
        fs::temp_directory_path() / ("glowwood-special-" + std::to_string(::getpid()));
    // The three ways a read could go on too long: a FIFO without a writer blocks when it is
    // opened, /dev/zero never ends, and a huge file fills memory.
    enum class Kind { Fifo, DevZero, Huge };
    struct Case {
        const char* reader;  // "replay", "scene", "template", "animator"
        Kind kind;
        std::string why;
    };
    const Case cases[] = {
        {"replay", Kind::Fifo, "cannot be read (not a regular file (a FIFO))"},
        {"replay", Kind::DevZero, "cannot be read (not a regular file (a character device))"},
        {"replay", Kind::Huge, "cannot be read (larger than 16 MiB, the most it may hold)"},
        {"scene", Kind::Huge, "cannot be read (larger than 8 MiB, the most it may hold)"},
        {"template", Kind::Huge, "cannot be read (larger than 8 MiB, the most it may hold)"},
        {"animator", Kind::Huge, "cannot be read (larger than 8 MiB, the most it may hold)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + " " + c.why);
        // Starts each case with empty folders, so CheckAll finds only the one file made below.
        fs::remove_all(stage);
        for (const char* sub : {"scenes", "templates", "animations"})
            fs::create_directories(stage / sub);
        const std::string reader = c.reader;
        const fs::path file = reader == "replay"     ? stage / "run.replay"
                              : reader == "scene"    ? stage / "scenes/Big.json"
                              : reader == "template" ? stage / "templates/Big.json"
                                                     : stage / "animations/big.json";
        // Replays have a larger limit than scenes, templates and animators, as the expected
        // messages show: 16 MiB against 8 MiB.
        const size_t limit = reader == "replay" ? kMaxReplayFileBytes : kMaxDataFileBytes;
        switch (c.kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                break;
            case Kind::DevZero:
                // A link, because making a real device file needs root. The reader therefore has
                // to judge what the link leads to, not the link.
                fs::create_symlink("/dev/zero", file);
                break;
            case Kind::Huge:
                std::ofstream(file) << "{";
                // One byte over the limit is the smallest size that must be refused. The content
                // is broken JSON as well, so the expected message also shows that size is checked
                // before parsing.
                fs::resize_file(file, limit + 1);  // sparse: no disk is used
                break;
        }
        std::vector<std::string> problems;
        if (reader == "replay") {
            Replay replay;
            std::string error;
            if (!Replay::Load(file, replay, &error)) problems.push_back(error);
        } else if (reader == "animator") {
            problems = AnimatorLibrary::CheckAll(stage);
        } else {
            SceneLibrary lib(stage);
            problems = lib.CheckAll();
        }
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[1]);
        EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
        // The reason alone would not help in a folder of many files, so the line has to name the
        // file too.
        EXPECT_NE(problems[0].find(file.filename().string()), std::string::npos) << problems[0];
    }
    AnimatorLibrary::ClearCache();
    fs::remove_all(stage);
}

// A piece of input far too long to quote (a 5,000-character name, a token of
// 100,000 characters) is quoted only as a short excerpt: each reader's one line
// stays short.
TEST(BadInputFiles, EchoedInputIsCutToAnExcerpt) {
    RegisterEverything();
    AudioLibrary::SetPreload(false);
    // Longer than any excerpt, and made of one letter that is easy to find again in a message.
    const std::string q(5000, 'Q');
    // The excerpt of the Qs (a token quoted with its opening quote has one Q less).
    const std::string excerpt = std::string(kExcerptChars - 1, 'Q') + "...";
    struct Case {
        const char* name;
        const char* reader;  // "scene", "settings", "replay"
        std::string text;
    };
    // Each case puts the long text in a place that a different message quotes. The raw strings are
    // cut open to insert it; the two token cases never close their quote, so the parser itself
    // fails there and quotes what it had read.
    const Case cases[] = {
        {"a component type", "scene",
         R"({"format": 1, "objects": [{"id": "a", "components": [{"type": ")" + q + R"("}]}]})"},
        {"a key of an object", "scene",
         R"({"format": 1, "objects": [{"id": "a", ")" + q + R"(": 1}]})"},
        {"a template name", "scene", R"({"format": 1, "objects": [{"template": ")" + q + R"("}]})"},
        {"a sound name", "scene",
         R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "AudioSource", "clip": ")" +
             q + R"("}]}]})"},
        {"a field name", "scene",
         R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "AudioSource", ")" + q +
             R"(": 1}]}]})"},
        {"a reference", "scene",
         R"({"format": 1, "objects": [{"id": "a", "parent": "@)" + q + R"("}]})"},
        {"a section", "scene", R"({"format": 1, ")" + q + R"(": {}})"},
        {"a token the parser read", "scene", R"({"format": 1, "objects": [")" + q + q + q},
        {"a settings key of the wrong kind", "settings", R"({"strings": {")" + q + R"(": 5}})"},
        {"a settings token", "settings", R"({"strings": {"a": ")" + q + q},
        {"a replay's event", "replay", "glowwood-replay 1\nscene A\n5 " + q + "\n"},
        {"a replay's key", "replay", "glowwood-replay 1\nscene A\n5 press " + q + "\n"},
    };
    const fs::path stage =
        fs::temp_directory_path() / ("glowwood-echo-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(stage);
        fs::create_directories(stage / "scenes");
        fs::create_directories(stage / "templates");
        const std::string reader = c.reader;
        std::vector<std::string> problems;
        if (reader == "scene") {
            WriteBytes(stage / "scenes/Long.json", c.text);
            SceneLibrary lib(stage);
            problems = lib.CheckAll();
        } else if (reader == "settings") {
            WriteBytes(stage / "settings.json", c.text);
            std::vector<std::string> log;
            // This sink writes to a local list, so the old one is put back before the list goes
            // out of scope.
            Log::Sink previous = Log::SetSink([&](std::string_view l) { log.emplace_back(l); });
            Store store(stage);
            store.Load();
            Log::SetSink(std::move(previous));
            problems = log;
        } else {
            Replay replay;
            std::string error;
            // Parse works on text; the name given with it is only used as the file's name, so
            // nothing has to be written to disk.
            if (!Replay::Parse(c.text, "long.replay", replay, &error)) problems.push_back(error);
        }
        // The failure output is cut as well: a line that was not shortened would print thousands
        // of Qs.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[1].substr(0, 300));
        // Checked together with the excerpt below: a short line alone could also come from leaving
        // the input out, and the excerpt alone could also be found in a line that quotes
        // everything.
        EXPECT_LE(problems[0].size(), kMaxProblemLine) << problems[0].substr(0, 600);
        EXPECT_NE(problems[0].find(excerpt), std::string::npos) << problems[0];
    }
    fs::remove_all(stage);
}

// Makes one test of each file found, so a new broken file with its .expect beside it is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(AllBadFiles()), DataFileTestName);

}  // namespace
}  // namespace glowwood::testing
