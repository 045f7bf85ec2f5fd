/*
 * Runs hazards that work by timers and watched state: ceiling spikes that follow button colours,
 * ground that breaks once an item is gone, a spawner, and a remover that acts on a tag. The tests
 * change colours, active flags and timers directly and let frames pass; only the remover has its
 * trigger called by hand. Both fixtures run the base SetUp first, then build their own objects and
 * run a frame before the test begins.
 */
#include <gtest/gtest.h>

#include "game/combat/CombatWorld.h"
#include "game/combat/Destroyer.h"
#include "game/combat/GroundDestroy.h"
#include "game/combat/RespawningSpikes.h"
#include "game/combat/SpikesTop.h"
#include "game/level/PuzzleColors.h"

namespace glowwood {
namespace {

// Three red buttons, of which the first two can drop the spikes, while all three are put back when
// the spikes rise.
class SpikesTopTest : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        GameObject& o = w.Object("ceiling");
        spikesAnim = &w.Add<Animator>(o);
        spikesAnim->controller = "TestSwitches";
        spikes = &w.Add<SpikesTop>(o);
        spikes->buttonUP = -4;
        for (int i = 0; i < 3; ++i) {
            GameObject& b = w.Object("button" + std::to_string(i));
            // Each button starts 0.3 below buttonUP with its own x and a z of 0.5, so the test can
            // see that a reset raises y to -4 and keeps the other two.
            b.transform().SetPosition({i * 3.0f, -4.3f, 0.5f});
            Sprite& s = w.Add<Sprite>(b);
            s.color = kPureRed;
            button[i] = &s;
            spikes->allButtons.emplace_back(s);
        }
        spikes->buttons = {Ref<Sprite>(button[0]), Ref<Sprite>(button[1])};
        w.Frame();
    }
    bool Down() { return spikesAnim->GetBool("move"); }

    Animator* spikesAnim = nullptr;
    SpikesTop* spikes = nullptr;
    Sprite* button[3] = {};
};

TEST_F(SpikesTopTest, DropOnAGreenButtonAndRiseResettingEveryButton) {
    button[1]->color = kPureGreen;
    button[2]->color = kPureGreen;  // resets, but does not drop them
    w.Frame();
    EXPECT_TRUE(spikes->top);
    EXPECT_TRUE(Down());
    button[1]->color = kPureRed;  // released at once: they stay down for 0.75 s
    // 0.7 s and then 0.1 s more, to read the state on both sides of the 0.75 s.
    w.Seconds(0.7f);
    EXPECT_TRUE(Down());
    w.Seconds(0.1f);
    EXPECT_FALSE(Down());
    EXPECT_FALSE(spikes->top);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(button[i]->color, kPureRed);
        EXPECT_EQ(button[i]->transform().position(), glm::vec3(i * 3.0f, -4, 0.5f));
    }
}

TEST_F(SpikesTopTest, AHeldButtonDropsThemAgainAndEveryPendingResetEndsAFrameLater) {
    int frames = static_cast<int>(1.5f / TestWorld::kFrame);
    // Counts the frames in 0.74 s, just short of the reset. The frames right at the change are
    // left unchecked, as rounding may move it by one.
    int before = static_cast<int>(0.74f / TestWorld::kFrame);
    for (int f = 0; f < frames; ++f) {
        // Painted again before each frame because a reset turns it red; finding it red after the
        // frame means that a reset ran within that very frame.
        button[0]->color = kPureGreen;  // the pressure button turns green while held
        w.Frame();
        if (f < before) {
            EXPECT_TRUE(Down()) << "frame " << f;
            EXPECT_EQ(button[0]->color, kPureGreen) << "frame " << f;
        } else if (f > before + 1) {
            // Dropped again by the frame tick, reset again by a sequence begun
            // 0.75 s ago.
            EXPECT_EQ(button[0]->color, kPureRed) << "frame " << f;
            EXPECT_GT(spikes->runningSequences(), 0u);
        }
    }
}

TEST_F(SpikesTopTest, WithoutButtonsTheyNeverDrop) {
    spikes->buttons.clear();
    for (Sprite* b : button) b->color = kPureGreen;
    w.Seconds(1);
    EXPECT_FALSE(Down());
    // Still green although it is in allButtons: the reset belongs to the drop, and without a drop
    // there is none.
    EXPECT_EQ(button[0]->color, kPureGreen);
}

// The item's disappearance is what sets the event off, so the tests start it by hiding the item.
// The canvas starts hidden so that its showing can be timed.
class GroundDestroyTest : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        ground = &w.Object("ground");
        item = &w.Object("sword item");
        canvas = &w.Object("canvas");
        canvas->SetActive(false);
        GameObject& at = w.Object("debris point");
        at.transform().SetPosition({4, -1, 0});
        GameObject& o = w.Object("event");
        g = &w.Add<GroundDestroy>(o);
        g->ground = Ref<GameObject>(*ground);
        g->swordItem = Ref<GameObject>(*item);
        g->fx = {"Debris"};
        g->fxPosition = Ref<GameObject>(at);
        g->waitTime = 2;
        g->canvasWaitTime = 1;
        g->allCanvas = {Ref<GameObject>(*canvas)};
        w.Frame();
        ForgetAll();
    }
    GameObject* ground = nullptr;
    GameObject* item = nullptr;
    GameObject* canvas = nullptr;
    GroundDestroy* g = nullptr;
};

TEST_F(GroundDestroyTest, NothingHappensWhileTheSwordItemIsThere) {
    w.Seconds(3);
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_FALSE(LongShake());
}

TEST_F(GroundDestroyTest, ShakesAndShedsDebrisEveryFrameUntilTheGroundBreaks) {
    item->SetActive(false);
    int frames = 0;
    int canvasFrame = 0;
    // The limit of 1000 frames ends the loop if the ground never breaks.
    while (ground->activeSelf() && frames < 1000) {
        // Clearing inside the loop makes the checks count per frame: each one must shake and shed
        // exactly one piece of debris.
        ForgetAll();
        w.Frame();
        ++frames;
        ASSERT_TRUE(LongShake()) << "frame " << frames;
        ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Debris"}) << "frame " << frames;
        EXPECT_EQ(spawns.spawned[0].at, glm::vec3(4, -1, 0));
        if (!canvasFrame && canvas->activeSelf()) canvasFrame = frames;
    }
    EXPECT_NEAR(frames * TestWorld::kFrame, 2, 2 * TestWorld::kFrame);
    // Both waits run from the moment the item is gone: the canvas shows at 1 s, while the ground
    // still stands, and not 1 s after it breaks.
    EXPECT_NEAR(canvasFrame * TestWorld::kFrame, 1, 2 * TestWorld::kFrame);
    EXPECT_FALSE(g->dest);
    ForgetAll();
    // One more second shows that the event is over and does not start again, though the item is
    // still gone.
    w.Seconds(1);
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_FALSE(LongShake());
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(CombatWorld, RespawningSpikesDropAtTheirIntervalAndEveryFrameAtZero) {
    GameObject& o = w.Object("spawner");
    o.transform().SetPosition({2, 5, 0});
    RespawningSpikes& r = w.Add<RespawningSpikes>(o);
    r.spikes = {"FallingSpike"};
    r.timerFixed = 0;
    w.Frame();
    ForgetAll();
    w.Frame(10);
    // An interval of 0 means one spike for each frame, so 10 frames give 10.
    ASSERT_EQ(spawns.spawned.size(), 10u);
    EXPECT_EQ(spawns.spawned[9].at, glm::vec3(2, 5, 0));

    r.timerFixed = 0.5f;
    // The countdown already under way is set together with the interval, so the first wait is a
    // full 0.5 s.
    r.countDown = 0.5f;
    ForgetAll();
    w.Seconds(0.45f);
    EXPECT_TRUE(spawns.spawned.empty());
    w.Seconds(0.1f);
    // 0.55 s have passed, enough for the first spike but not for a second, due at about 1 s.
    EXPECT_EQ(spawns.spawned.size(), 1u);
}

TEST_F(CombatWorld, DestroyerRemovesOnlyItsTag) {
    struct Case {
        const char* others;
        const char* tag;
        bool removed;
    };
    // The touching object goes only when its tag equals others, so a mismatch on either side
    // leaves it alone.
    const Case cases[] = {
        {"Fall", "Fall", true}, {"Fall", "Box", false}, {"Nothing", "Fall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.others) + " / " + c.tag);
        GameObject& area = w.Object("remover");
        // The area is given no collider here, so the direct call below is what sets it off.
        w.Add<Destroyer>(area).others = c.others;
        GameObject& thing = Target(c.tag, {0, 4, 0});
        Ref<GameObject> alive(thing);
        w.Frame();
        area.GetComponent<Destroyer>()->OnTriggerEnter(*thing.GetComponent<BoxCollider>());
        w.Frame();
        EXPECT_EQ(!alive, c.removed);
    }
}

}  // namespace
}  // namespace glowwood
