/*
 * Touches enemies with a collider tagged Sword by calling OnTriggerEnter directly, and checks the
 * health count, the death effect and the sounds. One sword serves the whole table, while each row
 * gets a new enemy that goes either by dying or by hand at the end.
 */
#include <gtest/gtest.h>

#include "game/combat/CombatWorld.h"
#include "game/combat/EnemyHealth.h"

namespace glowwood {
namespace {

using EnemyHealthTest = CombatWorld;

TEST_F(EnemyHealthTest, DiesOnlyWhenASwordTouchBringsItToExactlyZero) {
    struct Case {
        int start;
        int touches;
        bool dies;
    };
    // Death needs a touch that lands on 0: from 3 the count runs 2, 1, 0 and the enemy dies, but
    // from 0 it runs -1, -2, -3 and never meets 0 again.
    const Case cases[] = {{3, 2, false}, {3, 3, true}, {1, 1, true}, {0, 3, false}, {-1, 2, false}};
    GameObject& sword = Target("Sword", {0, 3, 0});
    Collider& blade = *sword.GetComponent<BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", touches " + std::to_string(c.touches));
        GameObject& o = w.Object("enemy");
        o.transform().SetPosition({2, 1, 0});
        EnemyHealth& e = w.Add<EnemyHealth>(o);
        e.health = c.start;
        e.deathfx = {"Death"};
        Ref<GameObject> enemy(o);
        w.Frame();
        ForgetAll();

        for (int i = 0; i < c.touches; ++i) e.OnTriggerEnter(blade);
        // Read before the next frame, which takes a dead enemy away; from then on only the Ref may
        // be asked.
        EXPECT_EQ(e.health, c.start - c.touches);
        w.Frame();
        EXPECT_EQ(static_cast<bool>(enemy), !c.dies);
        if (c.dies) {
            ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Death"});
            EXPECT_EQ(spawns.spawned[0].at, glm::vec3(2, 1, 0));
            EXPECT_EQ(Plays(), (std::vector<Played>{{"enemygone", 1}, {"blood", 1}}));
        } else {
            EXPECT_TRUE(spawns.spawned.empty());
            EXPECT_TRUE(Plays().empty());
            w.world().Destroy(o);
        }
    }
}

TEST_F(EnemyHealthTest, OtherTagsDoNotCount) {
    GameObject& o = w.Object("enemy");
    EnemyHealth& e = w.Add<EnemyHealth>(o);
    // With one health left, a single touch wrongly counted would show at once.
    e.health = 1;
    w.Frame();
    e.OnTriggerEnter(*heroBox);
    EXPECT_EQ(e.health, 1);
}

}  // namespace
}  // namespace glowwood
