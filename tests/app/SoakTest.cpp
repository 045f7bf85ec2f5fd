/*
 * Plays scenes with random input made from a seed and checks that equal seeds repeat a run
 * exactly, then checks through the command line that an error logged during a soak turns into a
 * failing exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/App.h"
#include "app/Registration.h"
#include "app/Soak.h"
#include "platform/scene/SceneLibrary.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// Each call builds its own library and plan, so the seed is the only input that differs between
// runs.
SoakReport SoakMenus(uint64_t seed) {
    RegisterEverything();
    SceneLibrary library(GLOWWOOD_ASSET_DIR);
    SoakPlan plan;
    plan.scenes = {"MainMenu", "LevelSelect"};
    plan.secondsPerScene = 4;
    plan.seed = seed;
    return Soak(library, plan).Run();
}

TEST(Soak, OneSeedGivesTheSameRunAndAnotherADifferentOne) {
    SoakReport a = SoakMenus(11), b = SoakMenus(11), c = SoakMenus(12);
    EXPECT_TRUE(a.problem.empty()) << a.problemWhere << ": " << a.problem;
    // Two scenes of 4 seconds at 60 frames a second: 480 frames.
    EXPECT_EQ(a.frames, 2 * 4 * 60);
    EXPECT_GT(a.events, 0);
    EXPECT_TRUE(a.framesIn.count("MainMenu") && a.framesIn.count("LevelSelect"));
    EXPECT_EQ(a.inputDigest, b.inputDigest);
    EXPECT_EQ(a.framesIn, b.framesIn);
    EXPECT_EQ(a.quits, b.quits);
    EXPECT_EQ(a.linksOpened, b.linksOpened);
    // The digest of the input is what must differ; two seeds may still agree on quits or links.
    EXPECT_NE(a.inputDigest, c.inputDigest);
}

// Gives the soak command an asset folder of its own with one harmless scene, so a test decides
// exactly what can go wrong.
class SoakCommandRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() / ("glowwood-soak-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/Calm.json") << R"({"format": 1, "objects": [{"id": "a"}]})";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Inside the fixture this name hides the Soak class used above.
    int Soak(const char* seconds) {
        return RunApp({"soak", "--seconds", seconds, "--assets", dir.string()});
    }
    fs::path dir;
};

TEST_F(SoakCommandRun, CleanScenesPassAndAnErrorLineFails) {
    EXPECT_EQ(Soak("0.5"), 0);
    // A scene that does not build logs an error when the soak reaches it.
    std::ofstream(dir / "scenes/Torn.json") << R"({"format": 1, "objects": [{"id": )";
    // Capturing starts only now, so the text searched below comes from the failing run alone.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Soak("0.5"), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FAILED: an error line in scene"), std::string::npos) << out;
    EXPECT_NE(out.find("Torn.json"), std::string::npos) << out;
}

}  // namespace
}  // namespace glowwood
