/*
 * Calls the methods of menu behaviours directly and checks what they leave behind: active objects,
 * a quit request, opened addresses or built scenes. The pop-up checks share a template, since two
 * of the classes have the same members. Links go through a recording opener, and scene loads
 * through a source that notes what it built, so neither needs a browser or scene files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/progress/ResetTheGame.h"
#include "game/ui/AnimationEventManager.h"
#include "game/ui/CreditsPopUp.h"
#include "game/ui/HandleSNS.h"
#include "game/ui/PopUp.h"
#include "platform/services/UrlOpener.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// The pop-ups with trails behave alike: whatever the sequence of opens and
// closes, the panel and the trails show what the last call set.
template <class P>
void CheckTrailsFollowTheLastCall(TestWorld& w) {
    auto& p = w.Add<P>(w.Object("menu"));
    p.popup = Ref<GameObject>(&w.Object("panel"));
    p.popup->SetActive(false);
    p.trails = w.Objects(3, "trail");
    w.Frame();
    const std::vector<std::vector<bool>> sequences = {
        {true}, {false}, {true, true}, {false, false}, {true, false, true}, {true, true, false}};
    // The rows share one pop-up, so each starts where the last one ended: {false, false} begins
    // open because {true, true} came before. The trails are the panel's opposite, shown while it
    // is closed.
    for (const auto& seq : sequences) {
        for (bool open : seq) open ? p.PopUpActive() : p.PopUpUnActive();
        EXPECT_EQ(p.popup->activeSelf(), seq.back());
        for (auto& t : p.trails) EXPECT_EQ(t->activeSelf(), !seq.back());
    }
}

TEST(Menus, PopUpsWithTrailsFollowTheLastCall) {
    {
        TestWorld w;
        CheckTrailsFollowTheLastCall<CreditsPopUp>(w);
    }
    {
        // A new world, as the block above has already ended the first one.
        TestWorld w;
        CheckTrailsFollowTheLastCall<ResetTheGame>(w);
    }
    TestWorld w;
    auto& p = w.Add<PopUp>(w.Object("menu"));
    p.popup = Ref<GameObject>(&w.Object("panel"));
    for (bool open : {true, true, false, false, true}) {
        open ? p.PopUpActive() : p.PopUpUnActive();
        EXPECT_EQ(p.popup->activeSelf(), open);
    }
    w.Frame();
    // Opening and closing must not ask to quit; ExitGame leaves a request on the world that can be
    // read here.
    EXPECT_FALSE(w.world().quitRequested());
    p.ExitGame();
    EXPECT_TRUE(w.world().quitRequested());
    EXPECT_EQ(w.store().Size(), 0u);
}

TEST(Menus, LinksOpenOurPagesAsPlainWebAddresses) {
    TestWorld w;
    auto opener = std::make_shared<RecordingUrlOpener>();
    // The current opener is shared by the whole process, so the recorder stays in place until it
    // is cleared at the end.
    UrlOpener::SetCurrent(opener);
    auto& sns = w.Add<HandleSNS>(w.Object("links"));
    sns.OpenPlayStore();
    sns.OpenInstagram();
    sns.OpenTwitter();
    // Stops the test before the indexing below if a link did not arrive.
    ASSERT_EQ(opener->opened.size(), 3u);  // the recorder refuses anything else
    EXPECT_EQ(opener->opened[0], "https://play.google.com/store/apps/details?id=org.glowwood.game");
    EXPECT_NE(opener->opened[1].find("instagram.com/"), std::string::npos);
    EXPECT_NE(opener->opened[2].find("twitter.com/"), std::string::npos);
    UrlOpener::SetCurrent(nullptr);
}

TEST(Menus, AnimationRelayLoadsScenesAndEndsItsOwnObject) {
    TestWorld w;
    CodeScenes scenes;
    w.world().SetSceneSource(&scenes);
    GameObject& cut = w.Object("cutscene");
    GameObject& child = w.Object("frame", &cut);
    auto& relay = w.Add<AnimationEventManager>(cut);
    w.Frame();
    relay.EndTutorial();
    EXPECT_FALSE(cut.activeSelf());
    // The child is hidden through its parent, hence the check on the hierarchy.
    EXPECT_FALSE(child.activeInHierarchy());
    // Shown again, or the next check would pass without MakeItInvisible doing anything.
    cut.SetActive(true);
    relay.MakeItInvisible();
    EXPECT_FALSE(cut.activeSelf());
    relay.NextScene("MainMenu");
    EXPECT_TRUE(scenes.built.empty());  // at the end of the frame
    w.Frame();
    EXPECT_EQ(scenes.built, std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace glowwood
