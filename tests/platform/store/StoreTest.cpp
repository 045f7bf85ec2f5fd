/*
 * Checks a key-value settings store from its caller's side: first reads, writes and change
 * tracking in memory, then what Load and Save do with the files of a folder. The memory tests make
 * a Store without a folder; the disk tests bind theirs to a path under the fixture's dir_. Most
 * disk tests put bytes in place or save through one Store, load them with another, and compare
 * values, file names and raw bytes. LogCapture is created before the calls whose lines it counts,
 * because the number of lines matters as much as their text. In a folder that already holds a
 * file, Load has to come before Save, or the save is refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "support/StoreFiles.h"
#include "platform/store/Store.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// Reading must not create the key: after both getters have asked for absent keys, HasKey is still
// false and the store is neither larger nor dirty.
TEST(StoreTest, AbsentKeysReadAsEmptyAndZero) {
    Store s;
    EXPECT_EQ(s.GetString("sfxon"), "");
    EXPECT_EQ(s.GetFloat("leftX"), 0.0f);
    EXPECT_FALSE(s.HasKey("sfxon"));
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_FALSE(s.Dirty());
}

TEST(StoreTest, KindsAreSeparateAndAWriteOfTheOtherKindReplaces) {
    Store s;
    s.SetString("sword", "true");
    s.SetFloat("leftX", 12.5f);
    EXPECT_EQ(s.GetString("sword"), "true");
    // Asking for the other kind converts nothing. It gives that kind's default: 0 for the text
    // "true", "" for the number 12.5.
    EXPECT_EQ(s.GetFloat("sword"), 0.0f);
    EXPECT_EQ(s.GetFloat("leftX"), 12.5f);
    EXPECT_EQ(s.GetString("leftX"), "");
    EXPECT_TRUE(s.HasKey("leftX"));
    EXPECT_EQ(s.Size(), 2u);

    s.SetFloat("sword", 3.0f);
    EXPECT_EQ(s.GetString("sword"), "");
    EXPECT_EQ(s.GetFloat("sword"), 3.0f);
    // Still two entries, sword and leftX: the float took the place of the string instead of being
    // stored beside it.
    EXPECT_EQ(s.Size(), 2u);

    // Keys are case-sensitive.
    EXPECT_EQ(s.GetFloat("leftx"), 0.0f);
}

TEST(StoreTest, DirtyTracksRealChangesOnly) {
    Store s;
    s.SetString("chapter0", "true");
    EXPECT_TRUE(s.Dirty());
    // Without a folder Save still succeeds and clears the dirty mark, so it serves here as the
    // reset between steps.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.Dirty());

    s.SetString("chapter0", "true");  // the value it already holds
    s.SetFloat("leftX", 0.0f);        // new key: a change even at 0
    // The new leftX is what counts here. GetFloat gives 0 before and after the write, so comparing
    // the values alone would miss the added key.
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.Save());
    s.SetFloat("leftX", 0.0f);
    EXPECT_FALSE(s.Dirty());

    s.SetString("chapter0", "false");
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.Save());
    s.SetString("chapter0", "");  // "" is a value of its own, not a removal
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.HasKey("chapter0"));
}

// JSON has no spelling for NaN or infinity, so such a value must be stopped at the setter, before
// it can reach a file.
TEST(StoreTest, NonFiniteFloatIsRefusedWithALogLine) {
    LogCapture log;
    Store s;
    s.SetFloat("leftX", 4.0f);
    // Clears the dirty mark left by the 4.0 write, so that the Dirty check below speaks for the
    // two refused writes alone.
    ASSERT_TRUE(s.Save());
    s.SetFloat("leftX", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("leftY", std::numeric_limits<float>::infinity());
    // A refused write leaves the earlier value in place; it neither zeroes nor removes the key.
    EXPECT_EQ(s.GetFloat("leftX"), 4.0f);
    EXPECT_FALSE(s.HasKey("leftY"));
    EXPECT_FALSE(s.Dirty());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("leftX"), std::string::npos);
}

TEST(StoreTest, CurrentFallsBackToAProcessWideStore) {
    Store& fallback = Store::Current();
    fallback.SetString("k", "v");
    EXPECT_EQ(&Store::Current(), &fallback);
    {
        // Lives only to the end of this block, so its destructor runs while it is still the
        // current store.
        Store mine;
        Store::SetCurrent(&mine);
        EXPECT_EQ(&Store::Current(), &mine);
        // The fallback holds "v" under this key, but a current store of its own hides it entirely;
        // there is no lookup through to the fallback.
        EXPECT_EQ(Store::Current().GetString("k"), "");
    }
    // Destroying the current store must not leave a dangling current.
    EXPECT_EQ(&Store::Current(), &fallback);
    Store other;
    Store::SetCurrent(&other);
    // Null hands the role back to the fallback even though the other store is still alive.
    Store::SetCurrent(nullptr);
    EXPECT_EQ(&Store::Current(), &fallback);
    EXPECT_EQ(Store::Current().GetString("k"), "v");
    // The fallback outlives this test, so "k" would otherwise be visible to later tests in the
    // same process.
    fallback.DeleteAll();
}

TEST(StoreTest, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/glowwood"},
        {"relative/data", "/home/tester/.local/share/glowwood"},  // not absolute: ignored
        {"", "/home/tester/.local/share/glowwood"},
        {std::nullopt, "/home/tester/.local/share/glowwood"},
    };
    // Copies the text, because the pointer from getenv may go stale at the next setenv. An unset
    // variable gives nullopt, which keeps it apart from one set to "".
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Serves both to set up a case and to put the old environment back; nullopt removes the
    // variable instead of emptying it.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");
    ::setenv("HOME", "/home/tester", 1);
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        // EXPECT rather than ASSERT: leaving the test here would skip the two restores below and
        // leave a changed HOME to later tests.
        EXPECT_EQ(Store::DefaultDataDir(), fs::path(c.expected)) << c.xdg.value_or("(unset)");
    }
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

TEST_F(StoreFileTest, AbsentFileIsAFreshStoreWithoutLog) {
    LogCapture log;
    // Neither folder of this path exists, and Load has to take that as a first start, not as an
    // error.
    Store s(dir_ / "not" / "yet");
    s.Load();
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(fs::exists(Corrupt()));
}

TEST_F(StoreFileTest, SaveThenReloadInAFreshStore) {
    const fs::path data = dir_ / "nested" / "data";  // created by Save
    {
        Store s(data);
        s.Load();
        s.SetString("chapter1page0", "true");
        s.SetString("sfxon", "false");
        s.SetString("friends", "three");
        // The bytes C3 BC are ü in UTF-8. The c after them is written \x63 because a hex escape
        // swallows all the hex digits that follow it, and c is one; k is not, so the escape ends
        // there. The slash, tilde, quotes and line break test the escaping of keys and values.
        s.SetString("gl\xC3\xBC\x63k/~key \"quoted\"", "line\nbreak");
        s.SetFloat("leftX", 0.1f);
        s.SetFloat("leftY", -1234.5678f);
        // The largest finite float: if its decimal text came back any larger, it would be out of
        // range for a float.
        s.SetFloat("jumpX", 3.4028235e38f);
        s.SetFloat("jumpY", 1e-40f);  // subnormal
        ASSERT_TRUE(s.Save());
        // A first save has no earlier file to keep, so no backup appears, and no temporary file is
        // left either.
        EXPECT_EQ(Names(data), std::vector<std::string>{"settings.json"});
    }
    Store r(data);
    r.Load();
    EXPECT_EQ(r.Size(), 8u);
    EXPECT_EQ(r.GetString("chapter1page0"), "true");
    EXPECT_EQ(r.GetString("sfxon"), "false");
    EXPECT_EQ(r.GetString("friends"), "three");
    EXPECT_EQ(r.GetString("gl\xC3\xBC\x63k/~key \"quoted\""), "line\nbreak");
    // Exact comparison on purpose: the decimal text in the file must convert back to the same
    // float, not to a near one.
    EXPECT_EQ(r.GetFloat("leftX"), 0.1f);
    EXPECT_EQ(r.GetFloat("leftY"), -1234.5678f);
    EXPECT_EQ(r.GetFloat("jumpX"), 3.4028235e38f);
    EXPECT_EQ(r.GetFloat("jumpY"), 1e-40f);
    EXPECT_FALSE(r.Dirty());

    // The file is meant to be read and edited by hand: pretty, sorted, short numbers.
    const std::string text = ReadBytes(data / "settings.json");
    EXPECT_NE(text.find("\"format\": 1"), std::string::npos) << text;
    // The comma right after 0.1 rules out the long form 0.10000000149011612, which the float gives
    // when widened to a double. It is there because leftY sorts after leftX.
    EXPECT_NE(text.find("\"leftX\": 0.1,"), std::string::npos) << text;
    EXPECT_LT(text.find("\"chapter1page0\""), text.find("\"friends\"")) << text;
    EXPECT_LT(text.find("\"friends\""), text.find("\"sfxon\"")) << text;
    EXPECT_EQ(nlohmann::json::parse(text), r.ToJson());
}

TEST_F(StoreFileTest, HandEditedIntegersAreFloats) {
    // The text also leaves out "format", and that alone must not cause a log line.
    WriteBytes(File(), R"({"floats": {"leftX": 3, "leftY": -2}, "strings": {"sword": "true"}})");
    LogCapture log;
    Store s(dir_);
    s.Load();
    EXPECT_EQ(s.GetFloat("leftX"), 3.0f);
    EXPECT_EQ(s.GetFloat("leftY"), -2.0f);
    EXPECT_EQ(s.GetString("sword"), "true");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(StoreFileTest, SaveWithoutChangesDoesNotTouchTheDisk) {
    Store s(dir_);
    s.Load();
    s.SetString("chapter0", "true");
    ASSERT_TRUE(s.Save());
    // With the file gone, a write by the second Save would show as a new file.
    fs::remove(File());
    s.SetString("chapter0", "true");
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(StoreFileTest, LeftoverTempFilesOfEndedRunsAreRemovedAtLoad) {
    WriteBytes(File(), R"({"format":1,"strings":{"sword":"true"},"floats":{}})");
    // Carries the pid of this very process, so a test for "is that process running" alone would
    // wrongly keep it.
    const std::string own = "settings.json.tmp." + std::to_string(getpid()) + ".7";
    // Beyond any pid the system hands out: a run that has ended.
    const std::string ended = "settings.json.tmp.2147483646.1";
    // Our names are settings.json.tmp alone, or with a pid and a number after it. Each name in the
    // kept list misses that form: no numbers at all, a second part that is not a number, no second
    // part, or another file's name.
    std::vector<std::string> gone = {"settings.json.tmp", own, ended};
    // The rest is not ours.
    std::vector<std::string> kept = {"settings.json.tmp.notes", "settings.json.tmp.12.x",
                                     "settings.json.tmp.5", "other.json.tmp.2147483646.1"};
    // pid 1 always runs: a game still saving. A browser page has the folder
    // to itself, so there every temporary file of ours is a leftover.
#if defined(__EMSCRIPTEN__)
    gone.push_back("settings.json.tmp.1.3");
#else
    kept.push_back("settings.json.tmp.1.3");
#endif
    for (const auto& name : gone) WriteBytes(dir_ / name, "half a file from a crash {\"str");
    for (const auto& name : kept) WriteBytes(dir_ / name, "someone else's");

    Store s(dir_);
    s.Load();
    EXPECT_EQ(s.GetString("sword"), "true");
    for (const auto& name : gone) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(ReadBytes(dir_ / name), "someone else's") << name;
}

TEST_F(StoreFileTest, FailedSaveLeavesTheOldFileAndKeepsTheWrites) {
    struct Case {
        const char* name;
        // Makes the next save fail; returns the path to remove to let it succeed.
        fs::path (*block)(const fs::path& dir);
    };
    const Case cases[] = {
        {"target is a folder, rename fails",
         [](const fs::path& dir) {
             // The file has to go first, as a folder cannot be made where a file stands. A regular
             // file cannot then be renamed over the folder, which makes the save fail at its last
             // step.
             fs::remove(dir / "settings.json");
             fs::create_directories(dir / "settings.json" / "x");
             return dir / "settings.json";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = R"({"format":1,"strings":{"sword":"true"},"floats":{}})";
        WriteBytes(File(), old);
        Store s(dir_);
        s.Load();
        s.SetString("swap", "true");
        const fs::path blocker = c.block(dir_);

        LogCapture log;
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Save());  // a second failure in a row is not logged again
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(File().string()), std::string::npos) << log.lines[0];
        // Where the blocker has put a folder at this path there are no old bytes to compare; the
        // check is for a case that leaves the file standing.
        if (fs::is_regular_file(File())) {
            EXPECT_EQ(ReadBytes(File()), old);
        }
        for (const std::string& name : Names(dir_)) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
        EXPECT_TRUE(s.Dirty());
        EXPECT_EQ(s.GetString("swap"), "true");

        fs::remove_all(blocker);
        EXPECT_TRUE(s.Save());
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.GetString("swap"), "true");
        // The blocker deleted the file that held sword, so this value can only have come from the
        // memory of s.
        EXPECT_EQ(r.GetString("sword"), "true");

        // A failure after a success is reported again.
        s.SetString("sword", "false");
        c.block(dir_);
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.lines.size(), 2u);
        fs::remove_all(blocker);
    }
}

// Memory holds only sword at this point. Writing it out would wipe chapter0, which the store has
// not seen yet.
TEST_F(StoreFileTest, SaveBeforeLoadDoesNotReplaceTheFile) {
    const std::string old = R"({"format":1,"strings":{"chapter0":"true"},"floats":{}})";
    WriteBytes(File(), old);
    LogCapture log;
    Store s(dir_);
    s.SetString("sword", "true");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StoreFileTest, UnreadableFileIsKeptAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string place;  // expected in the log line
    };
    const Case cases[] = {
        {"garbage", "this is not json", "line 1, column 2"},
        {"empty file", "", "line 1, column 1"},
        {"truncated", "{\n  \"strings\": {\n    \"sword\": \"tr", "line 3, column"},
        {"trailing comma", "{\n  \"strings\": {\"a\": \"b\",}\n}", "line 2, column 24"},
        {"binary", std::string("\x00\xff\xfe{", 4), "line 1, column 1"},
        {"top level is an array", R"(["strings"])", "top level"},
        {"strings is not an object", R"({"format":1,"strings":["true"]})", "/strings"},
        {"floats is not an object", R"({"floats":3})", "/floats"},
        {"format zero", R"({"format":0,"strings":{}})", "/format"},
        {"format not a whole number", R"({"format":1.5,"strings":{}})", "/format"},
        {"format as text", R"({"format":"2","strings":{}})", "/format"},
        {"number too large", R"({"format": 1, "floats": {"leftX": 1e400}})",
         "line 1, column 35: number overflow parsing '1e400'"},
        // The parser's own words quote what it read: only a short piece of it.
        {"a long token cut short", "{\"strings\": {\"a\": \"" + std::string(100000, 'x'),
         "last read: '\"" + std::string(47, 'x') + "...'"},
        {"format nested very deep",
         R"({"format": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "/format: an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Occupies the name beforehand, so each round also shows that the newly damaged file
        // replaces an older one kept aside.
        WriteBytes(Corrupt(), "an older corrupt file");
        WriteBytes(File(), c.bytes);
        LogCapture log;
        Store s(dir_);
        s.Load();

        EXPECT_EQ(s.Size(), 0u);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(ReadBytes(Corrupt()), c.bytes);
        ASSERT_EQ(log.lines.size(), 1u);
        const std::string& line = log.lines[0];
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        // Some of the inputs contain line breaks, and quoting them raw would split the log entry.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Holds even for the cases with 100000 characters in a row, so a damaged file cannot flood
        // the log.
        EXPECT_LT(line.size(), 400u) << line;

        // The next save writes a good file, even without a write in between.
        EXPECT_TRUE(s.Save());
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.Size(), 0u);
        EXPECT_EQ(log.lines.size(), 1u);
        fs::remove(File());
    }
}

// Nothing but a regular file of a sensible size is read: a FIFO would block the
// start for ever, /dev/zero would fill memory.
TEST_F(StoreFileTest, SpecialAndHugeFilesAreRefusedAtOnce) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser page's folder holds no FIFOs or devices";
#endif
    struct Case {
        const char* name;
        // Returns void because the ASSERT macros return without a value when they fail.
        void (*make)(const fs::path& file);
        std::string why;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "cannot be read (not a regular file (a FIFO))"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "cannot be read (not a regular file (a character device))"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "x"); },
         "cannot be read (not a regular file (a folder))"},
        {"one byte over the limit",
         [](const fs::path& f) {
             // Two characters plus the limit less one makes the limit plus one, 1048577 bytes for
             // 1 MiB. Trailing spaces are valid JSON, so only the size can be the reason for
             // refusing it.
             WriteBytes(f, "{}" + std::string(kMaxSettingsFileBytes - 1, ' '));
         },
         "cannot be read (larger than 1 MiB, the most it may hold)"},
    };
    const std::string backup = R"({"format":1,"strings":{"sword":"true"}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears what the last round moved aside, be it a FIFO, a link or a folder. A link is
        // removed itself, not what it points to.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(File());
        WriteBytes(Backup(), backup);
        LogCapture log;
        Store s(dir_);
        s.Load();
        EXPECT_EQ(s.GetString("sword"), "true");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(File().string() + ": " + c.why +
                                    "; moved aside as settings.json.corrupt; restored from "
                                    "settings.json.bak"),
                  std::string::npos)
            << log.lines[0];
        EXPECT_TRUE(s.Save());
        // Memory came from the backup, so the save must leave those bytes alone and not put the
        // refused entry in their place.
        EXPECT_EQ(ReadBytes(Backup()), backup);
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.ToJson(), s.ToJson());
    }
}

TEST_F(StoreFileTest, WrongKindEntriesAreSkippedAndTheOriginalCopiedAside) {
    const std::string original = R"({
  "format": 1,
  "strings": {"sword": "true", "swap": 1, "friends": null, "sfxon": "false"},
  "floats": {"leftX": 2.5, "leftY": "12", "sword": 4, "jumpX": 1e300},
  "extra": {}
})";
    WriteBytes(File(), original);
    LogCapture log;
    Store s(dir_);
    s.Load();

    EXPECT_EQ(s.GetString("sword"), "true");
    EXPECT_EQ(s.GetString("sfxon"), "false");
    EXPECT_EQ(s.GetFloat("leftX"), 2.5f);
    // Each fails in its own way: a number and a null among the strings, text among the floats,
    // 1e300, which a double holds but a float (up to about 3.4e38) does not, and an unknown
    // top-level name.
    for (const char* gone : {"swap", "friends", "leftY", "jumpX", "extra"}) {
        EXPECT_FALSE(s.HasKey(gone)) << gone;
    }
    EXPECT_EQ(s.GetFloat("sword"), 0.0f);  // the string entry of the same key wins
    // What is left is sword, sfxon and leftX.
    EXPECT_EQ(s.Size(), 3u);

    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    // All six skipped entries are named in the one line, by their path in the document, so the
    // user can find each of them.
    for (const char* path : {"/strings/swap", "/strings/friends", "/floats/leftY", "/floats/sword",
                             "/floats/jumpX", "/extra"}) {
        EXPECT_NE(line.find(path), std::string::npos) << path << " in " << line;
    }
    // Copied, not moved as an unparsable file is: the same bytes must be found under both names
    // until a save replaces the file.
    EXPECT_EQ(ReadBytes(Corrupt()), original);
    EXPECT_EQ(ReadBytes(File()), original);  // untouched until the next save

    EXPECT_TRUE(s.Save());
    Store r(dir_);
    r.Load();
    EXPECT_EQ(r.ToJson(), s.ToJson());
    EXPECT_EQ(log.lines.size(), 1u);  // the rewritten file is clean
}

TEST_F(StoreFileTest, DeleteAllStaysInMemoryUntilSave) {
    {
        Store s(dir_);
        s.Load();
        s.SetString("chapter0", "true");
        s.SetFloat("leftX", 10.0f);
        ASSERT_TRUE(s.Save());
    }
    Store s(dir_);
    s.Load();
    s.DeleteAll();
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_EQ(s.GetString("chapter0"), "");
    EXPECT_TRUE(s.Dirty());
    {
        // A second store on the same folder sees only the disk, where the deletion has not arrived
        // yet.
        Store before(dir_);
        before.Load();
        EXPECT_EQ(before.GetString("chapter0"), "true");
    }
    ASSERT_TRUE(s.Save());
    Store after(dir_);
    after.Load();
    EXPECT_EQ(after.Size(), 0u);
    // An emptied store still writes the whole frame, with the format number and both empty groups,
    // rather than removing the file.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())),
              nlohmann::json::parse(R"({"format":1,"strings":{},"floats":{}})"));
}

}  // namespace
}  // namespace glowwood
