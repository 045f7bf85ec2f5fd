#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/App.h"
#include "app/Options.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

TEST(Options, BadArgumentsNameTheArgument) {
    struct Case { std::vector<std::string> args; const char* error; };
    for (const Case& c : {Case{{"run", "--headless"}, "run needs --scene"},
                          Case{{"run", "--scene", "A", "--frames", "ten"}, "--frames needs a whole number"},
                          Case{{"run", "--scene", "A", "--frames", "-3"}, "--frames needs"},
                          Case{{"run", "--scene"}, "--scene needs a scene name"},
                          Case{{"run", "--scene", "A", "--wat"}, "unknown argument \"--wat\""},
                          Case{{"fly"}, "unknown command \"fly\""},
                          Case{{"run", "--scene", "A", "--seed", "x"}, "--seed needs a whole number"},
                          Case{{"run", "--scene", "A", "--screenshot", "a.png"}, "--screenshot needs --frames"}}) {
        std::string err;
        EXPECT_FALSE(ParseOptions(c.args, &err).has_value());
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    std::string err;
    auto o = ParseOptions({"run", "--headless", "--scene", "Sandbox", "--frames", "30", "--seed", "4"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->scene, "Sandbox");
    EXPECT_EQ(*o->frames, 30);
    EXPECT_EQ(o->seed, 4u);
}

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("glowwood-app-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "assets/scenes");
        std::ofstream(dir / "assets/scenes/Empty.json") << R"({"format": 1, "objects": [{"id": "a"}]})";
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(std::vector<std::string> args) {
        args.push_back("--assets");
        args.push_back((dir / "assets").string());
        return RunApp(args);
    }
    fs::path dir;
};

TEST_F(AppRun, HeadlessRunExitsZeroAndUnknownSceneIsABadArgument) {
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Empty", "--frames", "10", "--data-dir",
                   (dir / "data").string()}), 0);
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Nowhere", "--frames", "10"}), 2);
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Empty", "--frames", "x"}), 2);
}

TEST_F(AppRun, ReplayRunsFromItsOwnStateAndRecordsTheSameInput) {
    std::ofstream(dir / "in.replay") << "glowwood-replay 1\nscene Empty\nset sword true\nframes 20\n3 press Right\n9 release Right\n";
    fs::path out = dir / "out.replay";
    fs::path data = dir / "data";
    ASSERT_EQ(Run({"run", "--headless", "--replay", (dir / "in.replay").string(), "--record",
                   out.string(), "--data-dir", data.string()}), 0);
    std::ifstream rec(out);
    std::string text((std::istreambuf_iterator<char>(rec)), {});
    EXPECT_NE(text.find("3 press Right"), std::string::npos);
    EXPECT_NE(text.find("frames 20"), std::string::npos);
    // The data folder named on purpose keeps what the run stored.
    std::ifstream settings(data / "settings.json");
    std::string stored((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(stored.find("\"sword\""), std::string::npos);

    std::ofstream(dir / "bad.replay") << "glowwood-replay 1\nscene Empty\n4 wiggle\n";
    EXPECT_EQ(Run({"run", "--headless", "--replay", (dir / "bad.replay").string()}), 2);
}

TEST_F(AppRun, CheckFailsOnABrokenScene) {
    EXPECT_EQ(RunApp({"check", (dir / "assets").string()}), 0);
    std::ofstream(dir / "assets/scenes/Bad.json") << R"({"format": 1, "objects": [{"components": [{"type": "Nope"}]}]})";
    EXPECT_EQ(RunApp({"check", (dir / "assets").string()}), 1);
    EXPECT_EQ(RunApp({"check", (dir / "missing").string()}), 2);
}

}  // namespace
}  // namespace glowwood
