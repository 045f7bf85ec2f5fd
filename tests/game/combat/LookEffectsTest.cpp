/*
 * Checks two scripts that only add to the look of the game: one spawns an effect when its item is
 * switched off, the other runs a particle emitter from the motion of a box. The item gets a new
 * world for each way it can go. The box stays in one world and passes through rest, sliding and a
 * drop in that order, with each stage starting from the emitter state the last one left.
 */
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "game/combat/SpawnWhenHidden.h"
#include "game/level/BoxDust.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

int Count(const World& world, std::string_view name) {
    int n = 0;
    for (const auto& o : world.objects())
        if (!o->IsDestroyed() && o->name == name) ++n;
    return n;
}

// An item with a sparkle for when it is taken, in every way it can go.
TEST(SpawnWhenHidden, SparklesOnlyWhenTheGameSwitchesItOffDuringPlay) {
    struct Case {
        const char* what;
        int framesFirst;  // frames it lives before it goes
        void (*go)(TestWorld&, GameObject& item, GameObject& holder);
        int sparkles;
    };
    // Only switching off the item itself, after it has lived for some frames, gives a sparkle;
    // going along with its holder does not count.
    const Case cases[] = {
        {"taken", 2, [](TestWorld&, GameObject& item, GameObject&) { item.SetActive(false); }, 1},
        {"already collected (off before its first frame)", 0,
         [](TestWorld&, GameObject& item, GameObject&) { item.SetActive(false); }, 0},
        {"its holder hidden", 2,
         [](TestWorld&, GameObject&, GameObject& holder) { holder.SetActive(false); }, 0},
        {"removed with the scene", 2,
         [](TestWorld& w, GameObject&, GameObject& holder) { w.world().Destroy(holder); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.UseAssets(GLOWWOOD_ASSET_DIR);
        GameObject& holder = w.Object("holder");
        GameObject& item = w.Object("item", &holder);
        item.transform().SetPosition({2, 3, 0});
        w.Add<SpawnWhenHidden>(item).fx = TemplateRef{"PickupFX"};
        // With 0 frames only the world's pending work is run, so the item is switched off before
        // it has had a frame.
        if (c.framesFirst == 0) w.world().RunPending();
        w.Frame(c.framesFirst);
        c.go(w, item, holder);
        w.Frame();
        EXPECT_EQ(Count(w.world(), "PickupFX"), c.sparkles);
        if (c.sparkles) {
            const GameObject* fx = w.world().Find("PickupFX");
            ASSERT_NE(fx, nullptr);
            EXPECT_EQ(fx->transform().position(), glm::vec3(2, 3, 0));
        }
    }
}

// A box on a floor, pushed along, then lifted and dropped.
TEST(BoxDust, ScrapesWhileItSlidesAndPuffsWhereItDrops) {
    TestWorld w;
    GameObject& floor = w.Object("floor");
    // The floor is 1 high and centred at -0.5, so its top is at 0 and the box, centred at 0.5,
    // starts at rest on it.
    floor.transform().SetPosition({0, -0.5f, 0});
    w.Add<BoxCollider>(floor).size = {100, 1};
    GameObject& box = w.Object("box");
    box.transform().SetPosition({0, 0.5f, 0});
    auto& body = w.Add<RigidBody>(box);
    body.SetFixedRotation(true);
    w.Add<BoxCollider>(box).size = {1, 1};
    GameObject& under = w.Object("dust", &box);
    auto& dust = w.Add<ParticleEmitter>(under);
    dust.rate = 30;
    dust.maxParticles = 100;
    w.Add<BoxDust>(box).dust = Ref<ParticleEmitter>(dust);
    w.Seconds(0.5f);
    EXPECT_FALSE(dust.emitting);
    struct Slide {
        float speed;
        bool scrapes;
        float angle;  // thrown back, against the motion
    };
    // The angles mirror each other, 180 - 25 = 155. The last slide is too slow to scrape and
    // leaves the angle at the 25 set by the one before, so the order of the rows matters.
    for (const Slide& s : {Slide{2, true, 155}, Slide{-2, true, 25}, Slide{0.2f, false, 25}}) {
        for (int i = 0; i < 5; ++i) {
            // Set again before each frame, since friction would slow the box.
            body.SetVelocity({s.speed, 0});
            w.Frame();
        }
        EXPECT_EQ(dust.emitting, s.scrapes) << s.speed;
        EXPECT_EQ(dust.angle, s.angle) << s.speed;
    }
    // Removes the particles of the slides, so that the count below holds only the puff.
    dust.Clear();
    box.transform().SetPosition({0, 3, 0});
    body.SetVelocity({0, 0});
    int puff = 0;
    // Stops at the first frame that shows particles, which gives the size of a single burst. At
    // the scraping rate of 30 a second, 4 particles would take about 0.13 s.
    for (int frame = 0; frame < 120 && puff == 0; ++frame) {
        w.Frame();
        puff = static_cast<int>(dust.particles().size());
    }
    EXPECT_GE(puff, 4);  // a drop of 2.5 lands at about 7 units a second
    EXPECT_LE(puff, 10);
}

}  // namespace
}  // namespace glowwood
