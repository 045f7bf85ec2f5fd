#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/achievements/GPGSIds.h"
#include "game/audio/BGMBut.h"
#include "game/audio/BGMLast.h"
#include "game/audio/BGMSpider.h"
#include "game/enemies/BossWorld.h"
#include "game/level/Chapter4Complete.h"
#include "game/progress/Keys.h"
#include "platform/audio/AudioSource.h"

namespace glowwood {
namespace {

class ButterflyTest : public BossWorld {
protected:
    Butterfly& MakeButterfly(float cycle, float delay) {
        GameObject& o = w.Object("butterfly");
        o.tag = "kupu";
        o.transform().SetPosition({0, 5, 0});
        anim = &AnimatorOn(o, "ButterflyProbe");
        Butterfly& b = w.Add<Butterfly>(o);
        b.health = 10;
        b.fxBozDeath = {{"Death0"}, {"Death1"}};
        b.timerMove = b.timerMoveFixed = cycle;
        b.x = delay;
        b.goToPositionSpeed = 1000;
        b.attackTransform = Point("attack", {10, 5, 0});
        b.idleTransform = Point("idle", {-3, 5, 0});
        Ref<GameObject> drop = Point("drop", {1, 9, 0});
        b.bombs1 = {{"B1"}};
        b.bombs2 = {{"B2"}};
        b.bom1 = {{"B3"}};
        b.bom2 = {{"B4"}};
        b.bombPositions1 = b.bombPositions2 = b.bompos1 = b.bompos2 = {drop};
        return b;
    }
    int TriggersSet() {
        return anim->IsTriggerSet("attack1") + anim->IsTriggerSet("attack2") +
               anim->IsTriggerSet("attack3");
    }

    Animator* anim = nullptr;
};

// A cycle of 10 s or less never reaches the attack branch: it only goes back
// to the idle position in its last 2 seconds.
TEST_F(ButterflyTest, ShortCycleOnlyShuttlesToIdle) {
    Butterfly& b = MakeButterfly(6, 0);
    for (int i = 0; i < 400; ++i) {  // 8 s of steps
        Step();
        ASSERT_EQ(TriggersSet(), 0);
        ASSERT_NE(b.transform().position().x, 10);
    }
    EXPECT_EQ(b.transform().position(), glm::vec3(-3, 5, 0));
}

TEST_F(ButterflyTest, StartDelay) {
    for (float delay : {0.0f, -1.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        Butterfly& b = MakeButterfly(12, delay);
        w.Frame();
        b.timerMove = 12;
        b.x = delay;
        Step();
        EXPECT_EQ(b.timerMove < 12, delay <= 0);  // the cycle ran on the first step
        EXPECT_FLOAT_EQ(b.x, delay <= 0 ? 0 : delay - 0.02f);
        w.world().Destroy(b.gameObject());
        w.Frame();
    }
}

// One attack trigger per step, the others reset; the reload step is not
// counted down.
TEST_F(ButterflyTest, OneTriggerAtATimeAndTheReloadStep) {
    Butterfly& b = MakeButterfly(12, 0);
    w.Frame();
    b.timerMove = 12;
    for (int i = 0; i < 50; ++i) {
        Step();
        ASSERT_EQ(TriggersSet(), 1);
    }
    EXPECT_EQ(b.transform().position(), glm::vec3(10, 5, 0));
    b.timerMove = 0;
    Step();
    EXPECT_EQ(b.timerMove, 12);
    Step();
    EXPECT_FLOAT_EQ(b.timerMove, 12 - 0.02f);
}

TEST_F(ButterflyTest, BombSetsAndDeath) {
    AddPlayGames();
    Butterfly& b = MakeButterfly(12, 100);
    w.Frame();
    ForgetAll();
    b.Bomb1();
    b.Bomb2();
    b.BombFall();
    b.BombUp();
    for (const char* set : {"B1", "B2", "B3", "B4"}) EXPECT_EQ(Spawned(set), 1) << set;
    EXPECT_EQ(spawns.spawned[0].at, glm::vec3(1, 9, 0));

    b.health = -1;  // two contacts in one step
    ForgetAll();
    b.Bomb1();
    b.BombUp();
    EXPECT_EQ(spawns.spawned.size(), 0u);  // pending animation events drop nothing
    // No latch: the step of the death and the next one each spawn the first
    // effect; the removal waits 0 s, so it comes at the end of the next frame.
    EXPECT_EQ(FramesUntilGone(b), 2);
    EXPECT_EQ(Spawned("Death0"), 2);
    EXPECT_EQ(Spawned("Death1"), 1);
    EXPECT_TRUE(w.Logged("Unlocked Achievement Proficient"));
    EXPECT_TRUE(Reported(GPGSIds::achievement_proficient));
    EXPECT_EQ(Butterfly::Instance->health, -1);
}

// The page ends one second after the defeat; a pause holds the waits.
TEST_F(ButterflyTest, PageCompletesOneSecondAfterTheDefeat) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        Butterfly& b = MakeButterfly(12, 100);
        b.health = 1;
        GameObject& page = w.Object("page");
        Ref<GameObject> controls{&w.Object("controls")}, complete{&w.Object("complete")},
            hearts{&w.Object("hearts ui")}, swap{&w.Object("swap")};
        complete->SetActive(false);
        auto& c = w.Add<Chapter4Complete>(page);
        c.chapter = "4";
        c.page = paused ? "1" : "2";
        c.canvasController = controls;
        c.canvasComplete = complete;
        c.canvasHealthAndPause = hearts;
        c.canvasSwap = swap;
        w.Seconds(1);
        b.health = -1;
        w.Seconds(0.5f);
        if (paused) {
            Time::scale = 0;
            w.Seconds(3);
            EXPECT_FALSE(complete->activeSelf());
            Time::scale = 1;
        }
        w.Seconds(0.4f);
        EXPECT_FALSE(complete->activeSelf());
        w.Seconds(0.2f);
        EXPECT_TRUE(complete->activeSelf());
        EXPECT_FALSE(controls->activeSelf() || hearts->activeSelf() || swap->activeSelf());
        EXPECT_EQ(player_->speed, 0);
        EXPECT_EQ(player_->jumpSpeed, 0);
        EXPECT_EQ(w.store().GetString("chapter4page" + c.page), keys::kTrue);
        w.world().Destroy(page);
        w.Frame();
    }
}

// The boss fights' music: the fade on every frame once the boss or the
// character is out of health, paused with the game, the music switch kept.
TEST_F(ButterflyTest, BossMusic) {
    struct Row {
        const char* name;
        std::function<MusicController&(GameObject&)> add;
        std::function<void(int)> bossHealth;
    };
    Spider& spider = w.Add<Spider>(w.Object("spider"));
    Butterfly& butterfly = MakeButterfly(12, 100);
    LastBoz& last = w.Add<LastBoz>(w.Object("last"));
    spider.health = last.health = 10;
    w.Frame();  // the three singletons set
    for (Behaviour* boss : {static_cast<Behaviour*>(&spider), static_cast<Behaviour*>(&butterfly),
                            static_cast<Behaviour*>(&last)})
        boss->SetEnabled(false);  // only their health matters here
    const Row rows[] = {
        {"BGMSpider", [&](GameObject& o) -> MusicController& { return w.Add<BGMSpider>(o); },
         [&](int h) { spider.health = h; }},
        {"BGMBut", [&](GameObject& o) -> MusicController& { return w.Add<BGMBut>(o); },
         [&](int h) { butterfly.health = h; }},
        {"BGMLast", [&](GameObject& o) -> MusicController& { return w.Add<BGMLast>(o); },
         [&](int h) { last.health = h; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.store().SetString(std::string(keys::kBgmOn), std::string(keys::kTrue));
        GameObject& o = w.Object(row.name);
        for (int i = 0; i < 2; ++i) {
            auto& s = w.Add<AudioSource>(o);
            s.clip.name = "level";
            s.loop = s.playOnAwake = true;
        }
        Animator& fade = AnimatorOn(o, "FadeProbe");
        MusicController& music = row.add(o);
        row.bossHealth(10);
        health->health = 3;
        w.Frame(2);
        EXPECT_FALSE(Take(fade, "fade"));
        for (auto& s : music.sources) EXPECT_TRUE(s->isPlaying());

        Pause::pause = true;
        w.Frame();
        for (auto& s : music.sources) EXPECT_TRUE(s->isPaused());
        Pause::pause = false;
        w.Frame();
        for (auto& s : music.sources) EXPECT_TRUE(s->isPlaying());

        w.store().SetString(std::string(keys::kBgmOn), std::string(keys::kFalse));
        for (bool pause : {true, false}) {
            Pause::pause = pause;
            w.Frame();
            for (auto& s : music.sources) EXPECT_TRUE(s->isPaused());
        }

        for (int who : {0, 1}) {  // the boss down, then the character
            row.bossHealth(who == 0 ? 0 : 10);
            health->health = who == 1 ? 0 : 3;
            for (int frame = 0; frame < 3; ++frame) {
                w.Frame();
                EXPECT_TRUE(Take(fade, "fade")) << who << " frame " << frame;
            }
        }
        row.bossHealth(10);
        w.world().Destroy(o);
        w.Frame();
    }
}

}  // namespace
}  // namespace glowwood
