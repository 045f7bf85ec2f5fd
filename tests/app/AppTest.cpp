/*
 * Tests the game's command line at three levels: the option parser alone, whole runs through
 * RunApp inside the test process, and the built program started as a child. The AppRun fixture
 * makes a scratch folder with a one-object scene; a test adds the scenes or replays it needs, runs
 * the game, then judges the run by its exit code, stderr, recording, screenshot or saved data.
 * Code 0 is success, 1 a run or check that failed, and 2 something named on the command line that
 * cannot be used. Runs in this process share the registry, the data folder, PlayGames::platform
 * and the environment, so tests restore what they change there or register a type only once.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/App.h"
#include "app/Options.h"
#include "app/RunCapturing.h"
#include "app/Registration.h"
#include "app/ReplayScreen.h"
#include "platform/core/DataDir.h"
#include "game/achievements/GPGSIds.h"
#include "game/achievements/PlayGames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/store/Store.h"
#include "support/StoreFiles.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

TEST(Options, BadArgumentsNameTheArgument) {
    // The error is only a part of the message, looked up with find, so "--frames needs" accepts
    // any text after it.
    struct Case { std::vector<std::string> args; const char* error; };
    for (const Case& c : {Case{{"run", "--headless"}, "run needs --scene"},
                          Case{{"run", "--scene", "A", "--frames", "ten"}, "--frames needs a whole number"},
                          Case{{"run", "--scene", "A", "--frames", "-3"}, "--frames needs"},
                          Case{{"run", "--scene"}, "--scene needs a scene name"},
                          Case{{"run", "--scene", "A", "--wat"}, "unknown argument \"--wat\""},
                          Case{{"fly"}, "unknown command \"fly\""},
                          Case{{"run", "--scene", "A", "--seed", "x"}, "--seed needs a whole number"},
                          Case{{"run", "--scene", "A", "--screenshot", "a.png"}, "--screenshot needs --frames"},
                          Case{{"run", "--scene", "A", "--screenshot", "a.png", "--frames", "0"}, "--screenshot needs --frames"},
                          Case{{"play"}, "play needs --replay"},
                          Case{{"soak"}, "soak needs --seconds"},
                          Case{{"soak", "--seconds", "0"}, "--seconds needs a number"},
                          Case{{"soak", "--seconds", "nan"}, "--seconds needs a number"},
                          Case{{"run", "--scene", "A", "--seconds", "5"}, "--seconds belongs to soak"},
                          Case{{"run", "--scene", "A", "--window", "1280"}, "--window needs WIDTHxHEIGHT"},
                          Case{{"run", "--scene", "A", "--window", "12x720"}, "--window needs WIDTHxHEIGHT"},
                          Case{{"run", "--scene", "A", "--window", "1280x-7"}, "--window needs WIDTHxHEIGHT"},
                          Case{{"run", "--scene", "A", "--window"}, "--window needs WIDTHxHEIGHT"},
                          Case{{"run", "--scene", "A", "--trace", "0"}, "--trace needs a whole number"}}) {
        // A new string for each case, so a message left by the case before cannot make this one
        // pass.
        std::string err;
        EXPECT_FALSE(ParseOptions(c.args, &err).has_value());
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    std::string err;
    // The order of the flags is not the order of the checks below: each flag is read by its name,
    // with its value as the next argument.
    auto o = ParseOptions({"run", "--headless", "--scene", "Sandbox", "--frames", "30", "--seed", "4",
                           "--window", "2340x1080"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->windowWidth, 2340);
    EXPECT_EQ(o->windowHeight, 1080);
    EXPECT_EQ(o->scene, "Sandbox");
    EXPECT_EQ(*o->frames, 30);
    EXPECT_EQ(o->seed, 4u);
    EXPECT_FALSE(o->fullscreen);

    struct Parsed {
        std::vector<std::string> args;
        Options::Command command;
        bool fullscreen;
    };
    // Without a command word the arguments mean the windowed game, with or without a scene.
    // --version wins over a command already given: the second case names run and a scene and still
    // only asks for the version.
    for (const Parsed& c : {Parsed{{"--version"}, Options::Command::Version, false},
                            Parsed{{"run", "--scene", "A", "--version"}, Options::Command::Version, false},
                            Parsed{{"--fullscreen"}, Options::Command::Window, true},
                            Parsed{{"--scene", "Start", "--fullscreen"}, Options::Command::Window, true}}) {
        auto p = ParseOptions(c.args, &err);
        ASSERT_TRUE(p) << err;
        EXPECT_EQ(p->command, c.command) << c.args[0];
        EXPECT_EQ(p->fullscreen, c.fullscreen) << c.args[0];
    }
    // The two literals are joined at compile time, so GLOWWOOD_TEST_VERSION has to be defined as a
    // quoted string.
    EXPECT_STREQ(VersionText(), "glowwood " GLOWWOOD_TEST_VERSION);
}

// Gives each test a scratch folder of its own with assets/scenes/Empty.json in it. Data folders,
// replays and pictures go beside assets, not inside it, so they are never part of what a run or a
// check loads.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("glowwood-app-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "assets/scenes");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a run reads it. The tests below write their files the same way.
        std::ofstream(dir / "assets/scenes/Empty.json") << R"({"format": 1, "objects": [{"id": "a"}]})";
    }
    void TearDown() override {
        fs::remove_all(dir);
        // --assets made the scratch folder the data folder of the process.
        UseDataFolder(DataDir::Default());
    }
    // Takes the arguments by value because it appends to them: the case tables that call it are
    // const and stay as written. It returns RunApp's exit code, the one the program would end
    // with.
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
    // A well-formed command line that names a scene the assets do not have gives the same code as
    // one that does not parse, 2, and not the 1 of a run that failed.
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Nowhere", "--frames", "10"}), 2);
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Empty", "--frames", "x"}), 2);
}

TEST_F(AppRun, ReplayRunsFromItsOwnStateAndRecordsTheSameInput) {
    // Events start with their frame number. The 20 frames go past the last event at frame 9, so
    // the length of the recording has to come from the run and not from its last key.
    std::ofstream(dir / "in.replay") << "glowwood-replay 1\nscene Empty\nset sword true\nframes 20\n3 press Right\n9 release Right\n";
    fs::path out = dir / "out.replay";
    fs::path data = dir / "data";
    // No --scene here: the replay names the scene itself. Recording while replaying sends the
    // replay's input through the same path as a player's, so it can be compared afterwards.
    ASSERT_EQ(Run({"run", "--headless", "--replay", (dir / "in.replay").string(), "--record",
                   out.string(), "--data-dir", data.string()}), 0);
    std::ifstream rec(out);
    // Reads the whole file. If it could not be opened the text is empty, so a recording that was
    // never written fails the searches below.
    std::string text((std::istreambuf_iterator<char>(rec)), {});
    EXPECT_NE(text.find("3 press Right"), std::string::npos);
    EXPECT_NE(text.find("frames 20"), std::string::npos);
    // The data folder named on purpose keeps what the run stored.
    std::ifstream settings(data / "settings.json");
    std::string stored((std::istreambuf_iterator<char>(settings)), {});
    // The replay's "set sword true" went into the store, and the run wrote that to settings.json
    // before it returned.
    EXPECT_NE(stored.find("\"sword\""), std::string::npos);

    // "wiggle" is no event a replay knows, so the file is refused as a bad argument.
    std::ofstream(dir / "bad.replay") << "glowwood-replay 1\nscene Empty\n4 wiggle\n";
    EXPECT_EQ(Run({"run", "--headless", "--replay", (dir / "bad.replay").string()}), 2);
}

// Moves its object one unit to the right every frame.
class Stepper : public Behaviour {
public:
    // Adds one whole unit per frame whatever the frame's duration, so the position depends on the
    // frame count alone: from x = -3 it is at -1 after two frames and at 0 after three.
    void OnFrame() override { transform().SetPosition(transform().position() + glm::vec3(1, 0, 0)); }
    static void Describe(Schema<Stepper>&) {}
};

TEST_F(AppRun, HeadlessScreenshotShowsTheSceneAtTheCapturedFrame) {
    RegisterEverything();
    // The registry lives as long as the process, so the type is added only if an earlier pass of
    // this test has not done so.
    if (!Registry::Global().Find("TestStepper")) Registry::Global().add<Stepper>("TestStepper");
    // The box starts 3 units left and steps right each frame: at frame 3 it is
    // in the middle.
    std::ofstream(dir / "assets/scenes/Shot.json") << R"({"format": 1, "objects": [
        {"id": "cam", "components": [{"type": "Camera", "size": 5, "background": [0, 0, 1]}]},
        {"id": "box", "position": [-3, 2], "components": [{"type": "Sprite", "size": [2, 2], "color": [1, 0, 0]},
                                                          {"type": "TestStepper"}]}]})";
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(Run({"run", "--headless", "--scene", "Shot", "--frames", "3", "--screenshot",
                   shot.string()}), 0);
    png_image image{};
    // libpng's simplified reader needs the version set before the header is read, and the format
    // set before the buffer is sized: PNG_IMAGE_SIZE multiplies the width and height from the
    // header by the bytes per pixel of the format.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, top row first, which is what the lookup
    // below counts on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    ASSERT_EQ(image.width, 1280u);
    ASSERT_EQ(image.height, 720u);
    // Looks up a pixel by column and row from the top, 4 bytes each. The row length is fixed at
    // 1280, hence the size checks above. For (640, 216) the index is (216 * 1280 + 640) * 4 =
    // 1108480.
    auto at = [&](int x, int y) {
        const png_byte* p = &rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // 72 pixels a unit: the box covers x 568..712 and y 144..288 from the top;
    // a frame earlier it covered x 496..640.
    EXPECT_EQ(at(640, 216), (std::vector<int>{255, 0, 0, 255}));
    // x = 530 lies inside the box of frame 2 (496..640) but outside that of frame 3, so a picture
    // taken one frame too early shows red here and fails.
    EXPECT_EQ(at(530, 216), (std::vector<int>{0, 0, 255, 255}));
    // The middle of the view, 72 pixels below the box's lower edge: the box sits 2 units up, so a
    // picture drawn upside down would still be blue here but not red at (640, 216).
    EXPECT_EQ(at(640, 360), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(10, 10), (std::vector<int>{0, 0, 255, 255}));
    // A picture that cannot be written is an error naming the file.
    EXPECT_EQ(Run({"run", "--headless", "--scene", "Shot", "--frames", "1", "--screenshot",
                   (dir / "no/such/folder/shot.png").string()}), 1);
}

// --window wins over a replay's own screen: the picture has the window's size
// and the replay's touches move with the controls they pressed.
TEST_F(AppRun, WindowWinsOverTheReplaysScreen) {
    // The touch comes at frame 2 and the lift at frame 4, both given in pixels of the replay's own
    // 1280x720 screen.
    std::ofstream(dir / "in.replay")
        << "glowwood-replay 1\nscene Empty\nscreen 1280 720\nframes 6\n"
           "2 touch 0 100 93\n4 lift 0 100 93\n";
    const fs::path shot = dir / "shot.png", out = dir / "out.replay";
    ASSERT_EQ(
        Run({"run", "--headless", "--replay", (dir / "in.replay").string(), "--window", "2340x1080",
             "--frames", "6", "--screenshot", shot.string(), "--record", out.string()}),
        0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    EXPECT_EQ(image.width, 2340u);
    EXPECT_EQ(image.height, 1080u);
    // Only the header was read. png_image_finish_read would have released the reader's memory, so
    // without that call it has to be freed by hand.
    png_image_free(&image);
    std::ifstream rec(out);
    std::string text((std::istreambuf_iterator<char>(rec)), {});
    // The recording carries the screen it was really played on, so replaying it later needs no
    // --window to put the touches in the right place.
    EXPECT_NE(text.find("screen 2340 1080"), std::string::npos) << text;
    // (100, 93) at 720 high is (150, 139.5) canvas units, 126 from the safe area's
    // left edge; at the phone's shape that edge is 72 in.
    EXPECT_NE(text.find("2 touch 0 198 139.5"), std::string::npos) << text;
}

// Every touch moves, those of the parts that begin with a later scene too;
// keys stay as they are.
TEST(TouchOnScreen, AReplayMovesWithItsParts) {
    Replay r;
    r.screen = {1280, 720};
    r.Add(2, InputEvent::Down(0, {100, 93}));
    r.Add(3, InputEvent::KeyDown("Space"));
    // A section is a part of the replay that begins with a scene of its own and keeps its own
    // events by frame, apart from those in r.events. Moving only r.events would leave these
    // touches at the old size.
    r.sections.push_back({"Chapter1Page1", std::nullopt, {}});
    r.sections[0].events[5].push_back(InputEvent::Up(0, {1180, 100}));
    MoveReplayToScreen(r, {2340, 1080});
    // The replay's screen changes along with its touches. If it stayed at 1280x720, a second move
    // would scale them again.
    EXPECT_EQ(r.screen, glm::vec2(2340, 1080));
    EXPECT_EQ(r.events[2][0].position, glm::vec2(198, 139.5f));
    // Compared as a whole event: a key has no place on the screen, so nothing in it may change.
    EXPECT_EQ(r.events[3][0], InputEvent::KeyDown("Space"));
    EXPECT_EQ(r.sections[0].events[5][0].position, glm::vec2(2142, 150));
}

TEST(TouchOnScreen, KeepsTheDistanceFromTheNearestAnchor) {
    struct Case {
        glm::vec2 at, from, to, expect;
    };
    // Positions go through a canvas 1080 units high. (1180, 100) is (1770, 150) there, 126 from
    // the safe area's right edge at 1896; on the phone that edge is 2268, giving 2142. (700, 700)
    // is 90 right of the centre, so at 4:3 it is 720 + 90 = 810 units, times 768 / 1080 = 576
    // pixels. (2300, 50) is 32 past the right edge, which would give 1285.3 pixels and is held at
    // 1280.
    for (const Case& c :
         {Case{{100, 93}, {1280, 720}, {1280, 720}, {100, 93}},        // same screen
          Case{{100, 93}, {1280, 720}, {2340, 1080}, {198, 139.5f}},   // left third
          Case{{1180, 100}, {1280, 720}, {2340, 1080}, {2142, 150}},   // right third
          Case{{640, 360}, {1280, 720}, {2340, 1080}, {1170, 540}},    // the centre
          Case{{700, 700}, {1280, 720}, {1024, 768}, {576, 746.67f}},  // middle, at 4:3
          // past the safe area: kept on the screen
          Case{{2300, 50}, {2340, 1080}, {1280, 720}, {1280, 33.33f}}}) {
        const glm::vec2 got = TouchOnScreen(c.at, c.from, c.to);
        // The tolerance is there because 746.67 and 33.33 are rounded values in the table.
        EXPECT_NEAR(got.x, c.expect.x, 0.01f) << c.at.x << " " << c.to.x;
        EXPECT_NEAR(got.y, c.expect.y, 0.01f) << c.at.y << " " << c.to.y;
    }
}

// A run that did not play what it was asked to, or could not keep what it
// played, fails: its last line says why.
TEST_F(AppRun, RunsThatCannotLoadOrSaveExitNonZero) {
    // An empty file is not JSON from its first character on, hence the 1:1 in the expected line.
    std::ofstream(dir / "assets/scenes/Broken.json") << "";
    // The "set" line gives the run something to save. Without it a data folder that cannot be made
    // might never be written to.
    std::ofstream(dir / "sets.replay")
        << "glowwood-replay 1\nscene Empty\nset sword true\nframes 5\n";
    std::ofstream(dir / "lost.replay")
        << "glowwood-replay 1\n# a page that is gone\nscene Nowhere\n";
    fs::create_directories(dir / "assets/animations");
    std::ofstream(dir / "assets/animations/Torn.json") << "{\"format\": 1, \"layers\": [";
    // The scene itself parses. Only the animator asset it uses is cut off, so the fault shows
    // after the scene has loaded and the run must still end with 1.
    std::ofstream(dir / "assets/scenes/Animated.json")
        << R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "Animator", "controller": "Torn"}]}]})";
    const std::string replay = (dir / "sets.replay").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string line;  // the last line on stderr
    };
    // A scene file that is there but broken gives 1, while a replay that names a scene that is not
    // there gives 2. The folders under /proc stand for a disk that refuses: the kernel lets nobody
    // make one there, not even root. The last case runs the same replay with a usable folder, to
    // show that the folder alone made the difference.
    const Case cases[] = {
        {"a scene file that does not parse",
         {"run", "--headless", "--scene", "Broken"},
         1,
         "Broken.json:1:1: not valid JSON"},
        {"an animator asset that does not parse",
         {"run", "--headless", "--scene", "Animated", "--frames", "3"},
         1,
         "1 animator asset is missing or broken"},
        {"a replay naming a scene that is not there",
         {"run", "--headless", "--replay", (dir / "lost.replay").string()},
         2,
         (dir / "lost.replay").string() + ":3: no scene named \"Nowhere\" in "},
        {"a data folder that cannot be made",
         {"run", "--headless", "--replay", replay, "--data-dir", "/proc/glowwood-no/x"},
         1,
         "the last save failed (cannot create the folder /proc/glowwood-no/x"},
        {"a data folder that can",
         {"run", "--headless", "--replay", replay, "--data-dir", (dir / "data").string()},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const int code = Run(c.args);
        // Ends the capture, so it has to come before the checks: their own messages go to the real
        // output again.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << err;
        // An empty line means the case is judged by its exit code alone.
        if (!c.line.empty()) {
            EXPECT_NE(err.find(c.line), std::string::npos) << err;
        }
    }
}

// Two runs at once on one data folder: the second says so, saves nothing and
// fails, and what the first saved stays.
TEST_F(AppRun, ASecondRunOnAHeldDataFolderSavesNothingAndFails) {
    const fs::path data = dir / "data";
    HeldElsewhere first(data, "chapter1page0");
    // If the folder were not held, the run below would be the first one and the test would prove
    // nothing.
    ASSERT_TRUE(first.holding());
    std::ofstream(dir / "page.replay")
        << "glowwood-replay 1\nscene Empty\nset chapter1page1 true\nframes 5\n";
    ::testing::internal::CaptureStderr();
    const int code = Run({"run", "--headless", "--replay", (dir / "page.replay").string(),
                          "--data-dir", data.string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The holder lets go only after the run has ended, so the folder was in use for the whole run,
    // and it does so before the folder is read back here.
    ASSERT_TRUE(first.Release());
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("the data folder is in use by another run of the game"), std::string::npos)
        << err;
    // A new store that loads from disk sees what was really saved, not what a run had in memory. A
    // key that is not there reads as an empty string, which is how the second run's page is seen
    // to be missing.
    Store after(data);
    after.Load();
    EXPECT_EQ(after.GetString("chapter1page0"), "true");
    EXPECT_EQ(after.GetString("chapter1page1"), "");
}

// The game program of this build (next to the tests folder), run as players and
// CI run it.
fs::path GameProgram() {
    // /proc/self/exe links to the running test program. Dropping its name and then its folder
    // leads from build/tests/some_test to build, where the game lies. This works on Linux whatever
    // the working folder is.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "glowwood";
}

// verify plays each replay in a process of its own; a replay passes only when
// its key was also saved where the next start reads it.
TEST_F(AppRun, VerifyFailsAReplayWhoseProgressCannotBeSaved) {
    ASSERT_TRUE(fs::exists(GameProgram())) << GameProgram() << ": build the glowwood target";
    fs::create_directories(dir / "assets/replays");
    // "set" writes the key while the replay runs and "expect" makes the verdict depend on it, so a
    // pass needs the key as well as the 3 frames.
    std::ofstream(dir / "assets/replays/Empty.replay")
        << "glowwood-replay 1\nscene Empty\nset chapter1page0 true\nexpect chapter1page0\n"
           "frames 3\n";
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int code;
        std::string line;
    };
    const Case cases[] = {
        {"in memory", {}, 0, "PASS Empty (ran 3 frames; chapter1page0 = \"true\")"},
        {"in a data folder",
         {"--data-dir", (dir / "data").string()},
         0,
         "PASS Empty (ran 3 frames; chapter1page0 = \"true\")"},
        {"in a data folder that cannot be made",
         {"--data-dir", "/proc/glowwood-no"},
         1,
         "FAIL Empty: cannot make its data folder /proc/glowwood-no/verify-Empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first entry is the program's own name, as a process receives it; the path to start
        // is passed to RunCapturing separately.
        std::vector<std::string> args = {"glowwood", "verify", "--assets",
                                         (dir / "assets").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const fs::path out = dir / "verify.out", err = dir / "verify.err";
        // RunCapturing writes only to new files, so the output of the case before has to go first.
        fs::remove(out);
        fs::remove(err);
        std::string why;
        EXPECT_EQ(RunCapturing(GameProgram().string(), args, out, err, &why), c.code) << why;
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

// The runs' output goes to new files only: a link planted at either name is
// never followed.
TEST_F(AppRun, ARunsOutputNeverFollowsAPlantedLink) {
    const fs::path victim = dir / "victim", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, out);
    std::string why;
    // -1 says that the program was never started, which no exit code can be mistaken for: those
    // run from 0 to 255.
    EXPECT_EQ(RunCapturing("/bin/echo", {"echo", "overwritten"}, out, err, &why), -1);
    EXPECT_NE(why.find("could not start /bin/echo"), std::string::npos) << why;
    std::ifstream in(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "precious");
    // Removes the link and not the file it points to, which frees the name for the second run.
    fs::remove(out);
    // The same call with a free name works, and the child's own exit code comes back unchanged.
    EXPECT_EQ(RunCapturing("/bin/sh", {"sh", "-c", "echo said; exit 3"}, out, err, &why), 3);
    std::ifstream said(out);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), {}), "said\n");
}

TEST_F(AppRun, WindowWithoutADisplayExitsOne) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    // SDL finds no video driver of this name, so opening the window fails even on a machine that
    // has a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(Run({"run", "--scene", "Empty", "--frames", "1", "--data-dir", (dir / "data").string()}), 1);
    // A variable that was not set is removed again instead of being set to an empty string, which
    // programs can tell apart.
    if (old) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

// On its first frame: unlocks Novice through the scene's PlayGames and notes
// whether the developer button is shown.
class ServiceProbe : public Behaviour {
public:
    // Filled from the scene: "@devButton" in the probe's entry refers to the object with that id.
    Ref<GameObject> devButton;
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        // A scene without a PlayGames skips the unlock, and the missing achievement shows up in
        // the check after the run.
        if (PlayGames* pg = world().FindFirst<PlayGames>()) pg->UnlockAchievementNovice();
        // The answer goes through the run's store because the probe is gone once the run ends;
        // settings.json is where the test can still read it.
        Store::Current().SetString("probe.dev", devButton->activeSelf() ? "shown" : "hidden");
    }
    static void Describe(Schema<ServiceProbe>& s) {
        s.field("devButton", &ServiceProbe::devButton);
    }
};

TEST_F(AppRun, RunsInstallTheGamesClientAndTheDeveloperFlag) {
    RegisterEverything();
    if (!Registry::Global().Find("TestServiceProbe"))
        Registry::Global().add<ServiceProbe>("TestServiceProbe");
    // DevMode and the probe refer to the same button object, so the probe sees what DevMode did to
    // it. DevMode names it before its entry in the list, so references may point forward.
    std::ofstream(dir / "assets/scenes/Services.json") << R"({"format": 1, "objects": [
        {"id": "games", "components": [{"type": "PlayGames"}]},
        {"id": "dev", "components": [{"type": "DevMode", "buttons": ["@devButton"]}]},
        {"id": "devButton"},
        {"id": "probe", "components": [{"type": "TestServiceProbe", "devButton": "@devButton"}]}]})";
    struct Case {
        std::vector<std::string> flags;
        bool unlocked;
        const char* dev;
    };
    // Numbers the data folders data0, data1 and data2. In a shared folder the Novice saved by the
    // first run would still be there when the offline run is checked.
    int run = 0;
    for (const Case& c : {Case{{}, true, "hidden"}, Case{{"--dev"}, true, "shown"},
                          Case{{"--games-offline"}, false, "hidden"}}) {
        fs::path data = dir / ("data" + std::to_string(run++));
        PlayGames::platform.reset();  // each run is a process of its own
        std::vector<std::string> args = {"run",      "--headless", "--scene",    "Services",
                                         "--frames", "3",          "--data-dir", data.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(Run(args), 0);
        std::ifstream in(data / "achievements.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Compares found with expected, so it checks both ways. With --games-offline a missing
        // file reads as empty text and counts as not unlocked.
        EXPECT_EQ(text.find(std::string(GPGSIds::achievement_novice)) != std::string::npos,
                  c.unlocked);
        std::ifstream settings(data / "settings.json");
        std::string stored((std::istreambuf_iterator<char>(settings)), {});
        EXPECT_NE(stored.find(std::string("\"probe.dev\": \"") + c.dev + "\""), std::string::npos)
            << stored;
    }
    // The last run's platform must not stay behind for tests that come later in this process.
    PlayGames::platform.reset();
}

TEST_F(AppRun, CheckFailsOnABrokenScene) {
    // Calls RunApp directly because check takes its folder as a plain argument, not through the
    // --assets that Run adds.
    EXPECT_EQ(RunApp({"check", (dir / "assets").string()}), 0);
    std::ofstream(dir / "assets/scenes/Bad.json") << R"({"format": 1, "objects": [{"components": [{"type": "Nope"}]}]})";
    // The component type "Nope" is not registered. A folder that was checked and has problems
    // gives 1; a folder that cannot be checked at all gives 2, as below.
    EXPECT_EQ(RunApp({"check", (dir / "assets").string()}), 1);
    EXPECT_EQ(RunApp({"check", (dir / "missing").string()}), 2);
    // A folder name too long for the system is a bad argument too, not a crash.
    const std::string tooLong = (dir / std::string(5000, 'x')).string();
    // 5,000 characters are more than Linux takes for one name (255) or a whole path (4096), so
    // even asking whether the folder exists ends in an error and not in a plain no.
    EXPECT_EQ(RunApp({"check", tooLong}), 2);
    EXPECT_EQ(RunApp({"run", "--headless", "--scene", "Empty", "--assets", tooLong}), 2);
}

}  // namespace
}  // namespace glowwood
