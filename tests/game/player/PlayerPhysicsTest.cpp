/*
 * Runs one character, built by hand from a body, a box and a feet object, through standing,
 * running, jumping and landing on a physical floor. The steps share one world and depend on their
 * order, since each wait leaves the state that the next check starts from.
 */
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// The character on real ground, driven by its on-screen operations.
TEST(PlayerPhysics, RunsAtItsSpeedJumpsAndLands) {
    TestWorld w;
    GameObject& ground = w.Object("ground");
    ground.layer = 8;
    ground.transform().SetPosition({0, -0.5f, 0});
    w.Add<BoxCollider>(ground).size = {200, 1};

    GameObject& hero = w.Object("hero");
    hero.tag = "Player";
    hero.transform().SetPosition({0, 0.5f, 0});
    auto& body = w.Add<RigidBody>(hero);
    body.SetFixedRotation(true);
    auto& shape = w.Add<BoxCollider>(hero);
    shape.size = {0.8f, 1.0f};
    shape.friction = 0;  // the character slides along walls instead of sticking
    GameObject& feet = w.Object("feet", &hero);
    // Half the height of the box below its centre, which puts the ground point at y = 0 when the
    // character stands at 0.5.
    feet.transform().SetLocalPosition({0, -0.5f, 0});
    auto& p = w.Add<Player>(hero);
    p.groundPoint = Ref<GameObject>(&feet);
    p.groundRadius = 0.1f;
    // A bit mask of layers; bit 8 matches the layer given to the ground above.
    p.whatIsGround = 1 << 8;

    w.Seconds(0.5f);
    ASSERT_TRUE(p.grounded);
    p.RightDown();
    w.Seconds(0.5f);
    // Measured after half a second of running, so the start isn't included: 205 * 0.02 is 4.1
    // units in the second that follows.
    float x0 = hero.transform().position().x;
    w.Seconds(1.0f);
    EXPECT_NEAR(hero.transform().position().x - x0, 205 * 0.02f, 0.15f);
    EXPECT_FLOAT_EQ(body.velocity().x, 205 * 0.02f);
    p.RightUp();

    p.Jump();
    // Jump sets the velocity within the call, 8.5 upwards, before a step can slow it.
    EXPECT_FLOAT_EQ(body.velocity().y, 425 * 0.02f);
    w.Seconds(0.2f);
    EXPECT_FALSE(p.grounded);
    EXPECT_GT(hero.transform().position().y, 1.0f);
    // It rises under gravity scale 2 and falls under 1.25, always of mass 2.
    ASSERT_GT(body.velocity().y, 0);
    EXPECT_FLOAT_EQ(body.gravityScale(), 2);
    // Now 0.6 s after the jump: past the top, but not down yet.
    w.Seconds(0.4f);
    ASSERT_LT(body.velocity().y, 0);
    EXPECT_FALSE(p.grounded);
    EXPECT_FLOAT_EQ(body.gravityScale(), 1.25f);
    EXPECT_FLOAT_EQ(body.mass(), 2);
    w.Seconds(3);
    EXPECT_TRUE(p.grounded);
    EXPECT_FLOAT_EQ(body.gravityScale(), 2);
    EXPECT_NEAR(hero.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace glowwood
