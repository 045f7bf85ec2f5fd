/*
 * Spawns the menu templates from the asset directory and works them through their buttons, so it
 * tests the wiring stored in the assets as well as the components behind it. Objects are found by
 * path, which makes renaming one in a template enough to fail a test. The store is filled before a
 * template is spawned, because spawning also runs the first frame, in which the components read
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/audio/AudioSwitchOnOff.h"
#include "game/progress/ChaptersCanvas.h"
#include "game/progress/DevMode.h"
#include "game/progress/Keys.h"
#include "game/progress/LevelManager.h"
#include "platform/render/UIButton.h"
#include "support/TestWorld.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

// The game's own menu templates, wired as they ship.
class MenuTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { w.UseAssets(GLOWWOOD_ASSET_DIR); }
    // The flag is static and outlives the test's world, so it would otherwise leak into later
    // tests.
    void TearDown() override { DevMode::developer = false; }

    GameObject& Spawn(const char* name) {
        Ref<GameObject> o = w.world().Spawn(TemplateRef{name}, {0, 0, 0});
        EXPECT_TRUE(o) << name;
        w.Frame();
        return *o;
    }
    // Returns void because the ASSERT macros need it. A failed one leaves only this function, and
    // the calling test goes on.
    static void Click(GameObject& root, const char* path) {
        GameObject* o = root.FindChild(path);
        ASSERT_NE(o, nullptr) << path;
        UIButton* b = o->GetComponent<UIButton>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
        b->Release(true);
    }

    TestWorld w;
};

TEST_F(MenuTemplatesTest, ChapterSelectionOpensChaptersAndPagesFromTheStore) {
    for (int p = 0; p < 7; ++p) w.store().SetString(keys::PageKey(1, p), "true");
    w.store().SetString("chapter2page0", "true");
    GameObject& screen = Spawn("ChapterSelect");
    auto* lm = screen.GetComponent<LevelManager>();
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->locks.size(), 4u);
    // One lock per page after the first: lock i covers page i + 1.
    const size_t sizes[] = {lm->locksChapter1Pages.size(), lm->locksChapter2Pages.size(),
                            lm->locksChapter3Pages.size(), lm->locksChapter4Pages.size(),
                            lm->locksChapter5Pages.size()};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(sizes[c], size_t(keys::kPagesPerChapter[c] - 1));
    // Spawn already ran one frame, in which the completed chapter 1 gets its key; the chapter lock
    // goes in this second one.
    w.Frame();
    EXPECT_FALSE(lm->locks[0]->activeSelf());
    EXPECT_TRUE(lm->locks[1]->activeSelf());
    // Page 0 of chapter 2 is complete, which opens page 1, and that page is covered by lock 0.
    // Lock 1 covers page 2 and stays, since page 1 has not been completed.
    EXPECT_FALSE(lm->locksChapter2Pages[0]->activeSelf());
    EXPECT_TRUE(lm->locksChapter2Pages[1]->activeSelf());

    GameObject* chapter2 = screen.FindChild("Pages/Chapter2");
    ASSERT_NE(chapter2, nullptr);
    EXPECT_FALSE(chapter2->activeSelf());
    Click(screen, "Right");
    w.Frame();
    EXPECT_EQ(screen.GetComponent<ChaptersCanvas>()->chapter, 2);
    EXPECT_TRUE(chapter2->activeSelf());
    EXPECT_FALSE(screen.FindChild("Pages/Chapter1")->activeSelf());

    Click(*chapter2, "Page1");
    // The load comes only after a wait, so time has to pass before the scene name can be checked.
    w.Seconds(2.6f);
    // The page's scene is loaded (or, where its scene is missing, asked for by name).
    EXPECT_TRUE(w.world().SceneName() == "Chapter2Page1" ||
                w.Logged("scene \"Chapter2Page1\" does not exist"));
}

TEST_F(MenuTemplatesTest, SettingsPanelFlipsSwitchesAndResetsAfterConfirming) {
    // The first round ends with an empty store and another scene, so each round writes its keys
    // and spawns the panel anew. The flag is set before the spawn, so that it is in place when the
    // components start.
    for (bool developer : {false, true}) {
        DevMode::developer = developer;
        w.store().SetString("bgmon", "false");
        w.store().SetString("chapter0", "true");
        GameObject& settings = Spawn("SettingsPanel");
        GameObject* panel = settings.FindChild("Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());
        Click(settings, "Open");
        w.Frame();
        EXPECT_TRUE(panel->activeSelf());
        GameObject* sw = settings.FindChild("Panel/Card/Switches");
        ASSERT_NE(sw, nullptr);
        // "sfxon" was never written and counts as on, while "bgmon" was stored as "false", so the
        // two switches start out differently.
        EXPECT_TRUE(sw->FindChild("SfxOn")->activeSelf());
        EXPECT_FALSE(sw->FindChild("MusicOn")->activeSelf());
        EXPECT_TRUE(sw->FindChild("MusicOff")->activeSelf());
        EXPECT_EQ(sw->FindChild("DevPets")->activeSelf(), developer);

        // The visible button shows the current state, so pressing the "on" one turns the sound off
        // and brings up its counterpart.
        Click(*sw, "SfxOn");
        EXPECT_EQ(w.store().GetString("sfxon"), "false");
        EXPECT_TRUE(sw->FindChild("SfxOff")->activeSelf());

        Click(*sw, "Reset");
        GameObject* confirm = settings.FindChild("Panel/Confirm");
        EXPECT_TRUE(confirm->activeSelf());
        EXPECT_FALSE(sw->activeSelf());
        // Declining must lead back to the switches with the store untouched; the chapter key
        // serves as proof.
        Click(*confirm, "ConfirmCard/No");
        EXPECT_FALSE(confirm->activeSelf());
        EXPECT_TRUE(sw->activeSelf());
        EXPECT_EQ(w.store().GetString("chapter0"), "true");
        Click(*sw, "Reset");
        Click(*confirm, "ConfirmCard/Yes");
        // Checked before any frame runs: the click itself clears the store, and only the scene
        // change waits for the next frame.
        EXPECT_EQ(w.store().Size(), 0u);
        w.Frame();
        // The reset goes on to the tutorial, which replaces the whole scene.
        EXPECT_EQ(w.world().SceneName(), "Tutorial");
        EXPECT_FALSE(w.Logged("scene \"Tutorial\" does not exist"));
    }
}

}  // namespace
}  // namespace glowwood
