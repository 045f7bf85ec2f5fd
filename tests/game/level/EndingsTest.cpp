/*
 * Checks how a page ends and what it leaves behind for later scenes and later runs. Scenes are
 * built by code and loaded by name, the tests act through the same hooks as play does, and the
 * results are read from probe animators, object activity and the store. Several behaviours talk
 * through messages that outlive a scene: one side writes, the other reads on a later load, and the
 * tests check whether the message is then used up or stays. Loading a scene replaces its objects,
 * so they are looked up again by name afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "LevelTestKit.h"
#include "game/level/DiactivateHealthAndLightOn.h"
#include "game/level/DiactivateSomethingWhenGetItem.h"
#include "game/level/HandleCompleteLastLevel.h"
#include "game/level/Portal.h"
#include "game/level/Tree.h"
#include "game/progress/Keys.h"
#include "support/Scratch.h"

namespace glowwood {
namespace {

using leveltest::CodeScenes;
using leveltest::LevelTest;
using leveltest::Probe;
using leveltest::ProbeAnimators;
using leveltest::TakeTrigger;

class EndingsTest : public LevelTest {
protected:
    // Runs after the members are built, so `scenes` already exists when its address is handed
    // over. Tests can still add scenes to it later.
    EndingsTest() { w.world().SetSceneSource(&scenes); }

    // A page with a dark tree (its animator a probe) and a heads-up display.
    void TreeScene(const std::string& name) {
        // The builder is stored and run on every load, so each load gets a new tree whose triggers
        // are unset.
        scenes.scenes[name] = [](World& world) {
            GameObject& hud = world.CreateObject("hud");
            GameObject& t = world.CreateObject("tree");
            Probe(t, "triggers");
            Tree& tree = t.AddComponent<Tree>();
            tree.allCanvas = {Ref<GameObject>(&hud)};
            tree.chapter = "3";
            tree.page = "4";
            tree.waitTime = 2;
        };
    }
    // Looked up on each call, because a reference kept across a scene load would point at the old
    // scene's tree.
    Animator& TreeAnim() { return *w.world().Find("tree")->GetComponent<Animator>(); }
    GameObject& Found(const char* name) { return *w.world().FindIncludingInactive(name); }

    ProbeAnimators probes;
    CodeScenes scenes;
};

TEST_F(EndingsTest, PortalLightsTheTreeAndThePageEndsWaitTimeLater) {
    TreeScene("Page");
    // Extends the page by wrapping its builder. The capture holds a copy of the old one; looking
    // it up by name inside the lambda would find the lambda itself and recurse without end.
    scenes.scenes["Page"] = [inner = scenes.scenes["Page"]](World& world) {
        inner(world);
        GameObject& done = world.CreateObject("done");
        done.SetActive(false);
        world.Find("tree")->GetComponent<Tree>()->complate = Ref<GameObject>(&done);
        world.CreateObject("portal").AddComponent<Portal>();
    };
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    w.Frame();
    w.world().Find("portal")->GetComponent<Portal>()->InteractionPressDown();
    w.Frame();
    EXPECT_TRUE(TakeTrigger(TreeAnim(), "light"));  // at its next frame tick
    EXPECT_FALSE(Found("hud").activeSelf());        // at the same tick
    // Brackets the tree's waitTime of 2: at about 1.9 seconds nothing has ended, and at about 2.1
    // the page is complete and stored.
    w.Seconds(1.9f);
    EXPECT_FALSE(Found("done").activeSelf());
    EXPECT_EQ(w.store().GetString("chapter3page4"), "");
    w.Seconds(0.2f);
    EXPECT_TRUE(Found("done").activeSelf());
    EXPECT_EQ(w.store().GetString("chapter3page4"), "true");
    EXPECT_FALSE(TakeTrigger(TreeAnim(), "light"));  // the message was used once
}

// The portal's scene has no tree, so the message has to survive the scene change and wait for one.
// The first tree to read it sets the store entry back to "false", and the same scene loaded again
// stays dark.
TEST_F(EndingsTest, TreelightLightsTheNextTreeOnce) {
    scenes.scenes["PortalPage"] = [](World& world) {
        world.CreateObject("portal").AddComponent<Portal>();
    };
    TreeScene("TreePage");
    ASSERT_TRUE(w.world().LoadSceneNow("PortalPage"));
    w.Frame();
    w.world().Find("portal")->GetComponent<Portal>()->InteractionPressDown();
    w.world().LoadScene("TreePage");
    w.Frame(2);
    EXPECT_TRUE(TakeTrigger(TreeAnim(), "light"));
    EXPECT_EQ(w.store().GetString(keys::kTreeLight), "false");
    EXPECT_TRUE(Found("hud").activeSelf());  // the page in this scene has not ended
    w.world().LoadScene("TreePage");
    w.Frame(2);
    EXPECT_FALSE(TakeTrigger(TreeAnim(), "light"));
}

// Runs of the game on one data folder: a message left unread in one run is
// read in the next, once.
TEST(TreelightAcrossRuns, LightsTheTreeOnceAfterARestart) {
    // This test uses no fixture, so it makes its own probes and clears the static flags itself.
    ProbeAnimators probes;
    auto dir = ScratchFolder("glowwood-treelight");
    // Clears what an interrupted earlier run may have left, since a leftover message would light
    // the tree for the wrong reason.
    std::filesystem::remove_all(dir);
    auto run = [&](bool usePortal) {
        // Declared before the world, so it is destroyed after it and stays valid while the world's
        // objects go away.
        Store disk(dir);
        disk.Load();
        TestWorld w;
        // Must follow the world's construction and come before any behaviour is added, so that the
        // behaviours work on the disk store.
        Store::SetCurrent(&disk);
        // The static flags live as long as the test process. Clearing them leaves the data folder
        // as the one way for a message to get from run to run.
        leveltest::ResetLevelStatics();  // a new process
        GameObject& t = w.Object("tree");
        Animator& anim = Probe(t, "triggers");
        if (usePortal) {
            w.Add<Portal>(w.Object("portal"));
            w.Frame();
            w.world().Find("portal")->GetComponent<Portal>()->InteractionPressDown();
            return false;  // the run ends before any tree reads it
        }
        w.Add<Tree>(t);
        w.Frame(2);
        return TakeTrigger(anim, "light");
    };
    // Three runs in a row: the first leaves the message, the second lights the tree with it, and
    // the third finds it gone, which shows that using it up also reached the disk. The first
    // result is ignored because no tree was there.
    run(true);
    EXPECT_TRUE(run(false));
    EXPECT_FALSE(run(false));
    leveltest::ResetLevelStatics();
    std::filesystem::remove_all(dir);
}

TEST_F(EndingsTest, LastPageLeavesChapter3EndForTheNextSceneOnce) {
    scenes.scenes["LastPage"] = [](World& world) {
        GameObject& o = world.CreateObject("ending");
        auto& h = o.AddComponent<HandleCompleteLastLevel>();
        GameObject& tree = world.CreateObject("tree");
        GameObject& portal = world.CreateObject("portal");
        h.tree = Ref<Animator>(&Probe(tree, "triggers"));
        h.portal = Ref<Animator>(&Probe(portal, "triggers"));
        h.chapter = "3";
        h.page = "4";
        GameObject& hud = world.CreateObject("hud");
        h.allcanvas = {Ref<GameObject>(&hud)};
        GameObject& done = world.CreateObject("done");
        done.SetActive(false);
        h.complete = Ref<GameObject>(&done);
    };
    scenes.scenes["After"] = [](World& world) {
        GameObject& o = world.CreateObject("after");
        auto& d = o.AddComponent<DiactivateHealthAndLightOn>();
        GameObject& tree = world.CreateObject("tree");
        d.tree = Ref<Animator>(&Probe(tree, "triggers"));
        d.healthAndHandleActivePortal = {Ref<GameObject>(&world.CreateObject("heart")),
                                         Ref<GameObject>(&world.CreateObject("revealer"))};
    };
    ASSERT_TRUE(w.world().LoadSceneNow("LastPage"));
    w.Frame();
    auto& h = *w.world().Find("ending")->GetComponent<HandleCompleteLastLevel>();
    h.PressedButtonInteract();
    // Read with no frame in between, so the press itself must set both triggers and hide the
    // display.
    EXPECT_TRUE(TakeTrigger(*h.tree, "light"));
    EXPECT_TRUE(TakeTrigger(*h.portal, "cut"));
    EXPECT_FALSE(Found("hud").activeSelf());
    w.Seconds(1);
    h.PressedButtonInteract();  // a second press: its own five seconds
    // The first press is now 5.1 seconds old and has finished; the second is 4.1 seconds old and
    // still waiting.
    w.Seconds(4.1f);
    EXPECT_TRUE(Found("done").activeSelf());
    EXPECT_EQ(w.store().GetString(keys::kChapter3End), "true");
    EXPECT_EQ(w.store().GetString("chapter3page4"), "true");
    EXPECT_FALSE(w.store().Dirty());
    // Overwrites the first press's result so that a second write can be seen. One more second
    // brings the second press to 5.1 seconds, past its own wait, and the entry is "true" again.
    w.store().SetString(keys::kChapter3End, "false");
    w.Seconds(1);
    EXPECT_EQ(w.store().GetString(keys::kChapter3End), "true");  // written again

    w.world().LoadScene("After");
    w.Frame();
    EXPECT_TRUE(TakeTrigger(TreeAnim(), "light"));
    EXPECT_FALSE(Found("heart").activeSelf());
    EXPECT_FALSE(Found("revealer").activeSelf());
    EXPECT_EQ(w.store().GetString(keys::kChapter3End), "false");
    EXPECT_FALSE(w.store().Dirty());

    // The first load of this scene used the message up, so this time the tree stays dark and the
    // heart stays visible.
    w.world().LoadScene("After");
    w.Frame();
    EXPECT_FALSE(TakeTrigger(TreeAnim(), "light"));
    EXPECT_TRUE(Found("heart").activeSelf());
}

TEST_F(EndingsTest, ReachedPlaceStaysClearedFromTheNextCreationOn) {
    // Makes scene builders that differ only in the name of the guarded object. The name is
    // captured as a pointer, which is fine for the string literals passed here.
    auto guarded = [](const char* rock) {
        return [rock](World& world) {
            GameObject& o = world.CreateObject("guard");
            o.AddComponent<DiactivateSomethingWhenGetItem>().diactivate = {
                Ref<GameObject>(&world.CreateObject(rock))};
        };
    };
    scenes.scenes["Place"] = guarded("rock");
    scenes.scenes["Elsewhere"] = guarded("wall");
    ASSERT_TRUE(w.world().LoadSceneNow("Place"));
    w.Frame();
    auto& guard = *w.world().Find("guard")->GetComponent<DiactivateSomethingWhenGetItem>();
    guard.OnTriggerEnter(Toucher("Pet"));
    EXPECT_EQ(w.store().GetString(keys::kDiactivate), "");
    guard.OnTriggerEnter(Toucher("Player"));
    EXPECT_EQ(w.store().GetString(keys::kDiactivate), "true");
    EXPECT_TRUE(w.store().Dirty());  // not saved by itself
    // Reaching the place only records it. The rock standing there now is left alone, and the entry
    // takes effect when a guard is next created.
    EXPECT_TRUE(Found("rock").activeSelf());

    // Unlike the light messages, this entry is not used up, and it is not tied to a scene: the
    // wall in "Elsewhere" is cleared too, though nobody ever touched its guard.
    for (const char* scene : {"Place", "Elsewhere"}) {
        w.world().LoadScene(scene);
        w.Frame();
        EXPECT_FALSE(Found(std::string(scene) == "Place" ? "rock" : "wall").activeSelf()) << scene;
    }
}

}  // namespace
}  // namespace glowwood
