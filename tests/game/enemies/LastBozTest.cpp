#include <gtest/gtest.h>

#include "game/audio/GameplaySFX.h"
#include "game/enemies/Attack2Position.h"
#include "game/enemies/BossWorld.h"
#include "game/enemies/BozWeapon.h"
#include "game/enemies/Pemicu.h"
#include "game/enemies/Signal.h"

namespace glowwood {
namespace {

class LastBozTest : public BossWorld {
protected:
    // The boss right of the character, its attack zone, teleport points.
    LastBoz& MakeBoss(int hp) {
        zone = &w.Add<Signal>(w.Object("zone"));
        GameObject& o = w.Object("last boss");
        o.tag = "LastBoz";
        o.transform().SetPosition({5, 0.5f, 0});
        o.transform().SetLocalScale({0.5f, 0.5f, 1});
        anim = &AnimatorOn(o, "LastProbe");
        LastBoz& b = w.Add<LastBoz>(o);
        b.health = 100;  // set after the first frame, so that its steps are the test's
        b.player = Ref<GameObject>(hero);
        b.fx = {"Teleport"};
        b.fxBozDeath = {{"Death0"}, {"Death1"}};
        b.healthDrop = {"Heart"};
        b.healthDropPos = Point("drop", {0, 6, 0});
        b.pos1 = Point("pos1", {-4, 3, 0});
        b.pos2 = Point("pos2", {8, 3, 0});
        b.timerFixed1 = 0.1f;
        b.timerFixed2 = 1;
        b.timerFixedDirection1 = b.timerFixedDirection2 = 0.5f;
        b.timerFollow = 1;
        b.duri = {{"Thorn"}};
        b.duripos = {Point("thorn", {1, 0, 0})};
        w.Frame();
        b.health = hp;
        ForgetAll();
        return b;
    }

    // Physics steps until "attack1" goes true (at most `limit`).
    int StepsToSwing(int limit = 100) {
        for (int n = 1; n <= limit; ++n) {
            Step();
            if (anim->GetBool("attack1")) return n;
        }
        return -1;
    }

    Signal* zone = nullptr;
    Animator* anim = nullptr;
};

// 75 waits for the flag; 74 enters the second phase at once, flag or not.
TEST_F(LastBozTest, PhaseBoundaries) {
    struct Row {
        int health;
        bool flag;
        bool entered;  // teleported to pos2 with the health item
        bool follows;  // walked towards the character
    };
    for (Row row : {Row{75, false, false, false}, Row{75, true, false, true},
                    Row{74, false, true, false}, Row{74, true, true, false}}) {
        SCOPED_TRACE(std::to_string(row.health) + (row.flag ? " flag" : " no flag"));
        LastBoz& b = MakeBoss(row.health);
        PemicuTandaSeru::pertanda = row.flag;
        Step();
        glm::vec3 at = b.transform().position();
        EXPECT_EQ(!b.stun, row.entered);
        EXPECT_EQ(Spawned("Heart"), row.entered ? 1 : 0);
        EXPECT_EQ(PlayedClip("respawn2"), row.entered);
        if (row.entered) {
            EXPECT_EQ(at, b.pos2->transform().position());
        }
        EXPECT_EQ(at.x < 5, row.follows);
        if (row.entered) {
            Steps(3);
            EXPECT_EQ(Spawned("Heart"), 1);  // once
        }
        w.world().Destroy(b.gameObject());
        w.world().Destroy(zone->gameObject());
        w.Frame();
    }
}

// The phase entry and the first teleport countdown share the step.
TEST_F(LastBozTest, FirstTeleportInTheEntryStepWhenTheCountdownIsSpent) {
    for (float fixed2 : {1.0f, 0.0f, -1.0f}) {
        SCOPED_TRACE(fixed2);
        LastBoz& b = MakeBoss(100);
        b.timer2 = b.timerFixed2 = fixed2;
        b.health = 74;
        Step();
        bool attacked = Take(*anim, "attack2") || Take(*anim, "attack4");
        EXPECT_EQ(attacked, fixed2 <= 0);
        EXPECT_EQ(Spawned("Teleport"), fixed2 <= 0 ? 2 : 1);
        EXPECT_FLOAT_EQ(b.timer2, fixed2 <= 0 ? fixed2 : fixed2 - 0.02f);
        w.world().Destroy(b.gameObject());
        w.world().Destroy(zone->gameObject());
        w.Frame();
    }
}

TEST_F(LastBozTest, LeavingTheZoneRestartsTheSwingAndNoTurnMidSwing) {
    LastBoz& b = MakeBoss(100);
    b.timerFollow = 0;
    PemicuTandaSeru::pertanda = true;
    zone->OnTriggerStay(*heroBox);
    int full = StepsToSwing();
    ASSERT_GT(full, 2);
    Step();
    EXPECT_FALSE(anim->GetBool("attack1"));  // true for one step only

    Steps(full - 2);  // almost there
    zone->OnTriggerLeave(*heroBox);
    Step();
    EXPECT_FLOAT_EQ(b.timer1, b.timerFixed1);
    zone->OnTriggerStay(*heroBox);
    EXPECT_EQ(StepsToSwing(), full);

    // The character is left of the boss; mid-swing the boss keeps its side.
    PemicuTandaSeru::pertanda = false;  // the swing bool stays as it is
    b.transform().SetLocalScale({-0.5f, 0.5f, 1});
    b.timerDirction1 = 0;
    anim->SetBool("attack1", true);
    w.Frame(3);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(-0.5f, 0.5f, 1));
    anim->SetBool("attack1", false);
    w.Frame();
    EXPECT_EQ(b.transform().localScale(), glm::vec3(0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(b.timerDirction1, b.timerFixedDirection1);
}

// With the character out of hearts the boss does nothing but can still die.
// Each side of the boss has its own turning countdown: the character on its
// left (or level with it) turns it after timerFixedDirection1, on its right
// after timerFixedDirection2.
TEST_F(LastBozTest, EachSideTurnsOnItsOwnCountdown) {
    struct Case {
        float heroX;       // the boss stands at x 5
        float scaleX;      // where it turns to
        int framesToTurn;  // frames of 1/60 s
    };
    for (Case c : {Case{2, 0.5f, 19}, Case{5, 0.5f, 19}, Case{8, -0.5f, 56}}) {
        SCOPED_TRACE(c.heroX);
        LastBoz& b = MakeBoss(100);
        b.timerFixedDirection1 = 0.3f;
        b.timerFixedDirection2 = 0.9f;
        b.timerDirction1 = 0.3f;
        b.timerDirction2 = 0.9f;
        b.transform().SetLocalScale({-c.scaleX, 0.5f, 1});
        hero->transform().SetPosition({c.heroX, 0.5f, 0});
        int frames = 0;
        while (b.transform().localScale().x != c.scaleX && frames < 120) {
            w.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToTurn);
        w.world().Destroy(b.gameObject());
        w.world().Destroy(zone->gameObject());
        w.Frame();
    }
}

TEST_F(LastBozTest, PlayerDeadStopsEverythingButDying) {
    LastBoz& b = MakeBoss(74);
    PemicuTandaSeru::pertanda = true;
    health->health = 0;
    b.timerDirction1 = 0;
    b.transform().SetLocalScale({-0.5f, 0.5f, 1});  // facing away
    glm::vec3 scale = b.transform().localScale();
    w.Frame();  // the hearts' own frame must not refill them
    health->health = 0;
    Steps(5);
    EXPECT_TRUE(b.stun);
    EXPECT_EQ(b.transform().position(), glm::vec3(5, 0.5f, 0));
    EXPECT_EQ(b.transform().localScale(), scale);
    b.RespawnDuri();
    EXPECT_EQ(Spawned("Thorn"), 0);

    b.health = 0;
    // No latch: the frame of the death and the next each spawn the first
    // effect; the removal waits 0 s, so it comes at the end of the next frame.
    EXPECT_EQ(FramesUntilGone(b), 2);
    EXPECT_EQ(Spawned("Death0"), 2);
    EXPECT_EQ(Spawned("Death1"), 1);
    EXPECT_TRUE(w.Logged("Unlocked Achievement Expert"));
    EXPECT_EQ(LastBoz::Instance->health, 0);
}

TEST_F(LastBozTest, SwordContactAndThorns) {
    LastBoz& b = MakeBoss(80);
    GameObject& blade = w.Object("blade");
    blade.tag = "Sword";
    Collider& sword = w.Add<BoxCollider>(blade);
    b.OnTriggerEnter(sword);
    b.OnTriggerEnter(sword);
    b.OnTriggerEnter(*heroBox);
    EXPECT_EQ(b.health, 78);
    b.RespawnDuri();
    ASSERT_EQ(Spawned("Thorn"), 1);
    EXPECT_EQ(spawns.spawned[0].at, glm::vec3(1, 0, 0));
}

// A hit that takes the last heart switches the character off; one from 0
// to -1 does not.
TEST_F(LastBozTest, WeaponHit) {
    GameObject& bos = w.Object("bos");
    bos.transform().SetPosition({-3, 0.5f, 0});
    auto& weapon = w.Add<BozWeapon>(w.Object("weapon"));
    weapon.bos = Ref<GameObject>(bos);
    weapon.player = Ref<GameObject>(hero);
    weapon.fxPlayerHit = {"Hit"};
    for (int hearts : {1, 0}) {
        SCOPED_TRACE(hearts);
        hero->SetActive(true);
        body->SetVelocity({0, 0});
        w.Frame();
        health->health = hearts;
        ForgetAll();
        weapon.OnTriggerEnter(*heroBox);
        EXPECT_EQ(health->health, hearts - 1);
        EXPECT_EQ(hero->activeSelf(), hearts != 1);
        EXPECT_EQ(Spawned("Hit"), 1);
        EXPECT_TRUE(PlayedClip("blood1"));
        EXPECT_TRUE(PlayedClip("takedamage1") || PlayedClip("takedamage2"));
        if (hero->activeSelf()) {
            Step();
            EXPECT_NEAR(body->velocity().x, 3000.0f / 2 * 0.02f, 1e-2f);  // away from the boss
        }
    }
}

// The character's body and push area entering together are one hit; the next
// hit needs both to have left first.
TEST_F(LastBozTest, WeaponHitsOncePerEntryOfTheCharacter) {
    auto& weapon = w.Add<BozWeapon>(w.Object("weapon"));
    weapon.player = Ref<GameObject>(hero);
    auto& pushArea = w.Add<BoxCollider>(*hero);
    pushArea.isTrigger = true;
    w.Frame();
    health->health = 5;
    weapon.OnTriggerEnter(*heroBox);
    weapon.OnTriggerEnter(pushArea);
    EXPECT_EQ(health->health, 4);
    weapon.OnTriggerLeave(*heroBox);
    weapon.OnTriggerEnter(*heroBox);  // the push area never left
    EXPECT_EQ(health->health, 4);
    weapon.OnTriggerLeave(*heroBox);
    weapon.OnTriggerLeave(pushArea);
    weapon.OnTriggerEnter(pushArea);
    EXPECT_EQ(health->health, 3);
}

// The boss's walk and the marker reach the character's x and never pass it;
// the marker stands still while paused.
TEST_F(LastBozTest, FollowAndMarkerWithoutOvershoot) {
    LastBoz& b = MakeBoss(100);
    PemicuTandaSeru::pertanda = true;
    b.timerFollow = 1000;
    auto& marker = w.Add<Attack2Position>(w.Object("marker"));
    marker.transform().SetPosition({-6, 7, 0});
    marker.player = Ref<GameObject>(hero);
    marker.timer = 1000;
    float heroX = hero->transform().position().x;
    Step();
    EXPECT_FLOAT_EQ(b.transform().position().x, heroX);
    EXPECT_FLOAT_EQ(b.transform().position().y, 0.5f);
    EXPECT_FLOAT_EQ(marker.transform().position().x, heroX);
    EXPECT_FLOAT_EQ(marker.transform().position().y, 7);

    marker.timer = 1;
    marker.transform().SetPosition({-6, 7, 0});
    Pause::pause = true;
    Step();
    EXPECT_EQ(marker.transform().position().x, -6);
    Pause::pause = false;
    Step();
    EXPECT_NEAR(marker.transform().position().x, -6 + 0.02f, 1e-5f);
}

// Sound at 0 s; sign from 1 s to 4 s; controls and flag at 4 s; zone gone at
// 4.1 s. The zone's start clears the flag whatever an earlier scene left.
TEST_F(LastBozTest, EncounterTimeline) {
    GameObject& sfx = w.Object("more sfx");
    GameplaySFX::instance.reset();
    w.Add<GameplaySFX>(sfx).clips = {{"hentakan"}};
    PemicuTandaSeru::pertanda = true;
    Ref<GameObject> controls{&w.Object("controls")};
    Ref<GameObject> sign{&w.Object("sign")};
    auto& trigger = w.Add<PemicuTandaSeru>(w.Object("encounter"));
    Ref<PemicuTandaSeru> zone(&trigger);  // the zone removes itself; read it through a Ref
    trigger.playerControllers = {controls};
    trigger.tandaSeru = sign;
    w.Frame();
    EXPECT_FALSE(PemicuTandaSeru::pertanda);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(sign->activeSelf());

    ForgetAll();
    trigger.OnTriggerEnter(*heroBox);
    EXPECT_EQ(Plays(), (std::vector<Played>{{"hentakan", 0.7f}}));
    struct Moment {
        float at;
        bool sign, controls, flag, zone;
    };
    float now = 0;
    for (Moment m :
         {Moment{0.9f, false, false, false, true}, Moment{1.1f, true, false, false, true},
          Moment{3.9f, true, false, false, true}, Moment{4.05f, false, true, true, true},
          Moment{4.2f, false, true, true, false}}) {
        SCOPED_TRACE(m.at);
        w.Seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(sign->activeSelf(), m.sign);
        EXPECT_EQ(controls->activeSelf(), m.controls);
        EXPECT_EQ(PemicuTandaSeru::pertanda, m.flag);
        EXPECT_EQ(static_cast<bool>(zone), m.zone);
    }
}

TEST_F(LastBozTest, PlainTriggerMovesEachControllerOnEveryEntry) {
    auto& pemicu = w.Add<Pemicu>(w.Object("pemicu"));
    pemicu.OnTriggerEnter(*heroBox);  // an empty list does nothing
    Animator& a = AnimatorOn(w.Object("a"), "MoveProbe");
    Animator& b = AnimatorOn(w.Object("b"), "MoveProbe");
    pemicu.anim = {Ref<Animator>(a), Ref<Animator>(b)};
    w.Frame();
    Collider& box = w.Add<BoxCollider>(w.Object("box"));
    pemicu.OnTriggerEnter(box);
    EXPECT_FALSE(Take(a, "move"));
    for (int entry = 0; entry < 2; ++entry) {
        pemicu.OnTriggerEnter(*heroBox);
        EXPECT_TRUE(Take(a, "move"));
        EXPECT_TRUE(Take(b, "move"));
    }
}

}  // namespace
}  // namespace glowwood
