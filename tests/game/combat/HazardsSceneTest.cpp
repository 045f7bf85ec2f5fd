// The hazards page as shipped: its templates and animators wired together,
// played headless. Each test takes the character to one stretch of the page.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/EnemyHealth.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

// Holds a world with the real scene loaded. The hero pointer belongs to that world and is valid
// for one test, since each test gets a new fixture.
class HazardsScene : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use hero without
    // checking it.
    void SetUp() override {
        w.UseAssets(GLOWWOOD_ASSET_DIR);
        ASSERT_TRUE(w.world().LoadSceneNow("Hazards"));
        hero = w.world().FindById("player");
        ASSERT_NE(hero, nullptr);
        w.Frame();
    }
    // The id must exist in the scene, as the result is dereferenced. Objects that are switched off
    // are found too, which the checks on hidden ones need.
    GameObject& Get(const char* id) {
        GameObject* o = w.world().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    // The velocity is cleared as well, so a fall or run from the old place does not carry on at
    // the new one.
    void Teleport(glm::vec3 at) {
        hero->transform().SetPosition(at);
        hero->GetComponent<RigidBody>()->SetVelocity({0, 0});
    }
    // Destroyed objects can still be in the world's list, so they are skipped.
    int Alive(const char* name) {
        int n = 0;
        for (auto& o : w.world().objects())
            if (!o->IsDestroyed() && o->name == name) ++n;
        return n;
    }
    bool Played(const std::string& prefix) {
        // rfind with position 0 matches only at the start of the clip name, so "blood" also
        // accepts "blood1".
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            if (e.kind == AudioEvent::Kind::Play && e.clip.rfind(prefix, 0) == 0) return true;
        return false;
    }
    int hearts() const { return PlayerHealth::Instance->health; }

    TestWorld w;
    GameObject* hero = nullptr;
};

TEST_F(HazardsScene, LoadsWithoutComplaint) {
    w.Seconds(1);
    // Each logged line becomes a failure of its own, so one run shows them all.
    for (const std::string& line : w.log()) ADD_FAILURE() << line;
}

// The rig's shake clips move its child camera by name.
TEST_F(HazardsScene, TheCameraShakesWithoutComplaint) {
    GameObject& camera = Get("mainCamera");
    const glm::vec2 rest(camera.transform().localPosition());
    for (void (*shake)() : {&CameraShake::Shake, &CameraShake::LongShake}) {
        shake();
        bool moved = false;
        // The movement is gathered over 20 frames because the camera may pass through its rest
        // position in any single one.
        for (int i = 0; i < 20; ++i) {
            w.Frame();
            moved |= glm::vec2(camera.transform().localPosition()) != rest;
        }
        EXPECT_TRUE(moved);
        w.Seconds(1);
        // The return is compared exactly: a shake must leave no offset behind, or the next one
        // would start from it.
        EXPECT_EQ(glm::vec2(camera.transform().localPosition()), rest);
    }
    for (const std::string& line : w.log()) ADD_FAILURE() << line;
}

TEST_F(HazardsScene, TheWalkerPatrolsItsPlateauWithoutFallingOff) {
    GameObject& walker = Get("walker");
    float minX = 1e9f, maxX = -1e9f;
    for (int f = 0; f < 8 * 60; ++f) {
        w.Frame();
        minX = std::min(minX, walker.transform().position().x);
        maxX = std::max(maxX, walker.transform().position().x);
    }
    // A walker that had stepped off an edge would be lower than this.
    EXPECT_GT(walker.transform().position().y, 1.3f);
    // Both limits lie 0.7 inside the edges, so the walker has to come close to each end and turn
    // there.
    EXPECT_LT(minX, -2.3f);  // the plateau runs from x -3 to 1
    EXPECT_GT(maxX, 0.3f);
}

TEST_F(HazardsScene, TheSwordStrikesTheWalker) {
    GameObject& walker = Get("walker");
    EnemyHealth& health = *walker.GetComponent<EnemyHealth>();
    int before = health.health;
    w.Seconds(0.3f);
    // Read only now, because the walker has been moving and the character must be placed relative
    // to it.
    glm::vec3 at = walker.transform().position();
    Teleport({at.x - 0.95f, at.y + 0.35f, 0});  // facing it on the plateau
    w.Frame(2);
    Player::instance->Attacking();
    w.Seconds(0.3f);
    // One swing must cost exactly one health, even if the blade stays in contact for several
    // frames.
    EXPECT_EQ(health.health, before - 1);
    EXPECT_TRUE(Played("slash"));
    EXPECT_TRUE(Played("blood"));
}

TEST_F(HazardsScene, TheFlyerDropsBombsThatBurst) {
    w.Seconds(3.5f);
    EXPECT_EQ(Alive("Bomb"), 2);
    w.Seconds(2.5f);
    // At 6 s both bombs are gone, both bursts are still showing and no further bomb has dropped; a
    // change to the drop interval, fuse or burst time can upset these counts.
    EXPECT_EQ(Alive("Bomb"), 0);
    EXPECT_EQ(Alive("BombBurst"), 2);
}

TEST_F(HazardsScene, FallingSpikesAreTakenAwayWhereTheyLand) {
    w.Seconds(2.2f);
    EXPECT_EQ(Alive("FallingSpike"), 1);
    w.Seconds(1.5f);
    // At 3.7 s the first spike has been removed and the next has not yet fallen.
    EXPECT_EQ(Alive("FallingSpike"), 0);
}

TEST_F(HazardsScene, ThePlateDropsTheCeilingSpikesAndTheCharacterComesBack) {
    int before = hearts();
    Teleport({17, 1, 0});
    // The hit and the hiding come within 0.6 s and the return by 1.8 s, at x 14.2 instead of the
    // plate's 17.
    w.Seconds(0.6f);
    EXPECT_EQ(hearts(), before - 1);
    EXPECT_FALSE(hero->activeSelf());
    w.Seconds(1.2f);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_NEAR(hero->transform().position().x, 14.2f, 0.2f);
}

TEST_F(HazardsScene, TakingTheSwordItemBreaksTheGround) {
    Teleport({-12.5f, 1.3f, 0});
    // Measured from the teleport: by 0.5 s the item is taken and the ground still holds, by 2.5 s
    // the ground is gone, and by 3.5 s the canvas is showing.
    w.Seconds(0.5f);
    EXPECT_FALSE(Get("swordItem").activeSelf());
    EXPECT_TRUE(Get("breaking/Ground").activeSelf());
    w.Seconds(2);
    EXPECT_FALSE(Get("breaking/Ground").activeSelf());
    EXPECT_FALSE(Get("brokeCanvas").activeSelf());
    w.Seconds(1);
    EXPECT_TRUE(Get("brokeCanvas").activeSelf());
}

TEST_F(HazardsScene, TheLogCarriesTheCharacterAndTheCrumblingPlatformDropsIt) {
    GameObject& log = Get("log/Log");
    Teleport(log.transform().position() + glm::vec3(0, 0.9f, 0));
    w.Seconds(0.5f);
    // The log carries the character by becoming its parent, so leaving the log must undo that, as
    // checked after the next teleport.
    EXPECT_EQ(hero->parent(), &log);

    Teleport({37.5f, 0.9f, 0});
    w.Seconds(0.3f);
    EXPECT_EQ(hero->parent(), nullptr);
    // The platform still holds after 0.3 s and has let go by 1.8 s.
    EXPECT_TRUE(Get("crumbling").GetComponent<BoxCollider>()->enabled());
    w.Seconds(1.5f);
    EXPECT_FALSE(Get("crumbling").GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(hero->activeSelf());  // fell onto the spikes of the gap
}

}  // namespace
}  // namespace glowwood
