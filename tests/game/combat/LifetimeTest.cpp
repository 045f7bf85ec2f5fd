#include <gtest/gtest.h>

#include "game/combat/Lifetime.h"
#include "platform/core/SceneSource.h"
#include "support/TestWorld.h"
#include "BuildPaths.h"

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

// Spawned effects play one short clip that ends by hiding them; they go just
// before it ends (a hidden object's timers stand still), or a long fight
// piles them up.
TEST(Lifetime, SpawnedEffectsRemoveThemselves) {
    TestWorld w;
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    for (const char* name :
         {"BombBurst", "DeathPuff", "Debris", "EnemyPoof", "HitFlash", "RespawnGlow", "SlashBlood",
          "SlashCross", "SlashRing", "SlashSpark", "SlashStar", "SpiderDustFX", "TeleportFX",
          "BossVanishFX", "BombBurstFX", "WeaponHitFX", "BossDeathFX", "PickupFX"}) {
        Ref<GameObject> fx = w.world().Spawn(TemplateRef{name}, glm::vec3(0.0f));
        ASSERT_TRUE(fx) << name;
        w.Seconds(0.2f);
        EXPECT_TRUE(fx) << name;
        w.Seconds(1.0f);
        EXPECT_FALSE(fx) << name << " is still there after its clip";
    }
    for (const std::string& line : w.log()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace glowwood
