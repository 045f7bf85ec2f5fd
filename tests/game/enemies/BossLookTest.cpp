/*
 * Spawns each boss from its template, lowers its health by one and follows the flash and the
 * sparks through their whole course. BossLook is told nothing: it has to see the change by
 * comparing health between frames, so each change here is followed by a frame before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include "game/enemies/BossLook.h"
#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "platform/render/Particles.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Each shipped boss flashes and throws sparks when it loses health, and only
// then; what its rules read is untouched.
TEST(BossLook, EachBossFlashesWhenItLosesHealth) {
    for (const char* name : {"Spider", "LastBoz", "Butterfly"}) {
        SCOPED_TRACE(name);
        InlineScenes scenes;
        TestWorld w;
        w.world().SetSceneSource(&scenes);
        GameObject* boss = w.world().Spawn(TemplateRef{name}, {0, 50, 0}).get();
        ASSERT_NE(boss, nullptr);
        auto* look = boss->GetComponent<BossLook>();
        ASSERT_NE(look, nullptr);
        // Each boss keeps its health in its own component type, so the pointer gives the rest of
        // the test one way to change it.
        int* health = nullptr;
        if (auto* s = boss->GetComponent<Spider>()) health = &s->health;
        if (auto* b = boss->GetComponent<Butterfly>()) health = &b->health;
        if (auto* l = boss->GetComponent<LastBoz>()) health = &l->health;
        ASSERT_NE(health, nullptr);
        *health = 200;
        // Lets the look take 200 as its starting point; the jump from the template's value must
        // not show as a hit.
        w.Frame(2);
        ASSERT_TRUE(look->flash && look->sparks);
        EXPECT_EQ(look->flash->color.a, 0.0f);
        EXPECT_TRUE(look->sparks->particles().empty());

        *health -= 1;
        w.Frame();
        const float dt = TestWorld::kFrame;
        // The flash starts at `peak` and fades in a straight line, and one frame of it has already
        // passed. With a peak of 0.8, a time of 0.2 and a frame of 0.02 it would be 0.72.
        EXPECT_NEAR(look->flash->color.a, look->peak * (look->flashTime - dt) / look->flashTime,
                    1e-5);
        EXPECT_EQ(static_cast<int>(look->sparks->particles().size()), look->sparkCount);
        // Together with the frame above this runs past the end of the fade, so alpha must be
        // exactly 0.
        w.Seconds(look->flashTime);
        EXPECT_EQ(look->flash->color.a, 0.0f);
        EXPECT_EQ(look->Health(0), 199);
        // Health going up (a phase, a refill) is no hit.
        *health += 5;
        w.Frame();
        EXPECT_EQ(look->flash->color.a, 0.0f);
    }
}

}  // namespace
}  // namespace glowwood
