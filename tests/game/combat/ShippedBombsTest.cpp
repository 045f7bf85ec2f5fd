// The first flyer of Chapter5Page0 drops its pair of bombs 0.6 apart: a
// character that stands right under it is hit by both in the same moment, and
// that one mistake costs one heart; the next drop costs the next.
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

TEST(ShippedBombs, APairOfBombsOnTheCharacterCostsOneHeart) {
    struct Case {
        int runFrames;  // running right from the start: where it stops under the flyer
        float x;        // about there (the flyer hangs at 8)
    };
    const Case cases[] = {{226, 7.4f}, {234, 8.0f}, {240, 8.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("standing at " + std::to_string(c.x));
        ShippedGame g;
        ASSERT_TRUE(g.Load("Chapter5Page0"));
        g.test().Frame(10);
        g.test().Send(InputEvent::KeyDown("Right"));
        g.test().Frame(c.runFrames);
        g.test().Send(InputEvent::KeyUp("Right"));
        g.test().Frame(200);
        ASSERT_NE(Player::instance.get(), nullptr);
        EXPECT_NEAR(Player::instance->transform().position().x, c.x, 0.1f);
        ASSERT_NE(PlayerHealth::Instance.get(), nullptr);
        EXPECT_EQ(PlayerHealth::Instance->health, 2);  // the first drop, both bombs on it
        g.test().Frame(300);
        EXPECT_EQ(PlayerHealth::Instance->health, 1);  // the next drop
    }
}

}  // namespace
}  // namespace glowwood
