#include <gtest/gtest.h>

#include "game/achievements/GPGSIds.h"
#include "game/audio/BGMGameplay.h"
#include "game/enemies/BossWorld.h"
#include "game/enemies/HandleSpiderWakeUp.h"
#include "game/player/PlayerAttack.h"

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
        while (!s.IsDestroyed()) w.Frame();
        EXPECT_GE(Spawned("Death0"), 1);
        EXPECT_GE(Spawned("Death1"), 1);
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
