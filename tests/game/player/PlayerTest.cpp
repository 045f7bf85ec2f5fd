// The character's controller on a small page: buttons, attacks, jumps, the
// push stance at boxes and the sounds its animations ask for.
#include <cmath>
#include <set>

#include "CharacterWorld.h"
#include "platform/core/Time.h"

namespace glowwood {
namespace {

using PlayerTest = CharacterWorld;

bool AnyAttackTrigger(Animator& a) {
    return a.IsTriggerSet("attack1") || a.IsTriggerSet("attack2");
}

TEST_F(PlayerTest, AttackIsAcceptedOnlyOnceTheCooldownHasRunOut) {
    w.Seconds(0.1f);
    struct Case {
        float cooldown;
        bool accepted;
    };
    for (Case c : {Case{0.21f, false}, Case{0.001f, false}, Case{0, true}, Case{-0.05f, true}}) {
        SCOPED_TRACE(c.cooldown);
        anim->ResetTrigger("attack1");
        anim->ResetTrigger("attack2");
        player->cooldown = c.cooldown;
        player->Attacking();
        EXPECT_EQ(AnyAttackTrigger(*anim), c.accepted);
        EXPECT_FLOAT_EQ(player->cooldown, c.accepted ? 0.21f : c.cooldown);
    }

    // Pressed twice within 0.21 s the second press is ignored; the frames
    // run the cooldown out, and once below 0 it goes back to 0 (from where
    // the next frame takes it just below again).
    anim->ResetTrigger("attack1");
    anim->ResetTrigger("attack2");
    w.Seconds(0.1f);
    player->Attacking();
    EXPECT_FALSE(AnyAttackTrigger(*anim));
    w.Seconds(0.15f);
    EXPECT_LT(player->cooldown, 0);
    w.Frame();
    EXPECT_FLOAT_EQ(player->cooldown, 0);
    w.Frame();
    EXPECT_FLOAT_EQ(player->cooldown, -TestWorld::kFrame);
    player->Attacking();
    EXPECT_TRUE(AnyAttackTrigger(*anim));
}

TEST_F(PlayerTest, AttackPicksEitherTriggerAtRandom) {
    w.Frame();
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        player->cooldown = 0;
        player->Attacking();
        for (const char* t : {"attack1", "attack2"})
            if (anim->IsTriggerSet(t)) seen.insert(t);
        anim->ResetTrigger("attack1");
        anim->ResetTrigger("attack2");
    }
    EXPECT_EQ(seen, (std::set<std::string>{"attack1", "attack2"}));
}

// The lunge pushes the character for one step, on the ground only, towards
// positive x unless it is mirrored.
TEST_F(PlayerTest, AttackLungesOnTheGroundOnly) {
    struct Case {
        const char* what;
        float startY;
        bool facingRight;
        float dx;  // how far the lunge step carries it
    };
    const float lunge = 1000 * 0.02f / 2 * 0.02f;  // impulse / mass x one step
    for (Case c : {Case{"ground", 0.5f, false, lunge}, Case{"ground, mirrored", 0.5f, true, -lunge},
                   Case{"air", 6, false, 0}}) {
        SCOPED_TRACE(c.what);
        hero->transform().SetPosition({0, c.startY, 0});
        body->SetVelocity({0, 0});
        player->facingRight = c.facingRight;
        Step();
        Step();
        ASSERT_EQ(player->grounded, c.startY < 1);
        float before = x();
        player->cooldown = 0;
        player->Attacking();
        EXPECT_TRUE(AnyAttackTrigger(*anim));
        EXPECT_FLOAT_EQ(player->cooldown, 0.21f);
        Step();
        EXPECT_NEAR(x() - before, c.dx, 0.01f);
        anim->ResetTrigger("attack1");
        anim->ResetTrigger("attack2");
    }
}

TEST_F(PlayerTest, ButtonsSetTheRunVelocityAndRightWinsOverLeft) {
    w.Seconds(0.3f);
    struct Case {
        bool left, right;
        float vx;
    };
    for (Case c : {Case{true, false, -kRun}, Case{false, true, kRun}, Case{true, true, kRun},
                   Case{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.left) + std::to_string(c.right));
        c.left ? player->LeftDown() : player->LeftUp();
        c.right ? player->RightDown() : player->RightUp();
        Step();
        Step();
        EXPECT_FLOAT_EQ(body->velocity().x, c.vx);
        EXPECT_FLOAT_EQ(anim->GetFloat("speed"), std::fabs(c.vx));
        EXPECT_TRUE(anim->GetBool("ground"));
    }
}

// While layer 1 plays an attack the buttons do nothing; only the keys of
// the "Horizontal" axis still move the character.
TEST_F(PlayerTest, AttackStatesStopTheButtonsButNotTheKeys) {
    struct Case {
        const char* key;  // held during the attack, or null
        float vx;
    };
    w.Seconds(0.3f);
    for (Case c : {Case{nullptr, 0}, Case{"Right", kRun}, Case{"A", -kRun}}) {
        SCOPED_TRACE(c.key ? c.key : "no key");
        player->RightDown();
        Step();
        ASSERT_FLOAT_EQ(body->velocity().x, kRun);
        if (c.key) w.Send(InputEvent::KeyDown(c.key));
        player->cooldown = 0;
        player->Attacking();
        w.Frame();  // the animator enters the attack state
        const std::string state = anim->GetCurrentStateName(1);
        EXPECT_TRUE(state == "Attack1" || state == "Attack2") << state;
        Step();  // the lunge's step
        Step();
        EXPECT_FLOAT_EQ(body->velocity().x, c.vx);
        if (c.key) w.Send(InputEvent::KeyUp(c.key));
        w.Seconds(0.4f);  // the attack is over: the held button runs again
        EXPECT_EQ(anim->GetCurrentStateName(1), "Empty");
        EXPECT_FLOAT_EQ(body->velocity().x, kRun);
        player->RightUp();
        Step();
    }
}

TEST_F(PlayerTest, JumpWorksFromTheGroundOnlyAndOnlyThenSounds) {
    w.Seconds(0.3f);
    ASSERT_TRUE(player->grounded);
    ForgetSounds();
    player->Jump();
    EXPECT_FLOAT_EQ(body->velocity().y, 425 * 0.02f);
    std::vector<Played> plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].clip.size() == 5 && plays[0].clip.rfind("jump", 0) == 0) << plays[0].clip;
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);

    w.Seconds(0.15f);
    ASSERT_FALSE(player->grounded);
    ForgetSounds();
    float vy = body->velocity().y;
    player->Jump();
    EXPECT_FLOAT_EQ(body->velocity().y, vy);
    EXPECT_TRUE(Plays().empty());
}

TEST_F(PlayerTest, AFrozenCharacterMovesAgainOnlyThroughItsButtons) {
    w.Seconds(0.3f);
    player->SetSpeed(0);
    player->SetJumpSpeed(0);
    w.Send(InputEvent::KeyDown("Right"));
    Step();
    Step();
    EXPECT_FLOAT_EQ(body->velocity().x, 0);  // the keys stay frozen

    player->Jump();  // sets 425 first
    EXPECT_FLOAT_EQ(player->jumpSpeed, 425);
    EXPECT_FLOAT_EQ(body->velocity().y, 425 * 0.02f);

    player->RightDown();
    Step();
    EXPECT_FLOAT_EQ(body->velocity().x, kRun);
}

// Mirroring follows the input and the velocity; at a box it stops.
TEST_F(PlayerTest, TurnsWithItsRunButNeverInThePushStance) {
    struct Case {
        const char* what;
        bool boxOnTheLeft;
        bool turned;
    };
    for (Case c : {Case{"open floor", false, true}, Case{"box on the left", true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.boxOnTheLeft) {
            Box(x() - 1.0f);
            w.Seconds(0.3f);
            ASSERT_TRUE(player->standing);
        }
        w.Seconds(0.3f);
        player->LeftDown();
        w.Seconds(0.5f);
        EXPECT_EQ(player->facingRight, c.turned);
        EXPECT_EQ(hero->transform().localScale().x < 0, c.turned);
        player->LeftUp();
        player->RightDown();
        w.Seconds(0.3f);
        EXPECT_FALSE(player->facingRight);
        EXPECT_GT(hero->transform().localScale().x, 0);
        player->RightUp();
    }
}

TEST_F(PlayerTest, PushingLightensTheBoxAndLeavingItMakesItHeavy) {
    GameObject& box = Box(1.2f);
    auto* rb = box.GetComponent<RigidBody>();
    w.Seconds(0.3f);
    EXPECT_TRUE(player->pushBtn);
    EXPECT_TRUE(player->startStand);
    EXPECT_TRUE(player->standing);
    EXPECT_TRUE(anim->GetBool("stand"));
    EXPECT_FALSE(player->readyToPush);
    EXPECT_FLOAT_EQ(rb->mass(), 20);  // standing still at it changes nothing

    player->RightDown();
    w.Seconds(0.5f);
    EXPECT_TRUE(player->readyToPush);
    EXPECT_TRUE(anim->GetBool("push"));
    EXPECT_FLOAT_EQ(rb->mass(), 9);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 9);
    EXPECT_GT(box.transform().position().x, 1.4f);
    player->RightUp();

    player->LeftDown();
    w.Seconds(1.0f);
    EXPECT_FALSE(player->pushBtn);
    EXPECT_FALSE(player->standing);
    EXPECT_FALSE(player->readyToPush);
    EXPECT_FALSE(anim->GetBool("stand"));
    EXPECT_FLOAT_EQ(rb->mass(), 12);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 12);
}

TEST_F(PlayerTest, StandsOnABoxAsBoxgroundUntilItLeavesIt) {
    Box(0, 0.5f);
    hero->transform().SetPosition({0, 1.6f, 0});
    w.Seconds(0.5f);
    EXPECT_TRUE(player->boxground);
    player->RightDown();
    w.Seconds(1.0f);
    EXPECT_FALSE(player->boxground);
}

// The sound the animations' footstep and push events make.
TEST_F(PlayerTest, FootstepAndPushSoundsFollowWhereTheCharacterIs) {
    w.Frame();
    struct Case {
        bool boxground, readyToPush;
        float moved;
        const char* op;
        std::set<std::string> clips;  // one of these, or none
        float volume;
    };
    for (const Case& c :
         {Case{true, false, 0, "WalkSFX", {"foot1", "foot2"}, 0.5f},
          Case{false, false, 0, "WalkSFX", {"step1", "step2"}, 0.3f},
          Case{true, true, 2, "WalkSFX", {"step1", "step2"}, 0.3f},
          Case{false, true, 2, "PushSFX", {"box"}, 1}, Case{false, true, -1, "PushSFX", {"box"}, 1},
          Case{false, true, 0, "PushSFX", {}, 0}, Case{false, false, 3, "PushSFX", {}, 0}}) {
        SCOPED_TRACE(std::string(c.op) + " boxground " + std::to_string(c.boxground) + " push " +
                     std::to_string(c.readyToPush) + " moved " + std::to_string(c.moved));
        ForgetSounds();
        player->boxground = c.boxground;
        player->readyToPush = c.readyToPush;
        player->moved = c.moved;
        std::string(c.op) == "WalkSFX" ? player->WalkSFX() : player->PushSFX();
        std::vector<Played> plays = Plays();
        if (c.clips.empty()) {
            EXPECT_TRUE(plays.empty());
            continue;
        }
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(c.clips.count(plays[0].clip)) << plays[0].clip;
        EXPECT_FLOAT_EQ(plays[0].volume, c.volume);
    }
}

// `moved` is the velocity at the start of the step rounded half to even, so
// a drift of half a unit per second makes no push sound.
TEST_F(PlayerTest, MovedRoundsHalvesToEven) {
    hero->transform().SetPosition({0, 5, 0});  // in the air, nothing slows it
    w.Frame();
    struct Case {
        float vx, moved;
    };
    for (Case c : {Case{0.5f, 0}, Case{-0.5f, 0}, Case{0.49f, 0}, Case{0.51f, 1}, Case{1.5f, 2},
                   Case{2.5f, 2}, Case{-2.5f, -2}, Case{-3.7f, -4}}) {
        SCOPED_TRACE(c.vx);
        body->SetVelocity({c.vx, 0});
        Step();
        EXPECT_FLOAT_EQ(player->moved, c.moved);
    }
}

}  // namespace
}  // namespace glowwood
