/*
 * Runs the whole app through RunApp on a small scene written to a temporary folder, and checks
 * that settings reach the disk when the game is closed, sent away, signalled or simply left
 * running. LeaveScript acts from inside the run: it counts frames, triggers the write and the
 * event, and leaves what it saw in static members, because the objects of a run are out of the
 * test's reach. The fixture resets those statics before each test, and the tests read them, or a
 * fresh Store, once RunApp has returned. A second fixture drives AutoSave directly on a Store
 * whose folder can be blocked to make saving fail.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/App.h"
#include "app/AutoSave.h"
#include "app/Registration.h"
#include "game/player/Pause.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/store/Store.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string: the stream fails to open and the first
// iterator is already at the end. The searches in the tests then fail instead of crashing.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Drives a run from inside its scene: calls its bindings on one frame, hands
// the window an SDL event on another, looks at the settings file on a third
// and quits the game at the last.
class LeaveScript : public Behaviour {
public:
    // Filled from the scene's JSON, where a target such as "@skin" names an object by its id.
    std::vector<OpBinding> calls;
    // One frame before the default pushAt, so by default the write and the event fall on different
    // frames.
    int callAt = 2;
    // "close", "quit", "background", "focus", "minimise", "f11", "alt+enter",
    // "SIGTERM", "SIGINT", "SIGHUP" or "".
    std::string push;
    int pushAt = 3;
    // Frames count up from 1, so -1 matches none of them and the check is skipped.
    int checkAt = -1;
    // Below the 120 frames that Run() allows, so the script normally ends the run first. With -1
    // it is left to the frame limit.
    int quitAt = 60;

    // Static, so that the values can be set before the run creates its script and read after
    // RunApp has returned.
    static inline int lastFrame = 0;
    static inline fs::path file;
    static inline std::string onDisk;
    static inline bool paused = false;  // the pause flag at checkAt

    // The names by which the scene's JSON sets these fields. A new setting has to be added here as
    // well before a scene can use it.
    static void Describe(Schema<LeaveScript>& s) {
        s.field("calls", &LeaveScript::calls)
            .field("callAt", &LeaveScript::callAt)
            .field("push", &LeaveScript::push)
            .field("pushAt", &LeaveScript::pushAt)
            .field("checkAt", &LeaveScript::checkAt)
            .field("quitAt", &LeaveScript::quitAt);
    }

    // The order matters. The counter goes up first, so the first frame is 1. The calls come before
    // the push, so when both are set to one frame the write is already made as the signal arrives.
    // The check comes before the quit.
    void OnFrame() override {
        lastFrame = ++frame_;
        if (frame_ == callAt)
            for (const OpBinding& c : calls) c.Invoke();
        // The empty case must be stopped here, because Push() turns any word it does not know into
        // the background event.
        if (frame_ == pushAt && !push.empty()) Push();
        if (frame_ == checkAt) {
            onDisk = ReadAll(file);
            // Both have to hold: the flag alone, with time still running, does not count as
            // paused.
            paused = Pause::pause && Time::scale == 0.0f;
        }
        if (frame_ == quitAt) world().Quit();
    }

private:
    // Signals are raised in the process itself and everything else goes through SDL's event queue,
    // so the app meets both the way it would outside a test.
    void Push() const {
        for (auto [name, sig] :
             {std::pair{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}})
            if (push == name) {
                // A handler runs before raise() returns, so the app already knows of the signal
                // while this frame is still being finished.
                raise(sig);
                return;
            }
        SDL_Event e{};
        if (push == "close" || push == "focus" || push == "minimise") {
            e.type = SDL_WINDOWEVENT;
            e.window.event = push == "close"   ? SDL_WINDOWEVENT_CLOSE
                             : push == "focus" ? SDL_WINDOWEVENT_FOCUS_LOST
                                               : SDL_WINDOWEVENT_MINIMIZED;
        } else if (push == "f11" || push == "alt+enter") {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = push == "f11" ? SDL_SCANCODE_F11 : SDL_SCANCODE_RETURN;
            e.key.keysym.mod = push == "f11" ? KMOD_NONE : KMOD_LALT;
        } else {
            // The last branch takes "background" and also any misspelt word.
            e.type = push == "quit" ? SDL_QUIT : SDL_APP_DIDENTERBACKGROUND;
        }
        // This only queues a copy of the event. The app sees it when it next polls, after this
        // frame's scripts, which is why a close pushed on frame 3 still leaves lastFrame at 3.
        SDL_PushEvent(&e);
    }
    int frame_ = 0;
};

// A page whose skin item is taken on frame 2: Skin.EquipSkin3 writes
// "friends3" and "friends" and saves nothing itself.
class SaveOnLeave : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEverything();
        // The registry is global and SetUp runs once per test, so the type is added only the first
        // time.
        if (!Registry::Global().Find("TestLeaveScript"))
            Registry::Global().add<LeaveScript>("TestLeaveScript");
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("glowwood-leave-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "assets/scenes");
        LeaveScript::file = dir / "data/settings.json";
        LeaveScript::lastFrame = 0;
        LeaveScript::onDisk.clear();
        LeaveScript::paused = false;
        for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
            const char* old = std::getenv(v);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so
            // TearDown can remove the first and restore the second.
            saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(v, "dummy", 1);  // a window without a display, asked for by name
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        fs::remove_all(dir);
    }
    // The text in script is pasted into the LeaveScript component after a comma, so it must be one
    // or more JSON members without braces around them or a comma at the end. The temporary stream
    // closes with the statement, so the file is complete before Run() loads it.
    void Scene(const std::string& script) {
        std::ofstream(dir / "assets/scenes/Leave.json") << R"({"format": 1, "objects": [
            {"id": "skin", "components": [{"type": "Skin"}]},
            {"id": "script", "components": [{"type": "TestLeaveScript",
              "calls": [{"target": "@skin", "component": "Skin", "op": "EquipSkin3"}], )"
                                                        << script << "}]}]}";
    }
    // Takes the command and its own flags, adds the scene, the folders and a limit of 120 frames,
    // and returns the app's exit code. The limit ends a run whose script never quits.
    int Run(std::vector<std::string> args) {
        for (const char* a : {"--scene", "Leave", "--frames", "120"}) args.push_back(a);
        args.push_back("--data-dir");
        args.push_back((dir / "data").string());
        args.push_back("--assets");
        args.push_back((dir / "assets").string());
        return RunApp(args);
    }
    // What the settings file holds for the skin, read back as the next run would.
    std::pair<std::string, std::string> Stored() {
        // A new Store knows only what is on disk, so a value that stayed in the memory of the run
        // does not count.
        Store s(dir / "data");
        s.Load();
        return {s.GetString("friends3"), s.GetString("friends")};
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// In the order Stored() returns them: "friends3", then "friends".
const std::pair<std::string, std::string> kTaken{"true", "three"};

TEST_F(SaveOnLeave, ClosingTheWindowKeepsAnUnsavedWrite) {
    for (const char* how : {"close", "quit"}) {
        SCOPED_TRACE(how);
        // Without this the second pass could succeed on the file the first one wrote.
        fs::remove_all(dir / "data");
        Scene(std::string(R"("push": ")") + how + R"(", "pushAt": 3)");
        ASSERT_EQ(Run({"run"}), 0);
        // The event of frame 3 ended the loop before frame 4 ran.
        EXPECT_EQ(LeaveScript::lastFrame, 3);
        EXPECT_EQ(Stored(), kTaken);
    }
}

TEST_F(SaveOnLeave, GoingToTheBackgroundSavesWhileTheGameRuns) {
    for (const char* how : {"background", "focus"}) {
        SCOPED_TRACE(how);
        fs::remove_all(dir / "data");
        LeaveScript::onDisk.clear();
        // The write comes on frame 2, the event on 3, the look at the file on 4 and the quit on 5.
        // Reaching frame 5 shows that the event did not end the run.
        Scene(std::string(R"("push": ")") + how + R"(", "pushAt": 3, "checkAt": 4, "quitAt": 5)");
        ASSERT_EQ(Run({"run"}), 0);
        EXPECT_EQ(LeaveScript::lastFrame, 5);
        EXPECT_NE(LeaveScript::onDisk.find("\"friends3\": \"true\""), std::string::npos)
            << LeaveScript::onDisk;
    }
}

// The window losing the player pauses a page that has a pause menu (and a
// replay or a recording would not); F11 and Alt+Enter store full screen.
TEST_F(SaveOnLeave, LosingThePlayerPausesAndFullScreenIsStored) {
    struct Case {
        const char* push;
        bool recording;
        bool paused;
        const char* fullscreen;  // stored after the run
    };
    // The empty push is the control: with no event nothing pauses. The recorded case expects no
    // pause right after two paused runs, so it also needs a run not to inherit the flag from the
    // one before.
    for (const Case& c : {Case{"focus", false, true, ""}, Case{"minimise", false, true, ""},
                          Case{"focus", true, false, ""}, Case{"", false, false, ""},
                          Case{"f11", false, false, "true"},
                          Case{"alt+enter", false, false, "true"}}) {
        SCOPED_TRACE(std::string(c.push) + (c.recording ? " recording" : ""));
        fs::remove_all(dir / "data");
        // Written here and not by Scene(), because this page needs a Pause object and has no skin
        // to take.
        std::ofstream(dir / "assets/scenes/Leave.json") << R"({"format": 1, "objects": [
            {"id": "pause", "components": [{"type": "Pause"}]},
            {"id": "script", "components": [{"type": "TestLeaveScript", "push": ")"
                                                        << c.push
                                                        << R"(", "pushAt": 3, "checkAt": 6, "quitAt": 7}]}]})";
        std::vector<std::string> args = {"run"};
        if (c.recording) {
            args.push_back("--record");
            args.push_back((dir / "rec.replay").string());
        }
        ASSERT_EQ(Run(args), 0);
        EXPECT_EQ(LeaveScript::paused, c.paused);
        Store s(dir / "data");
        s.Load();
        EXPECT_EQ(s.GetString("fullscreen"), c.fullscreen);
    }
    // Both are static and outlive the run, so they are put back for whatever test comes next in
    // this process.
    Pause::pause = false;
    Time::scale = 1.0f;
}

TEST_F(SaveOnLeave, AWriteIsOnDiskAfterItsFrameWhileTheGameRuns) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        fs::remove_all(dir / "data");
        LeaveScript::onDisk.clear();
        // No event is pushed: the write of frame 2 must be in the file by frame 3 through the
        // ordinary saving alone, with a window and without one.
        Scene(R"("push": "", "checkAt": 3, "quitAt": 4)");
        ASSERT_EQ(Run(headless ? std::vector<std::string>{"run", "--headless"}
                               : std::vector<std::string>{"run"}),
                  0);
        EXPECT_NE(LeaveScript::onDisk.find("\"friends3\": \"true\""), std::string::npos)
            << LeaveScript::onDisk;
    }
}

TEST_F(SaveOnLeave, AQuitSignalEndsTheRunAfterItsFrameAndSaves) {
    struct Case {
        const char* name;
        int sig;
        bool headless;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, true},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.headless ? " headless" : " window"));
        fs::remove_all(dir / "data");
        // The write and the signal in one frame: nothing saved it before.
        Scene(std::string(R"("callAt": 3, "push": ")") + c.name + R"(", "pushAt": 3)");
        std::vector<std::string> args = {"run"};
        if (c.headless) args.push_back("--headless");
        // The shell's convention for a process ended by a signal: SIGTERM is 15 on Linux, which
        // gives 143.
        EXPECT_EQ(Run(args), 128 + c.sig);
        // The frame that raised the signal is the last one; no fourth frame starts.
        EXPECT_EQ(LeaveScript::lastFrame, 3);
        EXPECT_EQ(Stored(), kTaken);
    }
}

TEST_F(SaveOnLeave, AHeadlessRunSavesAtItsEnd) {
    // The script never quits here, so the run ends at the limit of 120 frames, which lastFrame
    // confirms below.
    Scene(R"("push": "", "quitAt": -1)");
    ASSERT_EQ(Run({"run", "--headless"}), 0);
    EXPECT_EQ(LeaveScript::lastFrame, 120);
    EXPECT_EQ(Stored(), kTaken);
}

// A data folder that cannot be made while a plain file sits in its place: a
// real save failure, lifted by removing the file.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("glowwood-autosave-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
        // SetSink hands back the former sink. It is kept so that TearDown can restore it, as the
        // sink is shared by the whole process.
        previous_ = Log::SetSink([](std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        fs::remove_all(root_);
    }
    // Works only while no data folder exists, so the tests remove the folder first. A directory
    // cannot be created where a plain file has the name.
    void Block() { std::ofstream(root_ / "data") << "in the way"; }
    void Unblock() { fs::remove(root_ / "data"); }
    // Also false while the way is blocked: a path that leads through a plain file counts as not
    // found and does not throw.
    bool OnDisk() const { return fs::exists(root_ / "data" / "settings.json"); }

    fs::path root_;
    Log::Sink previous_;
};

TEST_F(AutoSaveTest, SavesAfterAChangingFrameAndRetriesAFailureOnlyNowAndThen) {
    Store store(root_ / "data");
    store.Load();
    AutoSave autosave(store);
    autosave.AfterFrame();  // nothing changed: nothing written
    EXPECT_FALSE(OnDisk());

    store.SetString("friends3", "true");
    autosave.AfterFrame();
    EXPECT_TRUE(OnDisk());
    EXPECT_FALSE(store.Dirty());

    // A failing disk is not written to on every frame.
    fs::remove_all(root_ / "data");
    Block();
    store.SetString("friends", "three");
    // This try fails, which leaves the store dirty and starts the wait counted below.
    autosave.AfterFrame();
    EXPECT_TRUE(store.Dirty());
    Unblock();
    // One call short of the wait. If kRetryFrames were 60, the loop would make 59 calls that write
    // nothing, although the disk works again, and the call after it would be the 60th and save.
    for (int64_t i = 1; i < AutoSave::kRetryFrames; ++i) autosave.AfterFrame();
    EXPECT_FALSE(OnDisk());
    autosave.AfterFrame();
    EXPECT_TRUE(OnDisk());
    EXPECT_FALSE(store.Dirty());

    // Leaving the game does not wait for the next try.
    fs::remove_all(root_ / "data");
    Block();
    store.SetString("friends", "two");
    autosave.AfterFrame();
    // Now() tries at once and reports the result: false while blocked, then true straight after,
    // with none of the waiting AfterFrame() would do.
    EXPECT_FALSE(autosave.Now());
    Unblock();
    EXPECT_TRUE(autosave.Now());
    Store next(root_ / "data");
    next.Load();
    EXPECT_EQ(next.GetString("friends"), "two");
    // "friends3" was last written to a file that has since been deleted, so finding it here shows
    // that a save writes the whole store and not just the changed key.
    EXPECT_EQ(next.GetString("friends3"), "true");
}

}  // namespace
}  // namespace glowwood
