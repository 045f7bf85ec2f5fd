/*
 * Checks the dust, the landing puff and the stretching that PlayerMotion adds to the character,
 * using the spawned "Player" template over a wide floor. The fixture lets the character settle for
 * half a second; the tests then drive Player through its button operations and read the emitters,
 * Squash() and the scale of "Look". The last test plays one run twice, with the component enabled
 * and disabled, and compares the position after every frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/player/Player.h"
#include "game/player/PlayerMotion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// The shipped character on a long floor (its top at y = 0).
GameObject* HeroOnAFloor(TestWorld& w, InlineScenes& scenes, glm::vec3 at) {
    // Set before Spawn, which asks for the template by name.
    w.world().SetSceneSource(&scenes);
    GameObject& floor = w.Object("floor");
    floor.layer = 8;
    floor.transform().SetPosition({0, -0.5f, 0});
    w.Add<BoxCollider>(floor).size = {200, 1};
    return w.world().Spawn(TemplateRef{"Player"}, at).get();
}

class PlayerMotionTest : public ::testing::Test {
protected:
    PlayerMotionTest() {
        hero = HeroOnAFloor(w, scenes, {0, 0.66f, 0});
        player = hero->GetComponent<Player>();
        motion = hero->GetComponent<PlayerMotion>();
        w.Seconds(0.5f);
    }
    ParticleEmitter& Emitter(const char* child) const {
        return *hero->FindChild(child)->GetComponent<ParticleEmitter>();
    }
    glm::vec3 LookScale() const { return hero->FindChild("Look")->transform().localScale(); }

    // Declared before the world, which is given its address, so it is destroyed after the world.
    InlineScenes scenes;
    TestWorld w;
    GameObject* hero = nullptr;
    Player* player = nullptr;
    PlayerMotion* motion = nullptr;
};

TEST_F(PlayerMotionTest, DustRisesOnlyWhileItRunsOnTheGround) {
    ASSERT_TRUE(motion && player && player->grounded);
    // The moments build on each other. Right stays held from "running" until "stopped", so the
    // landing row needs no action of its own to run on.
    struct Moment {
        const char* what;
        void (*act)(Player&);
        float seconds;
        bool dust;
    };
    const Moment moments[] = {
        {"standing", [](Player&) {}, 0.3f, false},
        {"running", [](Player& p) { p.RightDown(); }, 0.3f, true},
        {"in the air", [](Player& p) { p.Jump(); }, 0.2f, false},
        {"running on after landing", [](Player&) {}, 1.0f, true},
        {"stopped", [](Player& p) { p.RightUp(); }, 0.3f, false},
    };
    for (const Moment& m : moments) {
        m.act(*player);
        w.Seconds(m.seconds);
        EXPECT_EQ(Emitter("Dust").emitting, m.dust) << m.what;
    }
}

TEST_F(PlayerMotionTest, StretchesInTheAirSquashesOnLandingAndSpringsBack) {
    hero->transform().SetPosition({0, 4, 0});  // a drop of about 3.3 units
    w.Frame();
    ParticleEmitter& puff = Emitter("Puff");
    // Drops particles left from before, so that the count below belongs to this landing.
    puff.Clear();
    float tallest = 0, shortest = 0;
    bool landed = false;
    // Stops at the first grounded frame, or after 120 frames if it never lands, which the
    // assertion then reports.
    for (int frame = 0; frame < 120 && !landed; ++frame) {
        w.Frame();
        tallest = std::max(tallest, motion->Squash());
        landed = player->grounded;
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(tallest, 0.05f);  // stretched by the speed of the fall
    EXPECT_GE(puff.particles().size(), 3u);
    // The squash builds up over the frames after touching down, so the lowest value of six is
    // kept.
    for (int frame = 0; frame < 6; ++frame) {
        w.Frame();
        shortest = std::min(shortest, motion->Squash());
    }
    EXPECT_LT(shortest, -0.1f);  // squashed where it landed
    // The look keeps its area: shorter is wider.
    EXPECT_FLOAT_EQ(LookScale().x, 1 - motion->Squash() * 0.7f);
    // Squash() is signed: at -0.1 the look is 0.9 high and 1.07 wide.
    EXPECT_FLOAT_EQ(LookScale().y, 1 + motion->Squash());
    w.Seconds(0.6f);
    EXPECT_NEAR(motion->Squash(), 0, 0.005f);
}

// The motion is a look: the same run and jumps end in the same place, frame
// for frame, with it or without it.
TEST(PlayerMotion, ChangesNothingTheGameReads) {
    // Each call builds its own scenes and world, so the second run inherits nothing from the
    // first.
    auto play = [](bool withMotion) {
        InlineScenes scenes;
        TestWorld w;
        GameObject* hero = HeroOnAFloor(w, scenes, {0, 2, 0});
        hero->GetComponent<PlayerMotion>()->SetEnabled(withMotion);
        Player& p = *hero->GetComponent<Player>();
        std::vector<glm::vec3> path;
        w.Seconds(0.5f);
        p.RightDown();
        for (int frame = 0; frame < 150; ++frame) {
            // Jumps are asked for at frames 0, 50 and 100 while right stays held.
            if (frame % 50 == 0) p.Jump();
            w.Frame();
            path.push_back(hero->transform().position());
        }
        return path;
    };
    // Compared exactly, without a tolerance: the smallest push from the motion would show.
    EXPECT_EQ(play(true), play(false));
}

}  // namespace
}  // namespace glowwood
