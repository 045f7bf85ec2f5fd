/*
 * Steps a walking and a flying enemy through a simulated world frame by frame and checks what they
 * do from their public state. The fixtures build each enemy with fixed sizes and timings, so the
 * expected positions, turns and frame gaps follow from arithmetic at 60 frames a second. Fields
 * are set before the first frame runs, and the checks read the state that later frames leave
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/CombatWorld.h"
#include "game/enemies/Enemy1.h"
#include "game/enemies/EnemyFly.h"
#include "platform/physics/Physics.h"

namespace glowwood {
namespace {

constexpr int kEnemyLayer = 10;

class WalkerTest : public CombatWorld {
protected:
    // A walker of 0.6 x 0.6 standing at (x, y) with its probe at the leading
    // foot; `speed` 120 walks 2 units a second at 60 frames a second.
    Enemy1& Walker(float x, float y) {
        GameObject& o = w.Object("walker");
        o.layer = kEnemyLayer;
        o.transform().SetPosition({x, y, 0});
        auto& rb = w.Add<RigidBody>(o);
        rb.SetFixedRotation(true);
        w.Add<BoxCollider>(o).size = {0.6f, 0.6f};
        GameObject& foot = w.Object("foot", &o);
        // The box reaches 0.3 from its centre, so the probe sits 0.1 ahead of its edge and 0.05
        // below its base. With radius 0.1 it overlaps the floor while standing and loses it before
        // the body leaves a ledge.
        foot.transform().SetLocalPosition({-0.4f, -0.35f, 0});
        Enemy1& e = w.Add<Enemy1>(o);
        e.groundPoint = Ref<GameObject>(foot);
        e.groundRadius = 0.1f;
        // A bit mask, not a layer number: only the ground layer's bit is set.
        e.whatIsGround = 1 << kGroundLayer;
        e.speed = 120;
        return e;
    }
};

TEST_F(WalkerTest, StartsTowardsNegativeXUnturned) {
    Enemy1& e = Walker(0, 0.3f);
    w.Frame(2);
    ASSERT_TRUE(e.grounded);
    // The flag is true in the unturned pose, which walks left, so true goes with negative x
    // velocity.
    EXPECT_TRUE(e.facingRight);
    EXPECT_FLOAT_EQ(e.rig->velocity().x, -120 * TestWorld::kFrame);
    EXPECT_EQ(e.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(WalkerTest, InTheAirItTurnsOnEveryFrame) {
    Enemy1& e = Walker(0, 20);
    w.Frame();
    for (int f = 0; f < 6; ++f) {
        bool before = e.facingRight;
        w.Frame();
        EXPECT_FALSE(e.grounded);
        EXPECT_NE(e.facingRight, before) << "frame " << f;
        EXPECT_EQ(e.rig->velocity().x > 0, !e.facingRight);
    }
}

// A ledge 6 units wide high above the floor: the walker goes back and forth
// on it and never falls off.
TEST_F(WalkerTest, TurnsBackAtBothEndsOfALedge) {
    GameObject& ledge = w.Object("ledge");
    ledge.layer = kGroundLayer;
    ledge.transform().SetPosition({0, 5, 0});
    w.Add<BoxCollider>(ledge).size = {6, 0.5f};
    // The ledge's top is at 5.25 and the walker's base at 5.26, near enough for the probe to touch
    // from the start.
    Enemy1& e = Walker(0, 5.56f);
    float minX = 0, maxX = 0;
    int turns = 0;
    bool facing = true;
    for (int f = 0; f < 10 * 60; ++f) {
        w.Frame();
        float x = e.transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        if (e.facingRight != facing) ++turns;
        facing = e.facingRight;
        ASSERT_GT(e.transform().position().y, 5.4f) << "fell off at frame " << f;
    }
    EXPECT_LT(minX, -2.4f);
    EXPECT_GT(maxX, 2.4f);
    // Ten seconds at 2 units a second cover about 20 units; turning near x = -2.7 and 2.7 gives
    // turns after roughly 2.7, 8.1, 13.5 and 18.9 units, so three leaves some slack.
    EXPECT_GE(turns, 3);
}

class FlyerTest : public CombatWorld {
protected:
    EnemyFly& Flyer(float period) {
        GameObject& o = w.Object("flyer");
        Animator& a = w.Add<Animator>(o);
        a.controller = "TestSwitches";
        EnemyFly& e = w.Add<EnemyFly>(o);
        e.waktuFixed = period;
        return e;
    }
};

TEST_F(FlyerTest, AttackIsTrueForOneFramePerPeriod) {
    struct Case {
        float period;
        int gap;  // frames from one attack frame to the next
    };
    // Half a second is 30 frames, and the expected gap is one frame more; a zero or negative
    // period attacks on every frame.
    const Case cases[] = {{0.5f, 31}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period));
        EnemyFly& e = Flyer(c.period);
        w.Frame();
        std::vector<int> attacks;
        for (int f = 0; f < 120; ++f) {
            w.Frame();
            if (e.anim->GetBool("attack")) attacks.push_back(f);
        }
        // Without two attacks the gap loop below would compare nothing and pass.
        ASSERT_GE(attacks.size(), 2u);
        for (size_t i = 1; i < attacks.size(); ++i) EXPECT_EQ(attacks[i] - attacks[i - 1], c.gap);
        w.world().Destroy(e.gameObject());
    }
}

TEST_F(FlyerTest, BombsDropsEveryTemplateAtItsOwnPoint) {
    EnemyFly& e = Flyer(1);
    // Three points for two templates: templates pair with points by index, and the third point
    // stays unused.
    for (int i = 0; i < 3; ++i) {
        GameObject& p = w.Object("drop" + std::to_string(i));
        p.transform().SetPosition({i * 1.0f, 4, 0});
        e.bombPositions.emplace_back(p);
    }
    w.Frame();
    e.Bombs();  // no bombs: nothing
    EXPECT_TRUE(spawns.spawned.empty());

    e.bombs = {{"BombA"}, {"BombB"}};
    e.Bombs();
    e.Bombs();
    ASSERT_EQ(SpawnedNames(), (std::vector<std::string>{"BombA", "BombB", "BombA", "BombB"}));
    EXPECT_EQ(spawns.spawned[0].at, glm::vec3(0, 4, 0));
    EXPECT_EQ(spawns.spawned[1].at, glm::vec3(1, 4, 0));
}

}  // namespace
}  // namespace glowwood
