#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/services/GamesService.h"
#include "platform/services/UrlOpener.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

TEST(LocalGamesClient, KeepsUnlockedAchievementsInTheDataFolder) {
    TestWorld w;  // captures the log
    fs::path dir = fs::temp_directory_path() / ("glowwood-games-" + std::to_string(std::random_device{}()));
    std::vector<LocalGamesClient::Achievement> known = {{"A1", "Novice"}, {"B2", "Skilled"}};
    {
        LocalGamesClient c(dir, known);
        c.Initialize(GamesServiceClient::DefaultConfig());
        EXPECT_FALSE(c.IsAuthenticated());
        bool result = false;
        c.Authenticate([&](bool ok) { result = ok; });
        EXPECT_TRUE(result);
        c.ReportProgress("B2", 100.0, {});
        c.ReportProgress("B2", 100.0, {});
    }
    LocalGamesClient again(dir, known);
    again.Initialize(GamesServiceClient::DefaultConfig());
    EXPECT_FALSE(again.achievements()[0].unlocked);
    EXPECT_TRUE(again.achievements()[1].unlocked);

    std::ofstream(dir / "achievements.json") << "{torn";
    LocalGamesClient torn(dir, known);
    torn.Initialize(GamesServiceClient::DefaultConfig());
    EXPECT_TRUE(w.Logged("achievements.json: not a list"));
    fs::remove_all(dir);
}

TEST(LocalGamesClient, AFailedSaveKeepsTheOldFileAndLeavesNoTempFile) {
    TestWorld w;
    fs::path dir = fs::temp_directory_path() / ("glowwood-games-" + std::to_string(std::random_device{}()));
    std::vector<LocalGamesClient::Achievement> known = {{"A1", "Novice"}, {"B2", "Skilled"}};
    LocalGamesClient c(dir, known);
    c.Initialize(GamesServiceClient::DefaultConfig());
    c.ReportProgress("A1", 100.0, {});
    // A folder where the new file would be renamed to: the rename fails.
    fs::remove(dir / "achievements.json");
    fs::create_directories(dir / "achievements.json" / "in-the-way");
    c.ReportProgress("B2", 100.0, {});
    EXPECT_TRUE(w.Logged("achievements kept in memory"));
    EXPECT_TRUE(c.achievements()[1].unlocked);
    for (auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "achievements.json") << "left behind: " << entry.path();
    fs::remove_all(dir);
}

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

}  // namespace
}  // namespace glowwood
