#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/FaultyFileSystem.h"
#include "support/StoreFiles.h"
#include "platform/store/Store.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;
using Step = FaultyFileSystem::Step;

// Two saves made: the file holds the second, the backup the first.
class StoreFaultTest : public StoreFileTest {
protected:
    void SetUp() override {
        StoreFileTest::SetUp();
        Store s(dir_);
        s.Load();
        s.SetString("chapter1page0", "true");
        ASSERT_TRUE(s.Save());
        s.SetString("chapter1page1", "true");
        ASSERT_TRUE(s.Save());
        first_ = ReadBytes(Backup());
        second_ = ReadBytes(File());
        ASSERT_NE(first_.find("chapter1page0"), std::string::npos);
        ASSERT_NE(second_.find("chapter1page1"), std::string::npos);
        ASSERT_EQ(first_.find("chapter1page1"), std::string::npos);
    }
    // The file and its backup as new files (after a failed save both names
    // may be one file).
    void Reset(const std::string& file, const std::string& backup) {
        fs::remove(File());
        fs::remove(Backup());
        WriteBytes(File(), file);
        WriteBytes(Backup(), backup);
    }
    std::string first_, second_;
};

TEST_F(StoreFaultTest, EachFailingStepOfASaveKeepsThePreviousFileAndTheWritesInMemory) {
    struct Case {
        const char* name;
        Step step;
        int err;
        int skip;  // calls of the step that succeed first
        // The previous file was kept as the backup before the failure.
        bool backedUp;
        // The new file went in place before the failure (only the folder's
        // sync failed).
        bool replaced;
    };
    const Case cases[] = {
        {"folder cannot be made", Step::MakeFolders, EACCES, 0, false, false},
        {"read-only folder", Step::Create, EACCES, 0, false, false},
        {"read-only file system", Step::Create, EROFS, 0, false, false},
        {"disk full mid-write", Step::Write, ENOSPC, 0, false, false},
        {"disk full at the flush", Step::Flush, ENOSPC, 0, false, false},
        {"sync fails", Step::Sync, EIO, 0, false, false},
        {"close reports a write-back error", Step::Close, EIO, 0, false, false},
        // The first rename puts the backup in place, the second the file.
        {"rename over the file fails", Step::Rename, EIO, 1, true, false},
        {"folder sync fails", Step::SyncFolder, EIO, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(second_, first_);
        FaultyFileSystem faulty;
        Store s(dir_, faulty);
        s.Load();
        s.SetString("chapter1page2", "true");
        faulty.Fail(c.step, c.err, c.skip);

        LogCapture log;
        EXPECT_FALSE(s.Save());
        // On disk: whole files only, the previous one among them, and no
        // temporary ones left behind.
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
        EXPECT_EQ(ReadBytes(Backup()), c.backedUp ? second_ : first_);
        if (!c.replaced) {
            EXPECT_EQ(ReadBytes(File()), second_);
        }
        EXPECT_FALSE(s.Save());  // still failing: not logged again
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(File().string()), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::error_code(c.err, std::generic_category()).message()),
                  std::string::npos)
            << log.lines[0];

        // The game plays on with everything in memory.
        EXPECT_TRUE(s.Dirty());
        EXPECT_EQ(s.GetString("chapter1page1"), "true");
        EXPECT_EQ(s.GetString("chapter1page2"), "true");
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{"settings.json", "settings.json.bak"}));

        // The fault gone, the next save makes it all durable.
        faulty.Heal();
        const std::string before = ReadBytes(File());
        EXPECT_TRUE(s.Save());
        EXPECT_FALSE(s.Dirty());
        EXPECT_EQ(ReadBytes(Backup()), before);
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.ToJson(), s.ToJson());

        // A new failure after that success is reported again.
        s.SetString("chapter1page3", "true");
        faulty.Fail(c.step, c.err, c.skip);
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST_F(StoreFaultTest, ABackupThatCannotBeMadeDoesNotStopTheSave) {
    struct Case {
        const char* name;
        std::vector<std::pair<Step, int>> faults;  // step, calls that succeed first
        bool backedUp;
        bool logged;
    };
    const Case cases[] = {
        // A file system without hard links: the backup is a copy.
        {"no hard links", {{Step::Link, 0}}, true, false},
        {"no hard links, the copy cannot be made",
         {{Step::Link, 0}, {Step::Create, 1}},
         false,
         true},
        {"the backup cannot be renamed into place", {{Step::Rename, 0}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(second_, first_);
        FaultyFileSystem faulty;
        for (auto [step, skip] : c.faults) faulty.Fail(step, EPERM, skip, 1);
        Store s(dir_, faulty);
        s.Load();
        s.SetString("chapter1page2", "true");

        LogCapture log;
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.lines[0].find("settings.json.bak"), std::string::npos) << log.lines[0];
        }
        EXPECT_EQ(ReadBytes(Backup()), c.backedUp ? second_ : first_);
        EXPECT_NE(ReadBytes(File()).find("chapter1page2"), std::string::npos);
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
    }
}

TEST_F(StoreFaultTest, LoadingTriesTheFileThenTheBackupThenStartsFresh) {
    const std::string garbage = "{\n  \"strings\": {\"chapter1page0\": \"tr";
    const std::string newer = R"({"format": 2, "pages": ["chapter1page0"]})";
    struct Case {
        const char* name;
        std::optional<std::string> file, backup;
        // Which state memory holds: 2 (the file), 1 (the backup), 0 (fresh).
        int holds;
        std::string logged;                                 // "" for no log line
        std::optional<std::string> corrupt, backupCorrupt;  // kept aside after the load
        bool saves;
    };
    // Filled in per case: the good states are those of the fixture.
    const std::string kFirst = "<first>", kSecond = "<second>";
    const Case cases[] = {
        {"both good", kSecond, kFirst, 2, "", std::nullopt, std::nullopt, true},
        {"file missing", std::nullopt, kFirst, 1, "missing; restored from settings.json.bak",
         std::nullopt, std::nullopt, true},
        {"file torn", garbage, kFirst, 1, "restored from settings.json.bak", garbage, std::nullopt,
         true},
        {"both torn", garbage, garbage, 0, "starting with fresh settings", garbage, garbage, true},
        {"file torn, no backup", garbage, std::nullopt, 0, "starting with fresh settings", garbage,
         std::nullopt, true},
        {"file of a newer game", newer, kFirst, 0, "newer version", std::nullopt, std::nullopt,
         false},
        {"file torn, backup of a newer game", garbage, newer, 0, "newer version", garbage,
         std::nullopt, false},
    };
    auto bytes = [&](const std::string& s) {
        return s == kFirst ? first_ : s == kSecond ? second_ : s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& p : {File(), Backup(), Corrupt(), dir_ / "settings.json.bak.corrupt"})
            fs::remove(p);
        if (c.file) WriteBytes(File(), bytes(*c.file));
        if (c.backup) WriteBytes(Backup(), bytes(*c.backup));

        LogCapture log;
        Store s(dir_);
        s.Load();
        EXPECT_EQ(s.GetString("chapter1page0"), c.holds >= 1 ? "true" : "");
        EXPECT_EQ(s.GetString("chapter1page1"), c.holds == 2 ? "true" : "");
        if (c.logged.empty()) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(File().string()), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        }
        EXPECT_EQ(fs::exists(Corrupt()), c.corrupt.has_value());
        if (c.corrupt) {
            EXPECT_EQ(ReadBytes(Corrupt()), *c.corrupt);
        }
        EXPECT_EQ(fs::exists(dir_ / "settings.json.bak.corrupt"), c.backupCorrupt.has_value());

        // A save never replaces a file that can still be read: what memory was
        // loaded from stays, and a file of a newer game is not touched at all.
        const std::vector<std::string> names = Names(dir_);
        const std::string file = ReadBytes(File()), backup = ReadBytes(Backup());
        s.SetString("chapter1page2", "true");
        EXPECT_EQ(s.Save(), c.saves);
        if (!c.saves) {
            EXPECT_FALSE(s.Save());
            EXPECT_EQ(log.lines.size(), 2u);  // the refusal, said once
            EXPECT_EQ(Names(dir_), names);
            EXPECT_EQ(ReadBytes(File()), file);
            EXPECT_EQ(ReadBytes(Backup()), backup);
            EXPECT_EQ(s.GetString("chapter1page2"), "true");
            continue;
        }
        if (c.holds == 1) {
            EXPECT_EQ(ReadBytes(Backup()), first_);
        }
        if (c.holds == 2) {
            EXPECT_EQ(ReadBytes(Backup()), second_);
        }
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.ToJson(), s.ToJson());
    }
}

TEST_F(StoreFaultTest, AFileThatCannotBeReadAtLoadIsReplacedByItsBackup) {
    FaultyFileSystem faulty;
    faulty.Fail(Step::Read, EIO, 0, 1);  // the file's read; the backup's works
    LogCapture log;
    Store s(dir_, faulty);
    s.Load();
    EXPECT_EQ(s.GetString("chapter1page0"), "true");
    EXPECT_EQ(s.GetString("chapter1page1"), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot be read"), std::string::npos) << log.lines[0];
    // Maybe good after all: kept aside, not lost.
    EXPECT_EQ(ReadBytes(Corrupt()), second_);
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(ReadBytes(Backup()), first_);
}

// A file with an entry of the wrong kind must be copied aside before it is
// replaced. On a full disk the copy may fail; the file itself must then stay
// where it is, whole, until a save can keep it aside and replace it.
TEST_F(StoreFileTest, AFileWithASkippedEntryIsNeverLostOnAFullDisk) {
    const std::string original = R"({"format":1,"strings":{"chapter1page0":"true","bad":5}})";
    struct Case {
        const char* name;
        bool hardLinks;      // the file system has them (a copy aside then costs no space)
        bool fullAtTheSave;  // the disk is still full when the game saves
        bool keptAsideAtLoad;
    };
    const Case cases[] = {
        {"hard links, full at load and save", true, true, true},
        {"no hard links, full at load and save", false, true, false},
        {"no hard links, full at load only", false, false, false},
    };
    // The browser build's file system has no hard links at all: there only the cases
    // without them can happen.
    fs::create_directories(dir_);
    WriteBytes(dir_ / "probe", "");
    std::error_code linkError;
    fs::create_hard_link(dir_ / "probe", dir_ / "probe.link", linkError);
    const bool linksHere = !linkError;
    for (const Case& c : cases) {
        if (c.hardLinks && !linksHere) continue;
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(File(), original);
        FaultyFileSystem faulty;
        if (!c.hardLinks) faulty.Fail(Step::Link, EPERM);
        faulty.Fail(Step::Write, ENOSPC);

        LogCapture log;
        Store s(dir_, faulty);
        s.Load();
        EXPECT_EQ(s.GetString("chapter1page0"), "true");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(
            log.lines[0].find(c.keptAsideAtLoad ? "the original is kept as settings.json.corrupt"
                                                : "the original could not be copied aside yet"),
            std::string::npos)
            << log.lines[0];
        EXPECT_EQ(fs::exists(Corrupt()), c.keptAsideAtLoad);

        s.SetString("chapter1page1", "true");  // a page completed on the full disk
        if (!c.fullAtTheSave) {
            faulty.Heal();
            if (!c.hardLinks) faulty.Fail(Step::Link, EPERM);
        }
        EXPECT_EQ(s.Save(), !c.fullAtTheSave);
        if (c.fullAtTheSave) {
            // Nothing moved: the next start finds the same progress as this one.
            EXPECT_EQ(ReadBytes(File()), original);
            EXPECT_EQ(log.lines.size(), 2u);
            EXPECT_NE(log.lines[1].find("No space left on device"), std::string::npos)
                << log.lines[1];
            {
                LogCapture next;
                Store again(dir_);
                again.Load();
                EXPECT_EQ(again.GetString("chapter1page0"), "true");
            }
            faulty.Heal();
            if (!c.hardLinks) faulty.Fail(Step::Link, EPERM);
            EXPECT_TRUE(s.Save());
        }
        // Saved at last: the original aside, both pages in the file.
        EXPECT_EQ(ReadBytes(Corrupt()), original);
        Store r(dir_);
        r.Load();
        EXPECT_EQ(r.GetString("chapter1page0"), "true");
        EXPECT_EQ(r.GetString("chapter1page1"), "true");
        EXPECT_FALSE(r.HasKey("bad"));
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{"settings.json", "settings.json.bak",
                                                         "settings.json.corrupt"}));
    }
}

// A start that finds no file, only what an earlier start kept aside, says
// where the progress may be instead of starting over without a word.
TEST_F(StoreFileTest, AStartWithProgressOnlyInAFileKeptAsideSaysSo) {
    const std::string kept = R"({"format":1,"strings":{"chapter1page0":"true","bad":5}})";
    const std::string older = R"({"format":1,"strings":{}})";
    struct Case {
        const char* name;
        bool backup;
        std::string line;
    };
    const Case cases[] = {
        {"no backup", false,
         ": missing, and so is settings.json.bak; starting with fresh settings; "
         "settings.json.corrupt, kept aside by an earlier start, may hold later progress "
         "(rename it to settings.json to go back to it)"},
        {"an older backup", true,
         ": missing; restored from settings.json.bak; settings.json.corrupt, kept aside by an "
         "earlier start, may hold later progress (rename it to settings.json to go back to it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(Corrupt(), kept);
        if (c.backup) WriteBytes(Backup(), older);
        LogCapture log;
        Store s(dir_);
        s.Load();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "settings: " + File().string() + c.line);
        EXPECT_EQ(ReadBytes(Corrupt()), kept);
    }
}

// The data folder belongs to the first game that loads it. Another one reads
// the progress, changes nothing in the folder and says so once.
TEST_F(StoreFaultTest, AFolderHeldByAnotherRunIsReadAndNeverWritten) {
    WriteBytes(dir_ / "settings.json.tmp.2147483646.1", "another run's leftover");
    const std::vector<std::string> names = Names(dir_);
    FaultyFileSystem faulty;
    faulty.Fail(Step::Lock, EWOULDBLOCK);
    LogCapture log;
    Store s(dir_, faulty);
    s.Load();
    EXPECT_EQ(s.GetString("chapter1page1"), "true");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "settings: " + File().string() +
                  ": the data folder is in use by another run of the game (it holds " +
                  (dir_ / "glowwood.lock").string() +
                  "); this run saves nothing and keeps its changes in memory until "
                  "it ends");
    EXPECT_TRUE(s.Save());  // nothing to save yet
    s.SetString("chapter1page2", "true");
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(s.Dirty());
    EXPECT_NE(s.SaveFailure().find("in use by another run"), std::string::npos);
    EXPECT_EQ(Names(dir_), names);
    EXPECT_EQ(ReadBytes(File()), second_);
    EXPECT_EQ(ReadBytes(Backup()), first_);
}

// The lock itself, between processes: while one game holds the folder a second
// cannot save, and once the first has ended the folder is free again. Stores of
// one process share the lock.
TEST_F(StoreFileTest, OneRunOfTheGameAtATimeSavesInAFolder) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser page starts no second process";
#endif
    HeldElsewhere first(dir_, "chapter1page0");
    ASSERT_TRUE(first.holding());
    {
        LogCapture log;
        Store second(dir_);
        second.Load();
        EXPECT_EQ(second.GetString("chapter1page0"), "true");
        second.SetString("chapter1page1", "true");
        EXPECT_FALSE(second.Save());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    ASSERT_TRUE(first.Release());

    LogCapture log;
    Store after(dir_);
    after.Load();
    Store alsoMine(dir_);
    alsoMine.Load();
    after.SetString("chapter1page1", "true");
    EXPECT_TRUE(after.Save());
    alsoMine.SetString("chapter1page2", "true");
    EXPECT_TRUE(alsoMine.Save());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    EXPECT_TRUE(fs::is_regular_file(dir_ / "glowwood.lock"));
}

// A link planted at the lock's name is not followed; the game saves without
// the lock rather than not at all, and says so.
TEST_F(StoreFileTest, ALinkPlantedAtTheLockIsNotFollowed) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser page's folder is its own: nothing plants links in it, and its "
                    "locks do nothing";
#endif
    const fs::path victim = dir_ / "victim";
    WriteBytes(victim, "precious");
    fs::create_symlink(victim, dir_ / "glowwood.lock");
    LogCapture log;
    Store s(dir_);
    s.Load();
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    s.SetString("sword", "true");
    EXPECT_TRUE(s.Save());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("saved without the folder's lock"), std::string::npos)
        << log.lines[0];
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(dir_ / "glowwood.lock"));
}

// Every save holds a counter and a set of keys that follow from it, long
// enough that a file takes several writes: a torn or mixed file shows.
constexpr int kKeys = 40;

std::string ValueFor(int counter, int key) {
    return std::string(static_cast<size_t>(100 + (counter * 7 + key * 13) % 200),
                       static_cast<char>('a' + (counter + key) % 26)) +
           std::to_string(counter);
}

void WriteState(Store& s, int counter) {
    s.SetFloat("counter", static_cast<float>(counter));
    for (int k = 0; k < kKeys; ++k) s.SetString("key" + std::to_string(k), ValueFor(counter, k));
    s.SetFloat("half", static_cast<float>(counter) / 2.0f);
}

// The counter of the complete state in the file at `path`, read as the game
// reads it (from a copy in `scratch`), or why it is not one.
std::optional<int> CompleteState(const fs::path& path, const fs::path& scratch, std::string& why) {
    if (!fs::exists(path)) {
        why = "is missing";
        return std::nullopt;
    }
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy_file(path, scratch / "settings.json");
    LogCapture log;
    Store s(scratch);
    s.Load();
    if (!log.lines.empty()) {
        why = log.lines[0];
        return std::nullopt;
    }
    const int counter = static_cast<int>(s.GetFloat("counter"));
    bool whole = s.Size() == static_cast<size_t>(kKeys + 2) &&
                 s.GetFloat("half") == static_cast<float>(counter) / 2.0f;
    for (int k = 0; whole && k < kKeys; ++k)
        whole = s.GetString("key" + std::to_string(k)) == ValueFor(counter, k);
    if (!whole) {
        why = "holds keys of another state than counter " + std::to_string(counter);
        return std::nullopt;
    }
    return counter;
}

// A game saving as fast as it can, killed outright at random moments; each
// next run loads what the last one left. Nothing is ever torn or lost beyond
// the saves under way.
TEST_F(StoreFileTest, KilledWhileSavingLeavesACompleteFileAndBackup) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser page starts no second process";
#endif
    std::mt19937 random(std::random_device{}());
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Store s(dir_);
            s.Load();
            int counter = static_cast<int>(s.GetFloat("counter"));
            for (bool told = false;; told = true) {
                WriteState(s, ++counter);
                if (!s.Save()) _exit(3);
                if (!told && write(ready[1], "k", 1) != 1) _exit(4);
            }
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Somewhere in the next few saves.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving run ended by itself with " << status;

        std::string why;
        const fs::path scratch = dir_ / "check";
        const std::optional<int> file = CompleteState(File(), scratch, why);
        ASSERT_TRUE(file) << "settings.json " << why;
        // At least the state the last run started from (it saved once or more).
        ASSERT_GT(*file, lastSeen);
        if (fs::exists(Backup())) {
            const std::optional<int> backup = CompleteState(Backup(), scratch, why);
            ASSERT_TRUE(backup) << "settings.json.bak " << why;
            ASSERT_LE(*backup, *file);
        }

        // The next run reads it without a word and tidies what the kill left.
        LogCapture log;
        Store next(dir_);
        next.Load();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0];
        ASSERT_EQ(next.GetFloat("counter"), static_cast<float>(*file));
        for (const std::string& name : Names(dir_)) ASSERT_EQ(name.find(".tmp"), std::string::npos);
        lastSeen = *file;
    }
}

}  // namespace
}  // namespace glowwood
