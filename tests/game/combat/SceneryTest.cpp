/*
 * Exercises the scenery components in the world `w` of the CombatWorld fixture: each test builds
 * its objects, sets their public fields, runs frames and reads the result back. The platform and
 * carrier tests call the collision handlers directly, so their outcome does not rest on physics,
 * while the log test lets real contacts do the same work. The parallax and rotation tests compare
 * positions and angles before and after a known move or time.
 */
#include <gtest/gtest.h>

#include "game/combat/CombatWorld.h"
#include "game/combat/Parallax.h"
#include "game/combat/Platform.h"
#include "game/combat/Rotator.h"
#include "game/combat/SetParentObject.h"
#include "game/combat/Woods.h"
#include "platform/core/Time.h"

namespace glowwood {
namespace {

using SceneryTest = CombatWorld;

TEST_F(SceneryTest, PlatformHidesWhileTheCharacterStandsOnItAndStopsWhenItIsGone) {
    GameObject& o = w.Object("platform");
    Animator& anim = w.Add<Animator>(o);
    anim.controller = "TestSwitches";
    Platform& p = w.Add<Platform>(o);
    GameObject& box = Target("Box", {5, 3, 0});
    w.Frame();

    // Only the character's collider counts: a box touching the platform leaves "hide" unset.
    p.OnCollisionBegin(*box.GetComponent<BoxCollider>());
    EXPECT_FALSE(anim.GetBool("hide"));
    p.OnCollisionBegin(*heroBox);
    w.Frame();
    EXPECT_TRUE(anim.GetBool("hide"));
    p.OnCollisionEnd(*heroBox);
    EXPECT_FALSE(anim.GetBool("hide"));

    p.OnCollisionBegin(*heroBox);
    hero->SetActive(false);  // hidden to respawn: no end of the collision is promised
    // No OnCollisionEnd comes in this part, so the platform has to notice during the frame that
    // the character is inactive. Otherwise "hide" would stay set.
    w.Frame();
    EXPECT_FALSE(anim.GetBool("hide"));
}

TEST_F(SceneryTest, CarriersAdoptWhatTheyCarryKeepingItsPlace) {
    struct Case {
        bool woods;
        const char* tag;
        bool carried;
    };
    // Woods takes the Player alone; SetParentObject takes a Box as well, but not an Enemy.
    const Case cases[] = {{true, "Player", true},
                          {true, "Box", false},
                          {false, "Player", true},
                          {false, "Box", true},
                          {false, "Enemy", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.woods ? "Woods" : "SetParentObject") + " / " + c.tag);
        GameObject& o = w.Object("carrier");
        o.transform().SetPosition({2, 1, 0});
        // The casts give both arms of the conditional the common type Carrier&.
        Carrier& carrier = c.woods ? static_cast<Carrier&>(w.Add<Woods>(o))
                                   : static_cast<Carrier&>(w.Add<SetParentObject>(o));
        GameObject& rider = w.Object("rider");
        rider.tag = c.tag;
        rider.transform().SetPosition({3, 1.5f, 0});
        Collider& shape = w.Add<BoxCollider>(rider);
        w.Frame();

        carrier.OnCollisionBegin(shape);
        EXPECT_EQ(rider.parent(), c.carried ? &o : nullptr);
        EXPECT_EQ(rider.transform().position(), glm::vec3(3, 1.5f, 0));
        // Parents the rider by hand, so the end of a collision is also tested for tags that are
        // not carried: those must stay children, because the carrier releases only what it would
        // have adopted.
        rider.SetParent(&o, true);
        carrier.OnCollisionEnd(shape);
        EXPECT_EQ(rider.parent(), c.carried ? nullptr : &o);
        EXPECT_EQ(rider.transform().position(), glm::vec3(3, 1.5f, 0));
    }
}

// Real contacts: the character lands on a log, rides it as it moves and keeps
// its place when it jumps off.
TEST_F(SceneryTest, CharacterRidesAMovingLog) {
    GameObject& log = w.Object("log");
    log.layer = kGroundLayer;
    log.transform().SetPosition({10, 2, 0});
    w.Add<RigidBody>(log).SetBodyType(BodyType::Kinematic);
    w.Add<BoxCollider>(log).size = {3, 0.4f};
    w.Add<Woods>(log);
    hero->transform().SetPosition({10, 3, 0});
    w.Seconds(0.5f);
    ASSERT_EQ(hero->parent(), &log);

    for (int i = 0; i < 30; ++i) {
        // 30 steps of 0.02 add up to 0.6, which takes the log and its rider from x 10 to 10.6.
        log.transform().SetPosition(log.transform().position() + glm::vec3(0.02f, 0, 0));
        w.Frame();
    }
    EXPECT_NEAR(hero->transform().position().x, 10.6f, 0.05f);
    // The log's top is at 2 + 0.4 / 2 = 2.2, and the character's position is 0.5 above it.
    EXPECT_NEAR(hero->transform().position().y, 2.7f, 0.05f);

    player_->Jump();
    w.Seconds(0.3f);
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_NEAR(hero->transform().position().x, 10.6f, 0.05f);
}

TEST_F(SceneryTest, ParallaxMovesItsFractionOfTheCamerasMove) {
    struct Case {
        float fraction;
        float expectedX;  // the camera goes from x 2 to x 6
    };
    // The camera moves 4, so x ends at -3 + 4 * fraction: -3, 1 and -1. In y it is 1 + 4 * 0.25 =
    // 2 each time.
    const Case cases[] = {{0, -3}, {1, 1}, {0.5f, -1}};
    GameObject& cam = w.Object("camera");
    for (const Case& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.fraction));
        cam.transform().SetPosition({2, 0, -10});
        GameObject& o = w.Object("layer");
        o.transform().SetPosition({-3, 1, 5});
        Parallax& p = w.Add<Parallax>(o);
        p.cam = Ref<GameObject>(cam);
        p.parallaxX = c.fraction;
        // The camera position the move is measured from. It equals the camera's present x, so the
        // first frame must leave the layer in place.
        p.CamXPosition = 2;
        p.parallaxY = 0.25f;
        p.CamYPosition = 0;
        w.Frame();
        EXPECT_EQ(o.transform().position(), glm::vec3(-3, 1, 5));
        cam.transform().SetPosition({6, 4, -10});
        w.Frame();
        EXPECT_EQ(o.transform().position(), glm::vec3(c.expectedX, 2, 5));
    }
}

TEST_F(SceneryTest, RotatorTurnsWithGameTimeOnly) {
    GameObject& o = w.Object("gear");
    w.Add<Rotator>(o).speedRotation = 90;
    w.Frame();
    // Read after the first frame, so that any turn made in it is not counted: 90 degrees a second
    // for 0.5 s is then 45.
    float start = o.transform().localEulerAngles().z;
    w.Seconds(0.5f);
    EXPECT_NEAR(o.transform().localEulerAngles().z - start, 45, 0.01f);
    Time::scale = 0;  // paused
    w.Seconds(0.5f);
    // The scale is static and would carry over into later tests.
    Time::scale = 1;
    EXPECT_NEAR(o.transform().localEulerAngles().z - start, 45, 0.01f);
}

}  // namespace
}  // namespace glowwood
