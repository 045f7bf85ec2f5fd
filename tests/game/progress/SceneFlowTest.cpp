/*
 * Checks the components that lead from one scene to another, and the menus, endings and sounds
 * around those changes. CodeScenes is the scene source: its list of built scenes gives the order
 * of loads, and a name without a builder is listed too. Tests wire the components by hand, run a
 * frame so that they start, call the method under test and then let frames or seconds pass, since
 * a requested load takes effect later. The pause flag is static, so the fixture clears it on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/BGMGameplay.h"
#include "game/audio/GameplaySFX.h"
#include "game/player/Pause.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/ChaptersCanvas.h"
#include "game/progress/CompleteAll.h"
#include "game/progress/EndAndNextScene.h"
#include "game/progress/EndGame.h"
#include "game/progress/GameEnding.h"
#include "game/progress/GameSaveAndMoveScene.h"
#include "game/progress/HandleGameOver.h"
#include "game/progress/HandleStart.h"
#include "game/progress/LevelSelect.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world().SetSceneSource(&scenes);
        // Restart loads the current scene by name, so the world needs one even though no scene was
        // loaded.
        w.world().SetSceneName("Chapter2Page3");
        Pause::pause = false;
    }
    void TearDown() override { Pause::pause = false; }

    LevelSelect& MakeLevelSelect() {
        GameObject& o = w.Object("levelSelect");
        fade = &w.Object("fade");
        auto& ls = w.Add<LevelSelect>(o);
        ls.fadeIn = Ref<GameObject>(fade);
        // In this frame the component hides the fade object, which is created active. Tests can
        // therefore take a visible fade as the result of their own call.
        w.Frame();
        return ls;
    }

    TestWorld w;
    CodeScenes scenes;
    GameObject* fade = nullptr;
};

TEST_F(SceneFlowTest, MoveSceneFromThePausedGameStillLoadsAfterItsWait) {
    LevelSelect& ls = MakeLevelSelect();
    EXPECT_FALSE(fade->activeSelf());
    Pause::pause = true;
    // With the scale at 0 a wait in game time would never end. The call has to set it back to 1
    // itself, as checked below.
    Time::scale = 0;
    ls.MoveSceneAndFadeIn("Chapter1Page0");
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_EQ(Time::scale, 1.0f);
    // The two waits bracket the delay: nothing is loaded after 2.4 seconds, and the scene is there
    // after 2.6.
    w.Seconds(2.4f);
    EXPECT_TRUE(scenes.built.empty());
    w.Seconds(0.2f);
    EXPECT_EQ(scenes.built, std::vector<std::string>{"Chapter1Page0"});
}

TEST_F(SceneFlowTest, RestartReloadsTheCurrentSceneAndTheFirstCallToFinishWins) {
    LevelSelect& ls = MakeLevelSelect();
    ls.Restart();
    w.Seconds(1);
    // Asked for one second after the restart, so its wait also ends about a second later. By then
    // the restart has replaced the scene and the component with it, and the request is gone.
    ls.MoveSceneAndFadeIn("Menu");  // finishes later; its scene never loads
    w.Seconds(2);
    EXPECT_EQ(scenes.built, std::vector<std::string>{"Chapter2Page3"});
    EXPECT_EQ(w.world().SceneName(), "Chapter2Page3");
    // Six seconds have passed in all, well beyond the end of the second wait, so a surviving
    // request would have shown up by now.
    w.Seconds(3);
    EXPECT_EQ(scenes.built.size(), 1u);
}

TEST_F(SceneFlowTest, ChapterPagerStaysWithinOneToFive) {
    GameObject& o = w.Object("chapters");
    auto& anim = w.Add<Animator>(o);
    anim.controller = "ui/chapters";
    auto& pager = w.Add<ChaptersCanvas>(o);
    pager.right = Ref<GameObject>(&w.Object("right"));
    pager.left = Ref<GameObject>(&w.Object("left"));
    // Imitates arriving from a paused level, where time was left standing still.
    Time::scale = 0;
    w.Frame();
    EXPECT_EQ(Time::scale, 1.0f);  // the screen runs whatever the level left
    EXPECT_FALSE(pager.left->activeSelf());
    EXPECT_TRUE(pager.right->activeSelf());

    struct Step {
        bool right;
        int chapter;
        bool rightShown, leftShown;
    };
    // Presses beyond either end are repeated on purpose. The second right at 5 changes nothing,
    // and the left after it gives 4 at once, so surplus presses are not saved up. The same holds
    // at 1, where the next right gives 2.
    const Step steps[] = {{true, 2, true, true},   {true, 3, true, true},  {true, 4, true, true},
                          {true, 5, false, true},  {true, 5, false, true}, {false, 4, true, true},
                          {false, 3, true, true},  {false, 2, true, true}, {false, 1, true, false},
                          {false, 1, true, false}, {true, 2, true, true}};
    for (const Step& s : steps) {
        s.right ? pager.Right() : pager.Left();
        // Left and Right may change the number at once, but the animator needs a frame to enter
        // the matching state.
        w.Frame();
        EXPECT_EQ(pager.chapter, s.chapter);
        EXPECT_EQ(anim.GetInteger("chapter"), s.chapter);
        EXPECT_EQ(anim.GetCurrentStateName(), "Chapter" + std::to_string(s.chapter));
        EXPECT_EQ(pager.right->activeSelf(), s.rightShown) << s.chapter;
        EXPECT_EQ(pager.left->activeSelf(), s.leftShown) << s.chapter;
    }
}

TEST_F(SceneFlowTest, GameOverShowsExactlyWhileTheHeartsAreGone) {
    GameObject& screen = w.Object("gameOver");
    auto& go = w.Add<HandleGameOver>(w.Object("handler"));
    go.canvasGameOver = Ref<GameObject>(&screen);
    w.Frame();
    EXPECT_TRUE(screen.activeSelf());  // no character in this scene: left as it is

    // The hearts are added after the handler has already run a frame, so it has to find them later
    // and not just at its start.
    auto& hearts = w.Add<PlayerHealth>(w.Object("hearts"));
    // The values go down through zero, below it and up again: the screen must show for 0 and for
    // -2, and hide again once health is positive.
    for (auto [health, shown] :
         {std::pair{3, false}, {1, false}, {0, true}, {-2, true}, {0, true}, {2, false}}) {
        hearts.health = health;
        w.Frame();
        EXPECT_EQ(screen.activeSelf(), shown) << health;
    }
}

TEST_F(SceneFlowTest, FifthPetSkipsTheSceneBeforeItsFirstFrame) {
    int framesRun = 0;
    // Counts the frames that the scene really runs, which tells a scene skipped while being built
    // from one left after its first frame.
    struct Counter : Behaviour {
        int* frames = nullptr;
        void OnFrame() override { ++*frames; }
    };
    scenes.builders["Chapter4Page2"] = [&](World& world) {
        GameObject& o = world.CreateObject("gate");
        o.AddComponent<GameSaveAndMoveScene>();
        o.AddComponent<Counter>().frames = &framesRun;
    };
    // The empty string stands for a key that was never written, so it has to come first, while the
    // store is still empty. Only "true" skips the scene; "false" behaves like a missing key.
    for (const char* friends5 : {"", "false", "true"}) {
        SCOPED_TRACE(friends5);
        scenes.built.clear();
        framesRun = 0;
        if (*friends5) w.store().SetString("friends5", friends5);
        // Handing over to another scene while it is built is a load that worked.
        ASSERT_TRUE(w.world().LoadSceneNow("Chapter4Page2"));
        // Two frames, so that a scene that stays counts exactly 2. This also shows that the
        // counter works, which gives the 0 in the skipped case its meaning.
        w.Frame(2);
        if (std::string(friends5) == "true") {
            EXPECT_EQ(w.world().SceneName(), "Chapter5PageEnd");
            EXPECT_EQ(scenes.built, (std::vector<std::string>{"Chapter4Page2", "Chapter5PageEnd"}));
            EXPECT_EQ(framesRun, 0);
        } else {
            EXPECT_EQ(w.world().SceneName(), "Chapter4Page2");
            EXPECT_EQ(framesRun, 2);
        }
    }
}

TEST_F(SceneFlowTest, EndingRelayStoresChapter5Page2OnlyOnNextScene) {
    auto& relay = w.Add<EndAndNextScene>(w.Object("relay"));
    w.Frame();
    // The plain ending must store nothing; only NextScene marks the page as complete.
    relay.EndGame("Credits");
    EXPECT_EQ(w.store().Size(), 0u);
    w.Frame();
    EXPECT_EQ(scenes.built, std::vector<std::string>{"Credits"});

    // The key does not depend on where the call leads: it is written even for a scene that has no
    // builder.
    for (const char* name : {"Credits", "Chapter5Page3", "NoSuchScene"}) {
        w.store().DeleteAll();
        // Each load replaces the scene together with the relay in it, so every round needs a new
        // one.
        auto& next = w.Add<EndAndNextScene>(w.Object("relay"));
        w.Frame();
        next.NextScene(name);
        // Written in the same call, before the new scene replaces this one.
        EXPECT_EQ(w.store().GetString("chapter5page2"), "true") << name;
        EXPECT_EQ(w.store().Size(), 1u);
        w.Frame();
        EXPECT_EQ(scenes.built.back(), name);
    }
}

TEST_F(SceneFlowTest, EndingFadeTriggersThePictureAndTheLevelMusic) {
    GameObject& ending = w.Object("ending");
    w.Add<AudioSource>(ending);
    w.Add<Animator>(ending).controller = "ending";
    w.Add<GameEnding>(ending);
    GameObject& music = w.Object("music");
    w.Add<AudioSource>(music);
    w.Add<AudioSource>(music);
    w.Add<Animator>(music).controller = "music_level";
    auto& bgm = w.Add<BGMGameplay>(music);
    auto& relay = w.Add<EndAndNextScene>(w.Object("relay"));
    w.Frame();
    relay.Fade();
    // Checked before the next frame, in which the animators act on the trigger and change to
    // "Fading".
    EXPECT_TRUE(ending.GetComponent<Animator>()->IsTriggerSet("fade"));
    EXPECT_TRUE(bgm.anim->IsTriggerSet("fade"));
    w.Frame();
    EXPECT_EQ(ending.GetComponent<Animator>()->GetCurrentStateName(), "Fading");
    EXPECT_EQ(bgm.anim->GetCurrentStateName(), "Fading");

    // A scene without them is a scene error; it is named, nothing breaks.
    w.world().Destroy(ending);
    // The relay itself stays and has already used both objects once, so it must cope with their
    // being gone on a later call.
    w.world().Destroy(music);
    w.Frame();
    relay.Fade();
    EXPECT_TRUE(w.Logged("no GameEnding in the scene"));
    EXPECT_TRUE(w.Logged("no BGMGameplay in the scene"));
}

// The ending's music (under the music switch) and the sounds of CompleteAll
// (under the sound-effect switch) on start; both held while paused.
TEST_F(SceneFlowTest, OpeningSoundsFollowTheirSwitchAndThePause) {
    struct Case {
        const char* key;
        const char* value;
        bool paused;
        bool plays;
    };
    // An empty value means that the key is not written, which counts as on. In the paused "bgmon"
    // row the value is "true", so the silence there can come only from the pause.
    const Case cases[] = {
        {"bgmon", "", false, true},       {"bgmon", "false", false, false},
        {"bgmon", "true", true, false},   {"sfxon", "", false, true},
        {"sfxon", "false", false, false}, {"sfxon", "yes", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value + (c.paused ? " paused" : ""));
        w.store().DeleteAll();
        if (*c.value) w.store().SetString(c.key, c.value);
        Pause::pause = c.paused;
        GameObject& o = w.Object("sounds");
        // Two sources on one object, because both are expected to start or stay silent together.
        auto& a = w.Add<AudioSource>(o);
        auto& b = w.Add<AudioSource>(o);
        a.clip.name = "ending";
        b.clip.name = "complete";
        // The key also selects the component: GameEnding answers to the music switch and
        // CompleteAll to the sound-effect switch.
        if (std::string(c.key) == "bgmon")
            w.Add<GameEnding>(o);
        else
            w.Add<CompleteAll>(o);
        w.Frame();
        EXPECT_EQ(a.isPlaying(), c.plays);
        EXPECT_EQ(b.isPlaying(), c.plays);
        // Takes the sounds away before the next row, which adds its own component under other
        // settings.
        w.world().Destroy(o);
        w.Frame();
    }
}

TEST_F(SceneFlowTest, EndTriggerFreezesThePlayerAndShowsTheCredits) {
    GameObject& hero = w.Object("hero");
    hero.tag = "Player";
    auto& heroBox = w.Add<BoxCollider>(hero);
    auto& player = w.Add<Player>(hero);
    GameObject& rock = w.Object("rock");
    auto& rockBox = w.Add<BoxCollider>(rock);
    GameObject& credits = w.Object("credits");
    GameObject& bgm = w.Object("bgm");
    credits.SetActive(false);
    bgm.SetActive(false);
    auto& end = w.Add<EndGame>(w.Object("end"));
    end.credits = Ref<GameObject>(&credits);
    end.BGM = Ref<GameObject>(&bgm);
    end.controllers = w.Objects(3, "control");
    w.Frame();
    // The values only have to differ from zero, so that the freeze is visible and the rock can be
    // seen to leave the speed alone.
    player.SetSpeed(205);
    player.SetJumpSpeed(425);

    // The rock lacks the "Player" tag, so touching the trigger with it must change nothing.
    end.OnTriggerEnter(rockBox);
    EXPECT_FALSE(credits.activeSelf());
    EXPECT_EQ(player.speed, 205);
    end.OnTriggerEnter(heroBox);
    EXPECT_EQ(player.speed, 0);
    EXPECT_EQ(player.jumpSpeed, 0);
    EXPECT_TRUE(credits.activeSelf());
    EXPECT_TRUE(bgm.activeSelf());
    // The on-screen controls go as well, so the player is left with the credits alone.
    for (auto& c : end.controllers) EXPECT_FALSE(c->activeSelf());
}

TEST_F(SceneFlowTest, StartScreenLeavesWithEffectsAndAlertAndQuitsOnBack) {
    // The instance is static. It is cleared here and at the end, so that no test sees a reference
    // to an object from another test's world.
    GameplaySFX::instance = {};
    GameObject& sfxObject = w.Object("sfx");
    w.Add<GameplaySFX>(sfxObject).clips = {ClipRef{"alert"}};
    auto& start = w.Add<HandleStart>(w.Object("start"));
    start.fade = Ref<GameObject>(&w.Object("fade"));
    start.startFX = w.Objects(2, "fx");
    // Objects start out active, so fade and effects are hidden first; otherwise their being
    // visible later would prove nothing.
    start.fade->SetActive(false);
    for (auto& fx : start.startFX) fx->SetActive(false);
    w.Frame();
    start.ToMainMenu();
    EXPECT_TRUE(start.fade->activeSelf());
    for (auto& fx : start.startFX) EXPECT_TRUE(fx->activeSelf());
    // The audio system keeps a list of what was played, and the alert has to be its last entry, at
    // half volume.
    const auto& events = w.world().System<AudioSystem>().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().clip, "alert");
    EXPECT_FLOAT_EQ(events.back().volume, 0.5f);
    EXPECT_TRUE(scenes.built.empty());  // the start screen loads nothing itself

    w.Frame();
    // A frame without input is the control: quitting must come from the key and not from having
    // left the start screen.
    EXPECT_FALSE(w.world().quitRequested());
    w.Send(InputEvent::KeyDown("Escape"));
    w.Frame();
    EXPECT_TRUE(w.world().quitRequested());
    GameplaySFX::instance = {};
}

}  // namespace
}  // namespace glowwood
