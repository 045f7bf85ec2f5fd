/*
 * Checks the local achievements store and the opening of web links. The achievements tests run a
 * LocalGamesClient on a scratch folder, then compare its unlocks in memory, the files it leaves
 * and the lines it logs, with a second client or the raw bytes showing what reached the disk. A
 * client is initialized before anything is reported to it, since that is when it reads the folder.
 * The link tests cover which addresses are accepted and how the child process is started and
 * cleaned up after.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"
#include "support/FaultyFileSystem.h"
#include "support/StoreFiles.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// The order matters, as one test reads B2 by its index 1. "Z9" must stay out of this list, because
// another test uses it as an id the game does not know.
const std::vector<LocalGamesClient::Achievement> kKnown = {{"A1", "Novice"}, {"B2", "Skilled"}};

// The achievements file in a scratch data folder.
class AchievementsFileTest : public StoreFileTest {
protected:
    fs::path Achievements() const { return dir_ / "achievements.json"; }
    // The ids marked unlocked after a fresh client reads the folder.
    std::vector<std::string> Unlocked(FileSystem& fs = PosixFileSystem::Instance()) const {
        // A new client has nothing in memory, so whatever it reports as unlocked was read from the
        // disk.
        LocalGamesClient c(dir_, kKnown, fs);
        c.Initialize(GamesServiceClient::DefaultConfig());
        std::vector<std::string> ids;
        for (auto& a : c.achievements())
            if (a.unlocked) ids.push_back(a.id);
        return ids;
    }
};

TEST_F(AchievementsFileTest, UnlocksAreKeptWithABackupOfTheFileBefore) {
    LogCapture log;
    {
        LocalGamesClient c(dir_, kKnown);
        c.Initialize(GamesServiceClient::DefaultConfig());
        bool result = false;
        // `result` is checked right after the call, so the callback has to run before Authenticate
        // returns.
        c.Authenticate([&](bool ok) { result = ok; });
        EXPECT_TRUE(result);
        c.ReportProgress("A1", 100.0, {});
        c.ReportProgress("A1", 100.0, {});  // already unlocked: not written again
        const std::string first = ReadBytes(Achievements());
        c.ReportProgress("B2", 100.0, {});
        // Saving B2 must first keep the file as it stood with A1 alone.
        EXPECT_EQ(ReadBytes(dir_ / "achievements.json.bak"), first);
    }
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"A1", "B2"}));
    // The whole folder is compared, so a temporary file left behind by a save would fail here too.
    EXPECT_EQ(Names(dir_),
              (std::vector<std::string>{"achievements.json", "achievements.json.bak"}));
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

// A broken file is never overwritten with less than it holds: it is set aside
// with a line naming the place, the backup stands in, ids this game does not
// know are written back, and leftovers of a killed save go.
TEST_F(AchievementsFileTest, ABrokenFileIsSetAsideAndWhatItHoldsIsKept) {
    // The text is 37 characters long and stops before its list is closed, so the parser reports
    // column 38, one past the end.
    const std::string torn = "{\"format\": 1, \"unlocked\": [\"A1\", \"B2\"";
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> backup;
        std::vector<std::string> unlocked;  // after the load
        std::string logged;                 // a piece of the one line
        bool copiedAside;                   // the original is in .corrupt
        std::vector<std::string> written;   // the ids in the file after one more unlock
    };
    // In the third case, 7 is dropped and named by its index 1. Z9 is not shown as unlocked but
    // survives the next save, which gives A1, B2 and Z9. Where neither the file nor a backup can
    // be used, the client starts with nothing, and only the new B2 is written.
    const Case cases[] = {
        {"torn, no backup",
         torn,
         std::nullopt,
         {},
         "achievements.json: line 1, column 38: ",
         true,
         {"B2"}},
        {"torn, with a backup",
         torn,
         R"({"format": 1, "unlocked": ["A1"]})",
         {"A1"},
         "restored from achievements.json.bak",
         true,
         {"A1", "B2"}},
        {"an entry that is no id",
         R"({"format": 1, "unlocked": ["A1", 7, "Z9"]})",
         std::nullopt,
         {"A1"},
         "/unlocked/1 (not an id)",
         true,
         {"A1", "B2", "Z9"}},
        {"not a list",
         R"({"format": 1, "unlocked": "A1"})",
         std::nullopt,
         {},
         "/unlocked: ",
         true,
         {"B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both torn cases hold the same bytes, so a .corrupt file left by the first would satisfy
        // the check in the second.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(Achievements(), c.file);
        if (c.backup) WriteBytes(dir_ / "achievements.json.bak", *c.backup);
        WriteBytes(dir_ / "achievements.json.tmp.2147483646.1", "half a file");

        // The capture has to exist before Initialize, which logs the line that is counted below.
        LogCapture log;
        LocalGamesClient client(dir_, kKnown);
        client.Initialize(GamesServiceClient::DefaultConfig());
        std::vector<std::string> unlocked;
        for (auto& a : client.achievements())
            if (a.unlocked) unlocked.push_back(a.id);
        EXPECT_EQ(unlocked, c.unlocked);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(Achievements().string()), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        EXPECT_EQ(ReadBytes(dir_ / "achievements.json.corrupt"), c.file);
        EXPECT_FALSE(fs::exists(dir_ / "achievements.json.tmp.2147483646.1"));

        // This save replaces the broken file. The copy set aside must come through it unchanged,
        // and no second line may be logged.
        client.ReportProgress("B2", 100.0, {});
        const nlohmann::json written = nlohmann::json::parse(ReadBytes(Achievements()));
        std::vector<std::string> ids = written["unlocked"].get<std::vector<std::string>>();
        // Only the set of ids matters here, not the order in which they are written.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.written);
        EXPECT_EQ(ReadBytes(dir_ / "achievements.json.corrupt"), c.file);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(AchievementsFileTest, AFailedSaveKeepsTheOldFileAndTheUnlockInMemory) {
    LogCapture log;
    FaultyFileSystem faulty;
    LocalGamesClient c(dir_, kKnown, faulty);
    c.Initialize(GamesServiceClient::DefaultConfig());
    // This save succeeds and provides the old file that the failed one must leave alone.
    c.ReportProgress("A1", 100.0, {});
    const std::string before = ReadBytes(Achievements());
    faulty.Fail(FaultyFileSystem::Step::Write, ENOSPC);
    c.ReportProgress("B2", 100.0, {});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("No space left on device"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(c.achievements()[1].unlocked);
    EXPECT_TRUE(c.Unsaved());
    EXPECT_EQ(ReadBytes(Achievements()), before);
    // The failed write leaves neither a temporary file nor a backup.
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"achievements.json"}));
    faulty.Heal();
    // B2 stayed in memory as unsaved, so a plain Save writes it without another report. Unlocked
    // then reads it back through the real file system.
    EXPECT_TRUE(c.Save());
    EXPECT_FALSE(c.Unsaved());
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"A1", "B2"}));
}

// Refused are other schemes, a space or newline anywhere in the address, and a word with leading
// dashes, which a command would read as an option. Open must give the same verdict as IsWebAddress
// and record only what it accepts.
TEST(UrlOpener, OnlyPlainWebAddressesAreOpened) {
    struct Case { const char* url; bool ok; };
    for (const Case& c : {Case{"https://example.org/glowwood", true},
                          Case{"http://example.org/store/apps/details?id=org.example.glowwood", true},
                          Case{"file:///etc/passwd", false}, Case{"https://a.org/ x", false},
                          Case{"--help", false}, Case{"javascript:alert(1)", false},
                          Case{"https://a.org/\n", false}}) {
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.ok) << c.url;
        RecordingUrlOpener r;
        EXPECT_EQ(r.Open(c.url), c.ok);
        EXPECT_EQ(r.opened.size(), c.ok ? 1u : 0u);
    }
}

// Opening a link leaves the process's signal handling as it was (other
// children's exits must still reach their waitpid) and leaves no zombie.
TEST(UrlOpener, TheBrowserIsStartedAndReapedWithoutTouchingSignals) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the browser opens a tab instead";
#endif
    struct sigaction before {};
    // With a null new action, sigaction only reads the current handling.
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &before), 0);
    SystemUrlOpener opener("true");  // stands in for xdg-open
    ASSERT_TRUE(opener.Open("https://example.org/glowwood"));
    const pid_t child = opener.lastChild();
    // The pid must be positive, because kill takes 0 and negative numbers as groups of processes,
    // and the loop below would then test something else.
    ASSERT_GT(child, 0);
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // With this flag set, the system would discard the exit status of every child, and a waitpid
    // elsewhere would fail.
    EXPECT_EQ(after.sa_flags & SA_NOCLDWAIT, before.sa_flags & SA_NOCLDWAIT);
    // Reaped: the pid is gone altogether (a zombie would still answer kill 0).
    bool gone = false;
    // Reaping may finish after Open has returned, so this polls for up to 500 x 10 ms, about 5
    // seconds. errno is read only once kill has failed, and only ESRCH means that the pid is gone.
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = ::kill(child, 0) != 0 && errno == ESRCH;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "pid " << child << " was not reaped";

    LogCapture log;
    SystemUrlOpener missing("glowwood-no-such-program");
    // A program that cannot be started must be known before Open returns, so that the caller gets
    // false.
    EXPECT_FALSE(missing.Open("https://example.org/glowwood"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("could not start glowwood-no-such-program"), std::string::npos)
        << log.lines[0];
}

}  // namespace
}  // namespace glowwood
