/*
 * Covers the two tools that change progress wholesale: ResetTheGame empties the store and goes to
 * the tutorial, while DevMode writes the keys that open pages and pets. Scenes are made by builder
 * functions in CodeScenes, which also lists the scenes that were built. After the store has
 * changed, frames or scene loads let the ordinary components act on it, so the tests check the
 * effect as well as the keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/AudioSwitchOnOff.h"
#include "game/progress/DevMode.h"
#include "game/progress/GameSaveAndMoveScene.h"
#include "game/progress/Keys.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ResetTheGame.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class ResetAndDevTest : public ::testing::Test {
protected:
    void SetUp() override { w.world().SetSceneSource(&scenes); }
    void TearDown() override { DevMode::developer = false; }

    TestWorld w;
    CodeScenes scenes;
};

TEST_F(ResetAndDevTest, ResetDeletesEverythingAndStartsTheTutorialFresh) {
    Store& s = w.store();
    s.SetString("chapter0", "true");
    s.SetString("chapter1page3", "true");
    s.SetString("sfxon", "false");
    s.SetString("bgmon", "false");
    s.SetString("friends", "two");
    // A float among the strings: the reset has to remove stored button positions too.
    s.SetFloat("leftX", 120);
    // The objects exist only once the scene is built, so the builder copies the references out to
    // here. It captures these vectors by reference and must not run after the test has returned.
    std::vector<Ref<GameObject>> sfxs, bgms;
    scenes.builders["Tutorial"] = [&](World& world) {
        GameObject& o = world.CreateObject("settings");
        auto& sw = o.AddComponent<AudioSwitchOnOff>();
        // Entry 0 is the object shown while the sound is on and entry 1 the one shown while it is
        // off.
        for (int i = 0; i < 2; ++i) {
            sw.sfxs.emplace_back(&world.CreateObject("sfx" + std::to_string(i)));
            sw.bgms.emplace_back(&world.CreateObject("bgm" + std::to_string(i)));
        }
        sfxs = sw.sfxs;
        bgms = sw.bgms;
    };
    auto& reset = w.Add<ResetTheGame>(w.Object("reset"));
    w.Frame();
    reset.ResetGameData();
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_FALSE(s.Dirty());  // saved
    w.Frame();
    EXPECT_EQ(scenes.built, std::vector<std::string>{"Tutorial"});
    ASSERT_EQ(sfxs.size(), 2u);
    // Sound effects and music are on again.
    EXPECT_TRUE(sfxs[0]->activeSelf());
    EXPECT_FALSE(sfxs[1]->activeSelf());
    EXPECT_TRUE(bgms[0]->activeSelf());
    EXPECT_FALSE(bgms[1]->activeSelf());
    // Starting the new scene must not write defaults back: a missing key already means "on".
    EXPECT_EQ(s.Size(), 0u);
}

TEST_F(ResetAndDevTest, OpenAllChapterHidesEveryLockByTheSecondFrame) {
    DevMode dev;
    dev.OpenAllChapter();
    // 7 + 6 + 5 + 4 + 3 pages. The chapter keys are left for LevelManager to work out.
    EXPECT_EQ(w.store().Size(), 25u);  // the pages only
    for (int c = 1; c <= 5; ++c)
        for (int p = 0; p < keys::kPagesPerChapter[c - 1]; ++p)
            EXPECT_EQ(w.store().GetString(keys::PageKey(c, p)), "true");

    auto& lm = w.Add<LevelManager>(w.Object("selection"));
    lm.locks = w.Objects(4, "chapterLock");
    // Chapters 2 to 4 get no page locks here, yet their chapter locks must open as well:
    // completion is read from the store, not from the lock lists.
    lm.locksChapter1Pages = w.Objects(7, "p1");
    lm.locksChapter5Pages = w.Objects(3, "p5");
    w.Frame();
    for (auto& l : lm.locksChapter1Pages) EXPECT_FALSE(l->activeSelf());
    for (auto& l : lm.locksChapter5Pages) EXPECT_FALSE(l->activeSelf());
    for (auto& l : lm.locks) EXPECT_TRUE(l->activeSelf());
    w.Frame();
    for (auto& l : lm.locks) EXPECT_FALSE(l->activeSelf());
    // The 25 page keys plus the 4 chapter keys that the screen wrote in its first frame.
    EXPECT_EQ(w.store().Size(), 29u);
}

TEST_F(ResetAndDevTest, OpenAllSkinUnlocksEveryPetSelectsNoneAndSkipsTheGatedScene) {
    auto& dev = w.Add<DevMode>(w.Object("dev"));
    w.Frame();
    dev.OpenAllSkin();
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(w.store().GetString(keys::FriendsKey(n)), "true");
    EXPECT_FALSE(w.store().HasKey("friends"));
    EXPECT_FALSE(w.store().Dirty());

    scenes.builders["Chapter5Page0"] = [](World& world) {
        world.CreateObject("gate").AddComponent<GameSaveAndMoveScene>();
    };
    // OpenAllSkin has stored "friends5", so the gate passes the load on while this scene is being
    // built. No frame is needed before the check.
    w.world().LoadSceneNow("Chapter5Page0");
    EXPECT_EQ(w.world().SceneName(), "Chapter5PageEnd");
}

TEST_F(ResetAndDevTest, DeveloperButtonsShowOnlyInDeveloperRuns) {
    for (bool developer : {false, true}) {
        DevMode::developer = developer;
        auto& dev = w.Add<DevMode>(w.Object("dev"));
        // Filled before the first frame, in which the component shows or hides its buttons.
        dev.buttons = w.Objects(2, "devButton");
        w.Frame();
        for (auto& b : dev.buttons) EXPECT_EQ(b->activeSelf(), developer);
    }
}

}  // namespace
}  // namespace glowwood
