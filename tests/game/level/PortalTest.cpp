/*
 * Drives portals, machines, reveal scripts and a boss page in a small test world. The tests build
 * objects, wire their fields by hand and call the handler a touch or a button press would reach.
 * Effects of the handler itself are checked at once, and effects of a script's own update only
 * after w.Frame() or w.Seconds(). Results are read from animator triggers, sprite colours, active
 * flags and the key store. Loops that reuse one world have to retire what an earlier pass built
 * and reset shared state, or its leftovers would mix with the next pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "LevelTestKit.h"
#include "game/enemies/Spider.h"
#include "game/level/ActivatePortal.h"
#include "game/level/Chapter2Page1Portal.h"
#include "game/level/Chapter2Page2Portal.h"
#include "game/level/Chapter2Page4Portal.h"
#include "game/level/Chapter2Page6Portal.h"
#include "game/level/Chapter3Portal1.h"
#include "game/level/HandleActivePortal.h"
#include "game/level/InteractButton.h"
#include "game/level/Portal.h"
#include "game/level/Tanda1.h"
#include "game/level/Tree.h"
#include "game/progress/Keys.h"

namespace glowwood {
namespace {

using leveltest::LevelTest;
using leveltest::Probe;
using leveltest::ProbeAnimators;
using leveltest::TakeTrigger;

// The tests do not name this member. It counts through its lifetime, which spans each test body
// that calls Probe().
class PortalTest : public LevelTest {
protected:
    ProbeAnimators probes;
};

// The interact button of every firefly interaction: the firefly shows it,
// nothing else does, and the firefly leaving hides it.
TEST_F(PortalTest, InteractButtonShowsForTheFireflyOnly) {
    using Hook = std::function<void(Collider&)>;
    // The three components are different types, so each is wrapped in a pair of hooks and one loop
    // can drive them all.
    struct Display {
        const char* name;
        Hook enter, leave;
    };
    // Makes a hidden button, stores it in the component's own field and returns hooks that call
    // the component's trigger handlers. The hooks hold the component by reference, so it has to
    // outlive the returned Display.
    auto make = [&](const char* name, auto& b, Ref<GameObject>& field) {
        GameObject& button = w.Object("interact");
        button.SetActive(false);
        field = Ref<GameObject>(&button);
        return Display{name, [&b](Collider& c) { b.OnTriggerEnter(c); },
                       [&b](Collider& c) { b.OnTriggerLeave(c); }};
    };
    auto& portal = w.Add<Portal>(w.Object("portal"));
    auto& generic = w.Add<InteractButton>(w.Object("machine"));
    auto& machine = w.Add<Chapter2Page1Portal>(w.Object("lamps"));
    // The second half of each pair points at the component's field, so the checks look at the very
    // button the component switches.
    std::vector<std::pair<Display, Ref<GameObject>*>> displays = {
        {make("Portal", portal, portal.interact), &portal.interact},
        {make("InteractButton", generic, generic.interactButton), &generic.interactButton},
        {make("Chapter2Page1Portal", machine, machine.interact), &machine.interact},
    };
    w.Frame();
    for (auto& [d, button] : displays) {
        SCOPED_TRACE(d.name);
        // Both directions are tried per tag. With "Box", entering must leave the button hidden;
        // the test then shows it by hand, and leaving must not hide it. Without that step a
        // handler that hides for anyone would pass unnoticed.
        for (const char* tag : {"Player", "Box", "Untagged"}) {
            Collider& other = Toucher(tag);
            d.enter(other);
            EXPECT_FALSE((*button)->activeSelf()) << tag;
            (*button)->SetActive(true);
            d.leave(other);
            EXPECT_TRUE((*button)->activeSelf()) << tag;
            (*button)->SetActive(false);
        }
        // "Pet" is the tag the handlers take for the firefly.
        Collider& pet = Toucher("Pet");
        d.enter(pet);
        EXPECT_TRUE((*button)->activeSelf());
        d.leave(pet);
        EXPECT_FALSE((*button)->activeSelf());
    }
}

TEST_F(PortalTest, EitherOfTwoPortalsEndsTheTreesPage) {
    // Both portals are pressed in turn, one per pass, so neither can be the only one that works.
    for (int used : {0, 1}) {
        SCOPED_TRACE(used);
        // Portal::light is static and the press sets it. The reset keeps a value left by the first
        // pass from reaching the second tree before its portal is used.
        leveltest::ResetLevelStatics();
        std::vector<Portal*> portals;
        std::vector<Animator*> portalAnims;
        for (int i = 0; i < 2; ++i) {
            GameObject& o = w.Object("portal");
            portalAnims.push_back(&Probe(o, "bools"));
            portals.push_back(&w.Add<Portal>(o));
        }
        GameObject& treeObject = w.Object("tree");
        Animator& treeAnim = Probe(treeObject, "triggers");
        Tree& tree = w.Add<Tree>(treeObject);
        Ref<GameObject> hud(&w.Object("hud"));
        tree.allCanvas = {hud};
        w.Frame();
        ASSERT_TRUE(hud->activeSelf());

        portals[used]->InteractionPressDown();
        EXPECT_TRUE(portalAnims[used]->GetBool("cut"));
        // 1 - used is the other portal: with used = 0 it is index 1. Only the pressed one plays
        // its cut.
        EXPECT_FALSE(portalAnims[1 - used]->GetBool("cut"));
        EXPECT_TRUE(Portal::light);
        EXPECT_EQ(w.store().GetString(keys::kTreeLight), "true");
        // The key must already be saved when the press returns, not just held in memory.
        EXPECT_FALSE(w.store().Dirty());
        // The tree reacts in its own update: it hides the canvases, fires its light trigger and
        // turns the stored key back to "false", so the light is handed over once.
        w.Frame();
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_TRUE(TakeTrigger(treeAnim, "light"));
        EXPECT_EQ(w.store().GetString(keys::kTreeLight), "false");
        // The world is shared by both passes, so this pass's tree and portals are switched off
        // before the next set is built.
        for (GameObject* o : {&treeObject, &portals[0]->gameObject(), &portals[1]->gameObject()})
            o->SetActive(false);
    }
}

// Walks the machine through its button colours and one press, checking which trigger each frame
// fires.
TEST_F(PortalTest, Chapter2Page1MachineAndItsCompletion) {
    GameObject& o = w.Object("machine");
    Animator& anim = Probe(o, "triggers");
    auto& m = w.Add<Chapter2Page1Portal>(o);
    Sprite& button = SpriteObject("button");
    GameObject& lamp1 = w.Object("lamp1");
    GameObject& lamp2 = w.Object("lamp2");
    m.lamp1 = Ref<Animator>(&Probe(lamp1, "triggers"));
    m.lamp2 = Ref<Animator>(&Probe(lamp2, "triggers"));
    m.button = Ref<Sprite>(&button);
    m.chapter = "2";
    m.page = "1";
    m.WaitTime = 0;
    Ref<GameObject> complete(&w.Object("complete"));
    complete->SetActive(false);
    m.complete = complete;
    Ref<GameObject> controls(&w.Object("controls"));
    m.allCanvasController = {controls};

    struct Step {
        Color button;
        bool interactBefore;
        bool green, end;
    };
    // Red fires nothing. Green fires "green" on each frame it holds, not just on the change, as
    // steps two and three show. After the press in step five green fires "end" instead, and step
    // six shows that this lasts without another press. The last step goes back to red and fires
    // neither.
    const Color G = kPureGreen, R = kPureRed;
    for (Step s :
         {Step{R, false, false, false}, Step{G, false, true, false}, Step{G, false, true, false},
          Step{R, false, false, false}, Step{G, true, false, true}, Step{G, false, false, true},
          Step{R, false, false, false}}) {
        button.color = s.button;
        if (s.interactBefore) {
            // No frame runs between the press and the checks below, so the record, the hidden
            // controls and both lamp triggers have to come from the press itself.
            m.PressInteractButton();
            // Recorded at the press; the screen waits for the sequence.
            EXPECT_EQ(w.store().GetString("chapter2page1"), "true");
            EXPECT_FALSE(controls->activeSelf());
            EXPECT_TRUE(TakeTrigger(*m.lamp1, "on"));
            EXPECT_TRUE(TakeTrigger(*m.lamp2, "on"));
            EXPECT_FALSE(complete->activeSelf());
        }
        w.Frame();
        // The triggers are read in each step, expected or not, so that none is left over to be
        // counted in the next one.
        EXPECT_EQ(TakeTrigger(anim, "green"), s.green);
        EXPECT_EQ(TakeTrigger(anim, "end"), s.end);
        if (s.interactBefore) {
            EXPECT_TRUE(complete->activeSelf());  // WaitTime 0: the next frame
        }
    }
}

// The completion screen waits WaitTime seconds of game time after the press;
// the page is recorded at the press itself.
TEST_F(PortalTest, Chapter2Page1MachineWaitsItsTimeBeforeTheCompletion) {
    struct Case {
        float wait;
        int frames;  // frames of 1/60 s until the screen shows
    };
    // The counts follow from the frame length: 0.5 s is 30 frames and 2 s is 120. A wait of 0
    // still takes one frame.
    for (Case c : {Case{0, 1}, Case{0.5f, 30}, Case{2, 120}}) {
        SCOPED_TRACE(c.wait);
        GameObject& o = w.Object("machine");
        Probe(o, "triggers");
        auto& m = w.Add<Chapter2Page1Portal>(o);
        m.lamp1 = Ref<Animator>(&Probe(w.Object("lamp1"), "triggers"));
        m.lamp2 = Ref<Animator>(&Probe(w.Object("lamp2"), "triggers"));
        m.button = Ref<Sprite>(&SpriteObject("button"));
        m.chapter = "2";
        // The key is built from the two fields: chapter "2" and page "0" give chapter2page0.
        m.page = "0";
        m.WaitTime = c.wait;
        Ref<GameObject> complete(&w.Object("complete"));
        complete->SetActive(false);
        m.complete = complete;
        w.Frame();
        m.PressInteractButton();
        EXPECT_EQ(w.store().GetString("chapter2page0"), "true");
        int frames = 0;
        // The limit of 200 lies above the longest expected wait of 120, so a screen that fails to
        // appear ends as a wrong count and not as an endless loop.
        while (!complete->activeSelf() && frames < 200) {
            w.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // All passes use the same key. Without clearing it, the "true" of one pass would satisfy
        // the check of the next even if nothing was recorded.
        w.store().DeleteAll();
        w.world().Destroy(o);
        w.Frame();
    }
}

// The two machines without trigger handling of their own: the signs turn on
// (chapter 2, page 4) or the moving parts start (chapter 3's bridge), and
// the machine's own animation runs.
TEST_F(PortalTest, SignMachineAndBridgeMachine) {
    GameObject& signs = w.Object("signs machine");
    Animator& signsOwn = Probe(signs, "triggers");
    auto& lights = w.Add<Chapter2Page4Portal>(signs);
    Sprite& s0 = SpriteObject("sign0");
    Sprite& s1 = SpriteObject("sign1");
    // The signs start red, so the green seen later can only come from the press.
    s0.color = s1.color = kPureRed;
    lights.signs = {Ref<Sprite>(&s0), Ref<Sprite>(&s1)};
    GameObject& bridge = w.Object("bridge machine");
    Animator& bridgeOwn = Probe(bridge, "triggers");
    auto& raise = w.Add<Chapter3Portal1>(bridge);
    GameObject& deck = w.Object("deck");
    GameObject& rail = w.Object("rail");
    raise.othersAnim = {Ref<Animator>(&Probe(deck, "triggers")),
                        Ref<Animator>(&Probe(rail, "triggers"))};
    w.Frame();
    // A frame without a press must not start the machine.
    EXPECT_FALSE(TakeTrigger(signsOwn, "interact"));
    lights.PressedButtonInteract();
    EXPECT_EQ(s0.color, kPureGreen);
    EXPECT_EQ(s1.color, kPureGreen);
    EXPECT_TRUE(TakeTrigger(signsOwn, "interact"));
    // Both machines use the trigger name "interact", so this makes sure that pressing one leaves
    // the other alone.
    EXPECT_FALSE(TakeTrigger(bridgeOwn, "interact"));
    raise.PressedButtonInteract();
    EXPECT_TRUE(TakeTrigger(*raise.othersAnim[0], "move"));
    EXPECT_TRUE(TakeTrigger(*raise.othersAnim[1], "move"));
    EXPECT_TRUE(TakeTrigger(bridgeOwn, "interact"));
    EXPECT_FALSE(TakeTrigger(signsOwn, "move"));
}

// Runs the two-item revealer through several ways an item can go away, then the revealer that
// watches a single object.
TEST_F(PortalTest, RevealersShowThePortalOnceTheWatchedAreGone) {
    using Act = std::function<void(TestWorld&, GameObject&)>;
    const Act off = [](TestWorld&, GameObject& o) { o.SetActive(false); };
    const Act destroy = [](TestWorld& tw, GameObject& o) { tw.world().Destroy(o); };
    // The item's own flag stays on here and only its parent is off, so the revealer has to count
    // an item as gone when it is inactive through its parent.
    const Act parentOff = [](TestWorld&, GameObject& o) { o.parent()->SetActive(false); };
    struct Case {
        const char* name;
        int first;
        Act goFirst, goSecond;
    };
    // first picks the item that goes first and 1 - first the one that follows. In "destroyed",
    // item 1 is destroyed and then item 0 is switched off, so an emptied reference has to count as
    // gone too.
    for (const Case& c :
         {Case{"0 then 1", 0, off, off}, Case{"1 then 0", 1, off, off},
          Case{"destroyed", 1, destroy, off}, Case{"parent off", 0, off, parentOff}}) {
        SCOPED_TRACE(c.name);
        GameObject& holder = w.Object("holder");
        std::vector<Ref<GameObject>> items = {Ref<GameObject>(&w.Object("item0", &holder)),
                                              Ref<GameObject>(&w.Object("item1", &holder))};
        Ref<GameObject> portal(&w.Object("portal"));
        portal->SetActive(false);
        auto& reveal = w.Add<ActivatePortal>(w.Object("reveal"));
        reveal.portal = portal;
        reveal.items = items;
        w.Frame();
        c.goFirst(w, *items[c.first]);
        w.Frame(2);
        // One item gone is not enough while the other is still there.
        EXPECT_FALSE(portal->activeSelf());
        c.goSecond(w, *items[1 - c.first]);
        w.Frame(2);
        EXPECT_TRUE(portal->activeSelf());
        // Brings back whatever still exists. A destroyed item's reference tests false and is
        // skipped.
        holder.SetActive(true);
        for (auto& item : items)
            if (item) item->SetActive(true);
        w.Frame();
        EXPECT_TRUE(portal->activeSelf());  // never hidden again
        // Retires this revealer, since the next case builds its own in the same world.
        reveal.gameObject().SetActive(false);
    }

    Ref<GameObject> heart(&w.Object("heart"));
    Ref<GameObject> portal(&w.Object("portal"));
    portal->SetActive(false);
    auto& byHeart = w.Add<HandleActivePortal>(w.Object("byHeart"));
    byHeart.portal = portal;
    byHeart.health = heart;
    w.Frame(2);
    EXPECT_FALSE(portal->activeSelf());
    w.world().Destroy(*heart);  // a picked-up item may remove itself
    w.Frame(2);
    EXPECT_TRUE(portal->activeSelf());
}

// The signs a firefly turns green count as on for whatever watches them.
TEST_F(PortalTest, InteractionSignsCountAsOn) {
    GameObject& o = w.Object("machine");
    Animator& own = Probe(o, "triggers");
    auto& m = w.Add<Chapter2Page2Portal>(o);
    Sprite& s0 = SpriteObject("sign0");
    Sprite& s1 = SpriteObject("sign1");
    m.signs = {Ref<Sprite>(&s0), Ref<Sprite>(&s1)};
    Ref<GameObject> spikes(&w.Object("spikes"));
    m.spikes = spikes;
    Sprite& gate = SpriteObject("gate");
    // The gate watches the same two sprites the machine writes, so it turns green only if the
    // machine writes exactly the pure green it compares with.
    w.Add<Tanda1>(gate.gameObject()).tanda = m.signs;
    w.Frame();
    ASSERT_EQ(gate.color, kPureRed);
    m.ButtonInteractPressed();
    // The spikes go at the press itself, while the gate needs a frame to notice the new colours.
    EXPECT_FALSE(spikes->activeSelf());
    EXPECT_TRUE(TakeTrigger(own, "interact"));
    w.Frame();
    EXPECT_EQ(gate.color, kPureGreen);
}

// A page that ends when the spider is beaten, with a hero, one canvas and a hidden completion
// screen. The members below are initialised before the constructor's body runs, so the body can
// already wire hud and complete into the page.
class SpiderPageTest : public LevelTest {
protected:
    SpiderPageTest() {
        page.chapter = "2";
        page.page = "6";
        page.allCanvas = {hud};
        complete->SetActive(false);
        page.complete = complete;
    }
    // A real spider, asleep in the weird phase's range: no animator, no
    // attacks to spawn.
    Spider& MakeSpider(int health) {
        Spider& spider = w.Add<Spider>(w.Object("spider"));
        spider.health = health;
        return spider;
    }

    Player& hero = Hero();
    Chapter2Page6Portal& page = w.Add<Chapter2Page6Portal>(w.Object("page"));
    Ref<GameObject> hud{&w.Object("hud")};
    Ref<GameObject> complete{&w.Object("complete")};
};

TEST_F(SpiderPageTest, CompletesOneSecondAfterTheSpiderDies) {
    Spider& spider = MakeSpider(1);
    w.Seconds(2);
    EXPECT_TRUE(hud->activeSelf());

    // The health skips 0 on purpose: the page must take anything at or below 0 as beaten, not only
    // an exact 0.
    spider.health = -1;  // from 1 to -1 in one hit; the spider removes itself
    w.Seconds(0.9f);
    // The spider is gone from the world before the second is over, yet Spider::Instance still
    // gives its last health. The page depends on that to know how the fight ended.
    EXPECT_TRUE(spider.IsDestroyed());
    EXPECT_EQ(Spider::Instance->health, -1);
    EXPECT_FALSE(complete->activeSelf());
    // Unlike the lamp machine, which records at the press, this page must have nothing stored
    // until its screen shows.
    EXPECT_EQ(w.store().GetString("chapter2page6"), "");
    // 0.9 s and 0.2 s make 1.1 s, just past the one-second wait.
    w.Seconds(0.2f);
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(hero.speed, 0);
    EXPECT_EQ(hero.jumpSpeed, 0);
    EXPECT_EQ(w.store().GetString("chapter2page6"), "true");
}

// A page without a spider must not take the missing boss for a beaten one, so no wait may even
// start.
TEST_F(SpiderPageTest, WithoutASpiderNothingHappens) {
    w.Seconds(2);
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(page.runningSequences(), 0u);
}

// While paused the waits stand still; paused frames do not pile up waits.
TEST_F(SpiderPageTest, PausedFramesDoNotPileUpWaits) {
    // Health 0 counts as beaten from the first frame, so the waiting begins at once.
    MakeSpider(0);
    w.Seconds(0.5f);
    size_t waiting = page.runningSequences();
    Time::scale = 0;
    w.Seconds(30);
    // Thirty seconds at 60 frames a second are 1800 paused frames. If each started a wait of its
    // own, the count would rise by that many; one more is the most allowed.
    EXPECT_LE(page.runningSequences(), waiting + 1);
    EXPECT_FALSE(complete->activeSelf());
    Time::scale = 1;
    // The 0.5 s before the pause and these 0.6 s pass the one-second mark together; the paused
    // half minute adds nothing.
    w.Seconds(0.6f);
    EXPECT_TRUE(complete->activeSelf());
}

}  // namespace
}  // namespace glowwood
