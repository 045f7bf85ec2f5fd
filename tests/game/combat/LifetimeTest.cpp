#include <gtest/gtest.h>

#include "game/combat/Lifetime.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

TEST(Lifetime, AnEffectRemovesItselfAfterItsTimeAndWaitsWhilePaused) {
    TestWorld w;
    GameObject& fx = w.Object("spark");
    w.Add<Lifetime>(fx).seconds = 0.5f;
    Ref<GameObject> ref(&fx);
    w.Seconds(0.3f);
    Time::scale = 0;  // paused: the effect stays
    w.Seconds(2.0f);
    EXPECT_TRUE(ref);
    Time::scale = 1;
    w.Seconds(0.1f);
    EXPECT_TRUE(ref);
    w.Seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace glowwood
