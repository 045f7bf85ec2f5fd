#include <gtest/gtest.h>

#include "game/achievements/GPGSIds.h"
#include "game/audio/BGMGameplay.h"
#include "game/enemies/BossWorld.h"
#include "game/enemies/HandleSpiderWakeUp.h"
#include "game/player/PlayerAttack.h"
#include "platform/core/Random.h"

namespace glowwood {
namespace {

class SpiderTest : public BossWorld {
protected:
    Spider& MakeSpider(int health, const char* controller = "SpiderProbe") {
        GameObject& o = w.Object("spider");
        o.tag = "Spider";
        o.transform().SetPosition({3, 2, 0});
        anim = &AnimatorOn(o, controller);
        Spider& s = w.Add<Spider>(o);
        s.health = health;
        s.fxBozDeath = {{"Death0"}, {"Death1"}};
        s.timerAttackSlow = s.startTimerAttackSlow = 5;
        s.timerAttackWeird = s.startTimerAttackWeird = 5;
        s.fallingTime = s.fallingTimeWeird = 0;
        s.falls = {{"Rock1"}};
        s.falls2 = {{"Rock2"}};
        s.positionfalls = s.positionfalls2 = {Point("drop", {3, 8, 0})};
        GameObject& item = w.Object("item");
        item.SetActive(false);
        s.itemHealth = Ref<GameObject>(item);
        s.portal = Point("portal", {9, 0, 0});
        s.portal->SetActive(false);
        return s;
    }

    Animator* anim = nullptr;
};

// Which stage one physics step runs, by health alone.
TEST_F(SpiderTest, PhaseBoundaries) {
    struct Row {
        int health;
        bool slowCounted, weird, dead;
    };
    for (Row row : {Row{71, true, false, false}, Row{70, false, true, false},
                    Row{1, false, true, false}, Row{0, false, false, true}}) {
        SCOPED_TRACE(row.health);
        health->health = 2;
        Spider& s = MakeSpider(100);
        w.Frame();  // created and started, in "Idle"
        s.health = row.health;
        s.timerAttackSlow = s.timerAttackWeird = 5;
        anim->ResetTrigger("attackstart");
        ForgetAll();
        Step();
        EXPECT_EQ(s.timerAttackSlow, row.slowCounted ? 4 : 5);
        EXPECT_EQ(s.timerAttackWeird, row.weird ? 4 : 5);
        EXPECT_EQ(s.itemHealth->activeSelf(), row.weird);
        EXPECT_EQ(Take(*anim, "attackstart"), row.weird);
        EXPECT_EQ(Spawned("Death0") > 0, row.dead);
        EXPECT_EQ(health->health, row.dead ? 5 : 2);  // hearts refilled to 5
        w.world().Destroy(s.gameObject());
        w.world().Destroy(*s.itemHealth);
        w.Frame();
    }
}

TEST_F(SpiderTest, SlowCountdownCountsOnlyIdleStepsAndNegativeFirstValuesFireAtOnce) {
    Spider& s = MakeSpider(100);
    w.Frame();
    s.timerAttackSlow = -1;
    anim->Play("Attack");
    Steps(3);
    EXPECT_EQ(s.timerAttackSlow, -1);  // not in "Idle": stands still
    EXPECT_FALSE(Take(*anim, "attackslow"));
    anim->Play("Idle");
    Step();
    EXPECT_TRUE(Take(*anim, "attackslow"));
    EXPECT_EQ(s.timerAttackSlow, 5);

    // The weird phase's countdown ignores the animation state.
    s.health = 50;
    s.timerAttackWeird = -1;
    anim->Play("Attack");
    ForgetAll();
    Step();
    EXPECT_EQ(s.timerAttackWeird, 5);
    bool attacked =
        Take(*anim, "attackright") || Take(*anim, "attackleft") || Take(*anim, "attack2");
    EXPECT_TRUE(attacked);
}

// A falling wait that ends after the boss's death spawns nothing.
// The slow cycle is restart + 2 counted steps (0, then -1, then the trigger);
// the weird one the same, from its own restart value. The step numbers on
// which each phase's attack fires, from a countdown starting at `start`.
TEST_F(SpiderTest, CountdownCyclesAreTheirRestartPlusTwoSteps) {
    struct Case {
        int health;
        int start;
        std::vector<int> fires;  // the steps (from 1) on which the attack fires
    };
    for (const Case& c : {Case{100, 0, {2, 4, 6}}, Case{100, 1, {3, 6}}, Case{100, 3, {5, 10}},
                          Case{50, 0, {2, 4, 6}}, Case{50, 1, {3, 6}}, Case{50, 3, {5, 10}}}) {
        SCOPED_TRACE(std::to_string(c.health) + " from " + std::to_string(c.start));
        Spider& s = MakeSpider(100);
        w.Frame();
        s.health = c.health;
        s.timerAttackSlow = s.startTimerAttackSlow = c.start;
        s.timerAttackWeird = s.startTimerAttackWeird = c.start;
        Random::Seed(3);
        std::vector<int> fires;
        for (int step = 1; step <= c.fires.back(); ++step) {
            int slow = s.timerAttackSlow, weird = s.timerAttackWeird;
            Step();
            bool fired = c.health > 70 ? slow < 0 && s.timerAttackSlow == c.start
                                       : weird < 0 && s.timerAttackWeird == c.start;
            if (fired) fires.push_back(step);
            anim->Play("Idle");  // the slow countdown counts only "Idle" steps
        }
        EXPECT_EQ(fires, c.fires);
        w.world().Destroy(s.gameObject());
        w.world().Destroy(*s.itemHealth);
        w.Frame();
    }
}

// A sweep from the right moves the right leg and plays the boss's right-hand
// attack; from the left, the left ones; the third choice is the falling set.
TEST_F(SpiderTest, EachSweepMovesItsOwnSide) {
    Spider& s = MakeSpider(50);
    GameObject& right = w.Object("right leg");
    GameObject& left = w.Object("left leg");
    Animator& atkRight = AnimatorOn(right, "MoveProbe");
    Animator& atkLeft = AnimatorOn(left, "MoveProbe");
    s.atkRight = Ref<Animator>(&atkRight);
    s.atkLeft = Ref<Animator>(&atkLeft);
    w.Frame();
    s.timerAttackWeird = -1;
    s.startTimerAttackWeird = -1;  // an attack on every weird step
    int seen[3] = {0, 0, 0};       // right, left, falling
    for (int i = 0; i < 30; ++i) {
        ForgetAll();
        Step();
        bool r = Take(*anim, "attackright"), l = Take(*anim, "attackleft");
        bool fall = Take(*anim, "attack2");
        EXPECT_EQ(Take(atkRight, "move"), r);
        EXPECT_EQ(Take(atkLeft, "move"), l);
        EXPECT_EQ(int(r) + int(l) + int(fall), 1);
        seen[0] += r;
        seen[1] += l;
        seen[2] += fall;
    }
    for (int k : {0, 1, 2}) EXPECT_GT(seen[k], 0) << k;
}

TEST_F(SpiderTest, FallsAfterDeathSpawnNothing) {
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies);
        Spider& s = MakeSpider(100);
        w.Frame();
        s.timerAttackSlow = 1;
        Step();  // reaches 0: the falling wait (0 s) starts
        ASSERT_EQ(s.timerAttackSlow, 0);
        if (dies) s.health = 0;
        ForgetAll();
        w.Frame(3);
        EXPECT_EQ(Spawned("Rock1") + Spawned("Rock2"), dies ? 0 : 1);
        w.world().Destroy(s.gameObject());
        w.Frame();
    }
}

// No latch: every step until the removal repeats the death; the removal
// comes one frame later, the health stays readable, the achievement goes
// through the scene's PlayGames when there is one.
TEST_F(SpiderTest, DeathRemovalAndAchievement) {
    for (bool withGames : {true, false}) {
        SCOPED_TRACE(withGames);
        if (withGames) AddPlayGames();
        Spider& s = MakeSpider(1);
        w.Frame();
        health->health = 1;
        s.health = -1;
        ForgetAll();
        w.ClearLog();
        Step();
        EXPECT_FALSE(s.IsDestroyed());
        EXPECT_EQ(health->health, 5);
        // No latch: the step after the death spawns the first effect again;
        // the removal waits 0 s, so it comes at the end of that next frame.
        EXPECT_EQ(FramesUntilGone(s), 1);
        EXPECT_EQ(Spawned("Death0"), 2);
        EXPECT_EQ(Spawned("Death1"), 1);
        EXPECT_TRUE(s.portal->activeSelf());
        EXPECT_TRUE(PlayedClip("enemygone"));
        EXPECT_TRUE(PlayedClip("blood"));
        EXPECT_TRUE(w.Logged("Unlocked Achievement Skilled"));
        EXPECT_EQ(Reported(GPGSIds::achievement_skilled), withGames);
        EXPECT_FALSE(Spider::Instance);
        EXPECT_EQ(Spider::Instance->health, -1);
        if (withGames) {
            w.world().Destroy(PlayGames::Instance->gameObject());
            games->reports.clear();
        }
        w.world().Destroy(*s.itemHealth);
        w.Frame();
    }
}

// The sword's boss rows: each contact in the same frame is one more hit.
TEST_F(SpiderTest, SwordContactsOnTheBosses) {
    GameObject& area = w.Object("Sword", hero);
    area.tag = "Sword";
    auto& attack = w.Add<PlayerAttack>(area);
    for (int i = 0; i < 5; ++i) attack.attackFX.push_back({"FX" + std::to_string(i)});
    struct Row {
        const char* tag;
        float recoil;
        bool blinksAndCounts;
    };
    for (Row row :
         {Row{"Spider", 1000, true}, Row{"kupu", 1000, true}, Row{"LastBoz", 2000, false}}) {
        SCOPED_TRACE(row.tag);
        hero->transform().SetPosition({0, 0.5f, 0});
        body->SetVelocity({0, 0});
        GameObject& boss = Target(row.tag, {2, 4, 0});
        Sprite& look = w.Add<Sprite>(boss);
        int* hp;
        if (std::string(row.tag) == "kupu") {
            auto& b = w.Add<Butterfly>(boss);
            b.health = 10;
            b.x = 100;
            hp = &b.health;
        } else if (std::string(row.tag) == "Spider") {
            auto& b = w.Add<Spider>(boss);
            b.health = 100;
            hp = &b.health;
        } else {
            auto& b = w.Add<LastBoz>(boss);
            b.health = 100;
            hp = &b.health;
        }
        w.Frame();
        ForgetAll();
        int before = *hp;
        auto& collider = *boss.GetComponent<BoxCollider>();
        for (int i = 0; i < 3; ++i) attack.OnTriggerEnter(collider);
        EXPECT_EQ(*hp, row.blinksAndCounts ? before - 3 : before);
        EXPECT_EQ(look.color, (row.blinksAndCounts ? Color{0, 0, 0, 0} : Color{}));
        EXPECT_EQ(Spawned("FX4"), 3);
        for (const auto& s : spawns.spawned) EXPECT_EQ(s.at, boss.transform().position());
        EXPECT_EQ(Plays().size(), 3u);
        Step();
        EXPECT_NEAR(body->velocity().x, -3 * row.recoil / 2 * 0.02f, 1e-2f);
        attack.OnTriggerLeave(collider);
        EXPECT_EQ(look.color, (row.blinksAndCounts ? Color{255, 255, 255, 255} : Color{}));
        w.world().Destroy(boss);
        w.Frame();
    }
}

// Every entry of the character fades the level music and restarts the
// wake-up (2 s) and boss-music (4 s) waits.
TEST_F(SpiderTest, WakeUpZoneReEntered) {
    MakeSpider(100, "SpiderAsleep");
    GameObject& level = w.Object("level music");
    Animator& levelFade = AnimatorOn(level, "FadeProbe");
    w.Add<BGMGameplay>(level);
    GameObject& music = w.Object("boss music");
    music.SetActive(false);
    auto& zone = w.Add<HandleSpiderWakeUp>(w.Object("zone"));
    zone.bossMusic = Ref<GameObject>(music);
    w.Frame();

    Collider& box = w.Add<BoxCollider>(w.Object("box"));
    zone.OnTriggerEnter(box);
    EXPECT_FALSE(Take(levelFade, "fade"));  // not the character
    zone.OnTriggerEnter(*heroBox);
    EXPECT_TRUE(Take(levelFade, "fade"));
    w.Seconds(1);
    zone.OnTriggerEnter(*heroBox);  // again, one second later
    EXPECT_TRUE(Take(levelFade, "fade"));
    w.Seconds(0.9f);
    EXPECT_FALSE(Take(*anim, "wakeup"));
    w.Seconds(0.2f);
    EXPECT_TRUE(Take(*anim, "wakeup"));  // 2 s after the first entry
    w.Seconds(1);
    EXPECT_TRUE(Take(*anim, "wakeup"));  // and after the second
    EXPECT_FALSE(music.activeSelf());
    w.Seconds(1.1f);
    EXPECT_TRUE(music.activeSelf());
}

}  // namespace
}  // namespace glowwood
