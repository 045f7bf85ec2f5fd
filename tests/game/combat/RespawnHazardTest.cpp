#include <gtest/gtest.h>

#include "game/combat/CombatWorld.h"
#include "game/combat/OneHitDied.h"
#include "game/combat/Spike.h"

namespace glowwood {
namespace {

class RespawnHazardTest : public CombatWorld {
protected:
    template <class T>
    T& Hazard() {
        GameObject& o = w.Object("hazard");
        o.transform().SetPosition({3, 0.5f, 0});
        T& h = w.Add<T>(o);
        GameObject& point = w.Object("respawn");
        point.transform().SetPosition({-5, 2, 0});
        h.respawnPosition = Ref<GameObject>(point);
        h.player = Ref<GameObject>(*hero);
        h.timeToRespawn = 1;
        h.deathFx = {"Death"};
        h.liveFx = {"Live"};
        w.Frame();
        ForgetAll();
        return h;
    }
};

TEST_F(RespawnHazardTest, SpikesWithThreeHeartsHideTheCharacterAndBringItBack) {
    // The character rides a carrier and pushes a lightened box.
    GameObject& carrier = w.Object("carrier");
    carrier.transform().SetPosition({1, 0, 0});
    hero->SetParent(&carrier, true);
    GameObject& box = Target("Box", {6, 3, 0});
    RigidBody& boxBody = *box.GetComponent<RigidBody>();
    boxBody.SetMass(9);
    boxBody.SetGravityScale(9);
    player_->pushBtn = player_->startStand = true;
    Spike& spike = Hazard<Spike>();
    glm::vec3 hitAt = hero->transform().position();

    spike.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, 2);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_EQ(hero->transform().position(), hitAt);
    EXPECT_EQ(boxBody.mass(), 12);
    EXPECT_EQ(boxBody.gravityScale(), 12);
    ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Death"});
    EXPECT_EQ(spawns.spawned[0].at, hitAt);
    EXPECT_EQ(Plays(), (std::vector<Played>{{"hitspikes", 1}, {"blood", 0.35f}}));
    EXPECT_EQ(ShortShakeTriggers(), 1);
    EXPECT_FALSE(InDeathState());

    ForgetAll();
    w.Seconds(0.9f);
    EXPECT_FALSE(hero->activeSelf());
    w.Seconds(0.2f);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(hero->transform().position().x, -5);
    EXPECT_NEAR(hero->transform().position().y, 2, 0.1f);  // it has begun to fall since
    EXPECT_EQ(Plays(), (std::vector<Played>{{"respawn2", 1}}));
    ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Live"});
    EXPECT_EQ(spawns.spawned[0].at, glm::vec3(-5, 2, 0));
    EXPECT_EQ(ShortShakeTriggers(), 1);
    EXPECT_FALSE(player_->pushBtn);
    EXPECT_FALSE(player_->startStand);
    EXPECT_EQ(health->health, 2);  // coming back restores nothing
}

TEST_F(RespawnHazardTest, SpikesAtTheLastHeartKillAndNeverBringBack) {
    health->health = 1;
    Spike& spike = Hazard<Spike>();
    spike.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, 0);
    EXPECT_TRUE(InDeathState());
    EXPECT_TRUE(hero->activeSelf());
    ForgetAll();
    w.Seconds(1.5f);
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(ShortShakeTriggers(), 0);
    EXPECT_NE(hero->transform().position().x, -5);
}

TEST_F(RespawnHazardTest, HeartsTakenBySpikesAndByOneHitHazards) {
    struct Case {
        bool spike;
        int before;
        int after;
    };
    const Case cases[] = {{true, 5, 4}, {true, 2, 1},   {true, 0, 0},  {true, -2, -2},
                          {true, 7, 7}, {false, 5, -5}, {false, 1, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.spike ? "spike from " : "one-hit from ") + std::to_string(c.before));
        hero->SetActive(true);
        RespawnHazard& h = c.spike ? static_cast<RespawnHazard&>(Hazard<Spike>())
                                   : static_cast<RespawnHazard&>(Hazard<OneHitDied>());
        health->health = c.before;
        h.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, c.after);
        EXPECT_EQ(hero->activeSelf(), c.after == 0);  // hidden unless exactly 0
        health->StopAllSequences();                   // the hearts run the pending comebacks
    }
}

TEST_F(RespawnHazardTest, OneHitLeavesNegativeHeartsThatClampAndSequencesThatDoNothing) {
    OneHitDied& h = Hazard<OneHitDied>();
    glm::vec3 before = hero->transform().position();
    h.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, -7);
    EXPECT_FALSE(hero->activeSelf());  // -7 is not 0: hidden, not moved away
    EXPECT_EQ(hero->transform().position(), before);
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(SpawnedNames(), std::vector<std::string>{"Death"});
    w.Frame();
    EXPECT_EQ(health->health, 0);
    ForgetAll();
    w.Seconds(1.5f);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_EQ(ShortShakeTriggers(), 0);
}

TEST_F(RespawnHazardTest, OneHitAtExactlyTenHeartsMovesTheCharacterFarBelow) {
    OneHitDied& h = Hazard<OneHitDied>();
    hero->transform().SetPosition({2, 0.5f, 0.25f});
    health->health = 10;
    h.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, 0);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(hero->transform().position(), glm::vec3(2, -1000, 0.25f));
    EXPECT_TRUE(heroBox->enabled());
}

// A spawned spike taken away by a remover while the character is hidden must
// not leave it hidden for good.
TEST_F(RespawnHazardTest, TheCharacterComesBackEvenIfTheSpikesAreGone) {
    Spike& spike = Hazard<Spike>();
    spike.OnCollisionBegin(*heroBox);
    w.world().Destroy(spike.gameObject());
    w.Seconds(1.2f);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(hero->transform().position().x, -5);
    EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"Death", "Live"}));
}

// The hearts are on a canvas that the interface hides (a page's end hides it
// with the controls); the way back does not stand still with it, and the
// hazard may go too.
TEST_F(RespawnHazardTest, TheCharacterComesBackWhileTheHeartsAreHidden) {
    for (bool spikeGone : {false, true}) {
        SCOPED_TRACE(spikeGone);
        hero->SetActive(true);
        Spike& spike = Hazard<Spike>();
        spike.OnCollisionBegin(*heroBox);
        ASSERT_FALSE(hero->activeSelf());
        health->gameObject().SetActive(false);
        if (spikeGone) w.world().Destroy(spike.gameObject());
        w.Seconds(1.1f);
        EXPECT_TRUE(hero->activeSelf());
        EXPECT_EQ(hero->transform().position().x, -5);
        EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"Death", "Live"}));
        health->gameObject().SetActive(true);
        if (!spikeGone) w.world().Destroy(spike.gameObject());
        w.Frame();
    }
}

TEST_F(RespawnHazardTest, SequencesReadTheHeartsWhenTheirWaitEnds) {
    Spike& spike = Hazard<Spike>();
    spike.OnCollisionBegin(*heroBox);
    ASSERT_EQ(health->health, 2);
    w.Seconds(0.5f);
    health->health = 0;  // lost elsewhere while hidden
    ForgetAll();
    w.Seconds(1);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_TRUE(Plays().empty());
}

// A bomb's burst that knocks the character onto spikes costs one heart, not
// two: the spikes only send it back, while a hazard that kills still kills.
TEST_F(RespawnHazardTest, InABombsMomentOfGraceSpikesOnlySendTheCharacterBack) {
    struct Case {
        bool spike;
        float after;  // seconds after the bomb's hit
        int hearts;
    };
    const Case cases[] = {{true, 0.3f, 2}, {true, 1.1f, 1}, {false, 0.3f, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.spike ? "spike " : "one-hit ") + std::to_string(c.after));
        hero->SetActive(true);
        health->health = 3;
        RespawnHazard& h = c.spike ? static_cast<RespawnHazard&>(Hazard<Spike>())
                                   : static_cast<RespawnHazard&>(Hazard<OneHitDied>());
        health->health = 2;  // the bomb's heart
        health->StartGrace();
        w.Seconds(c.after);
        h.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, c.hearts);
        EXPECT_EQ(hero->activeSelf(), false);  // sent back all the same
        health->StopAllSequences();
        w.Seconds(1.2f);  // the grace is over before the next case
    }
}

TEST_F(RespawnHazardTest, WithNoDamageSpikesOnlySendTheCharacterBack) {
    w.store().SetString("nodamage", "true");
    health->health = 1;
    Spike& spike = Hazard<Spike>();
    spike.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, 1);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_FALSE(InDeathState());
    w.Seconds(1.1f);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(hero->transform().position().x, -5);  // at the respawn point (falling from it)
}

// A hazard spawned without a respawn point (a falling spike's copy) brings the
// character back to where it last stood on ground that stays put, not onto
// itself: ground carried by a moving body does not count, nor the lip of a
// pit, and before any of that the page's start does.
TEST_F(RespawnHazardTest, WithoutARespawnPointTheCharacterComesBackToItsLastSafeGround) {
    GameObject& lift = w.Object("lift");
    lift.layer = kGroundLayer;
    lift.transform().SetPosition({30, 4.5f, 0});
    w.Add<RigidBody>(lift).SetBodyType(BodyType::Kinematic);
    w.Add<BoxCollider>(lift).size = {4, 1};
    GameObject& ledge = w.Object("ledge");  // a still ledge just 0.3 wide
    ledge.layer = kGroundLayer;
    ledge.transform().SetPosition({-30, 4.5f, 0});
    w.Add<BoxCollider>(ledge).size = {0.3f, 1};
    struct Case {
        bool noDamage;
        glm::vec2 standAt;  // where it stood last before the hit (none: the start)
        float backAtX;
        int hearts;
    };
    for (const Case& c : {Case{false, {8, 0.5f}, 8, 2}, Case{true, {8, 0.5f}, 8, 3},
                          Case{true, {30, 5.5f}, 0, 3}, Case{true, {-30, 5.5f}, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.noDamage << " " << c.standAt.x);
        w.store().SetString("nodamage", c.noDamage ? "true" : "");
        health->health = 3;
        player_->safeGround = {0, 0.5f, 0};  // the start
        hero->transform().SetPosition({c.standAt.x, c.standAt.y, 0});
        body->SetVelocity({0, 0});
        for (int i = 0; i < 6; ++i) Step();
        // Then it jumps onto spikes far from there.
        GameObject& o = w.Object("spikes");
        o.transform().SetPosition({15, 0.5f, 0});
        Spike& spike = w.Add<Spike>(o);
        spike.timeToRespawn = 1;
        w.Frame();
        hero->transform().SetPosition({15, 1.2f, 0});
        spike.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, c.hearts);
        w.Seconds(1.1f);
        ASSERT_TRUE(hero->activeSelf());
        EXPECT_NEAR(hero->transform().position().x, c.backAtX, 0.05f);
        w.world().Destroy(o);
    }
}

}  // namespace
}  // namespace glowwood
