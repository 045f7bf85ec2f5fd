/*
 * Plays through the tutorial and the cut-scene that hold back normal play. The sign and page tests
 * call the methods that buttons would call and compare which objects are active after each one.
 * The cut-scene tests run frames instead: a gate behaviour watches the cut-scene object and
 * activates the gameplay object once the other is no longer active. The last test joins these
 * parts through a scene template, ending the story by its own animation and by its skip button.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/player/Player.h"
#include "game/ui/CheckIfCutSceneIsDone.h"
#include "game/ui/Skip.h"
#include "game/ui/TutorialItem.h"
#include "game/ui/TutorialSigns.h"
#include "platform/anim/Animator.h"
#include "platform/render/Image.h"
#include "platform/render/UIButton.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// "1" for each active entry, "0" for each inactive one.
std::string Pattern(const std::vector<Ref<GameObject>>& list) {
    std::string s;
    for (auto& o : list) s += o->activeSelf() ? '1' : '0';
    return s;
}

TEST(TutorialSigns, EachCallAppliesItsStepUntilThePushEndsIt) {
    TestWorld w;
    auto& t = w.Add<TutorialSigns>(w.Object("tutorial"));
    GameObject& start = w.Object("start");
    t.but = Ref<GameObject>(&start);
    t.buttons = w.Objects(4, "button");  // one more than taught, shown only at the end
    t.signs = w.Objects(5, "sign");
    w.Frame();

    // The two patterns and the start flag describe the state after the call, not what the call
    // changed.
    struct Step {
        const char* what;
        std::function<void()> call;
        const char* buttons;
        const char* signs;
        bool start;
    };
    // The rows run in order on one tutorial, so a row builds on what the rows before it left. A
    // release writes the first three buttons and signs and leaves later entries alone: with the
    // fourth button on, LeftRelease turns "1001" into "0101". A press before the end hides the
    // signs and keeps the buttons. JumpRelease differs, as it clears the fourth button too and
    // shows the fourth sign, which the later RightRelease then leaves in place, giving "00110".
    const std::vector<Step> steps = {
        {"on start everything is hidden", [] {}, "0000", "00000", true},
        {"a release before the start applies its row", [&] { t.LeftRelease(); }, "0100", "01000",
         true},
        {"so does a press", [&] { t.JumpPressed(); }, "0100", "00000", true},
        {"the hidden start button", [&] { t.HiddenButtonClick(); }, "1000", "10000", false},
        {"(the scene shows the fourth button)", [&] { t.buttons[3]->SetActive(true); }, "1001",
         "10000", false},
        {"pressing left hides the signs", [&] { t.LeftPressed(); }, "1001", "00000", false},
        {"releasing left: the second button, entries past the third untouched",
         [&] { t.LeftRelease(); }, "0101", "01000", false},
        {"right", [&] { t.RightPressed(); }, "0101", "00000", false},
        {"releasing right", [&] { t.RightRelease(); }, "0011", "00100", false},
        {"jump", [&] { t.JumpPressed(); }, "0011", "00000", false},
        {"releasing jump hides every button", [&] { t.JumpRelease(); }, "0000", "00010", false},
        {"out of order: right again keeps the push sign", [&] { t.RightRelease(); }, "0010",
         "00110", false},
        {"the push ends it with every button", [&] { t.PushPressed(); }, "1111", "00000", false},
        {"after the end nothing changes",
         [&] {
             // The start button's call is repeated as well: after the push it must not bring the
             // first button and sign back as the only ones shown.
             t.HiddenButtonClick();
             t.LeftRelease();
             t.JumpRelease();
         },
         "1111", "00000", false},
    };
    // The row's text is printed with a mismatch, since the patterns alone do not tell which call
    // went wrong.
    for (const Step& s : steps) {
        s.call();
        EXPECT_EQ(Pattern(t.buttons), s.buttons) << s.what;
        EXPECT_EQ(Pattern(t.signs), s.signs) << s.what;
        EXPECT_EQ(start.activeSelf(), s.start) << s.what;
    }
    EXPECT_TRUE(t.endsTutorial);

    // With no buttons or signs the start button only hides itself.
    auto& bare = w.Add<TutorialSigns>(w.Object("bare"));
    // Both lists stay empty here, so the calls must not index into them without looking at their
    // size.
    GameObject& bareStart = w.Object("bareStart");
    bare.but = Ref<GameObject>(&bareStart);
    w.Frame();
    bare.HiddenButtonClick();
    bare.JumpRelease();
    EXPECT_FALSE(bareStart.activeSelf());
}

TEST(TutorialItem, PageOneFreezesTheCharacterAndBlanksTheButtonsThatExist) {
    TestWorld w;
    auto& player = w.Add<Player>(w.Object("hero"));
    auto& item = w.Add<TutorialItem>(w.Object("tutorial"));
    item.tutorial1 = Ref<GameObject>(&w.Object("page1"));
    item.tutorial2 = Ref<GameObject>(&w.Object("page2"));
    item.handleSwapCanvas = Ref<GameObject>(&w.Object("swap"));
    item.handleSwapCanvas->SetActive(false);
    auto& a = w.Add<Image>(w.Object("a"));
    auto& b = w.Add<Image>(w.Object("b"));
    // The empty reference sits in the middle, so the loop has to step over it and still reach b.
    item.allbuttons = {Ref<Image>(&a), Ref<Image>(), Ref<Image>(&b)};
    w.Frame();
    // The hero must be able to move beforehand, or the zero speed checked below would prove
    // nothing.
    ASSERT_NE(player.speed, 0);

    item.Tutorial1();
    EXPECT_TRUE(item.tutorial1->activeSelf());
    EXPECT_FALSE(item.tutorial2->activeSelf());
    EXPECT_EQ(player.speed, 0);
    EXPECT_EQ(player.jumpSpeed, 0);
    // Alpha is 0 as well, so the images become transparent and not black.
    EXPECT_EQ(a.color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(b.color, (Color{0, 0, 0, 0}));
    EXPECT_TRUE(item.handleSwapCanvas->activeSelf());
    item.Tutorial2();
    EXPECT_FALSE(item.tutorial1->activeSelf());
    EXPECT_TRUE(item.tutorial2->activeSelf());
    item.EndTutorial();
    EXPECT_FALSE(item.tutorial2->activeSelf());
    EXPECT_EQ(a.color, (Color{0, 0, 0, 0}));  // nothing gives the colours back
}

TEST(CheckIfCutSceneIsDone, GameplayWaitsForTheCutSceneToGoInactive) {
    struct Case {
        const char* what;
        bool cutsceneActive;
        bool parentActive;
        bool released;  // on the first frame
    };
    // The second case has the cut-scene's own flag set but its parent inactive, and gameplay is
    // still released. The gate therefore has to go by the state in the hierarchy, not by the
    // object's own flag.
    for (const Case& c : {Case{"cut-scene inactive from the start", false, true, true},
                          Case{"its parent inactive", true, false, true},
                          Case{"still playing", true, true, false}}) {
        // A new world per case, so a gate from an earlier case cannot release this one.
        TestWorld w;
        GameObject& holder = w.Object("holder");
        GameObject& cutscene = w.Object("cutscene", &holder);
        GameObject& gameplay = w.Object("gameplay");
        cutscene.SetActive(c.cutsceneActive);
        holder.SetActive(c.parentActive);
        auto& gate = w.Add<CheckIfCutSceneIsDone>(w.Object("gate"));
        gate.cutscene = Ref<GameObject>(&cutscene);
        gate.gameplay1 = Ref<GameObject>(&gameplay);
        w.Frame();
        EXPECT_EQ(gameplay.activeSelf(), c.released) << c.what;
    }
}

TEST(CutScene, EndsByItselfOrBySkipAndThenReleasesTheGameplay) {
    // Declared outside the loop, so both passes load the same scene text into worlds of their own.
    InlineScenes scenes;
    scenes.Add("Intro", Json::parse(R"({"format": 1, "objects": [
        {"id": "gameplay"},
        {"id": "cut", "template": "CutScene", "set": {"CheckIfCutSceneIsDone": {"gameplay1": "@gameplay"}}}]})"));
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played through");
        TestWorld w;
        w.world().SetSceneSource(&scenes);
        ASSERT_TRUE(w.world().LoadSceneNow("Intro"));
        GameObject& gameplay = *w.world().FindById("gameplay");
        // The gate needs a frame to hide the gameplay object, which the scene does not mark as
        // inactive.
        w.Frame();
        EXPECT_FALSE(gameplay.activeSelf());
        GameObject* story = w.world().FindById("cut/Story");
        if (skip) {
            w.Seconds(1);
            auto* button = story->FindChild("SkipButton")->GetComponent<UIButton>();
            // Runs the calls bound to the button without a pointer click. Invoke has to return
            // true, so a binding in the template that no longer finds its target fails here.
            for (const OpBinding& call : button->onClick) EXPECT_TRUE(call.Invoke());
            EXPECT_FALSE(story->activeSelf());
            // The story is hidden at once by the call, but the gate looks at it as a frame runs,
            // so gameplay follows one frame later.
            w.Frame();
            EXPECT_TRUE(gameplay.activeSelf());
        } else {
            // Two points around the end: at about 8.5 s the third panel is still up and gameplay
            // waits, and a second later the story has hidden itself and gameplay is released. A
            // change to the length of the animation has to keep its end between the two.
            w.Seconds(8.5f);
            EXPECT_FALSE(gameplay.activeSelf());
            EXPECT_TRUE(story->FindChild("Panel3")->activeSelf());
            w.Seconds(1);
            EXPECT_FALSE(story->activeSelf());
            EXPECT_TRUE(gameplay.activeSelf());
        }
    }
}

}  // namespace
}  // namespace glowwood
