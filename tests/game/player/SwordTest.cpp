/*
 * Calls PlayerAttack's trigger handlers by hand and checks what a hit produces: a shake, one
 * sound, spawned effects, recoil on the character and knockback on the struck object. The fixture
 * hangs a tagged sword area and its tip under the hero of CombatWorld. A test places a target,
 * runs a frame, clears what was recorded so far and only then delivers the hit. Forces become
 * visible as velocity only after a further physics step. The last test leaves the sword area out
 * and checks how PlayerSword follows the store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/CombatWorld.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerSword.h"
#include "game/progress/Keys.h"
#include "platform/core/Random.h"

namespace glowwood {
namespace {

class SwordTest : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        GameObject& area = w.Object("Sword", hero);
        area.tag = "Sword";
        area.transform().SetLocalPosition({0.5f, 0, 0});
        GameObject& tip = w.Object("Tip", &area);
        tip.transform().SetLocalPosition({0.4f, 0.1f, 0});
        attack = &w.Add<PlayerAttack>(area);
        // The index is the last character of each name, so the tests can read back from a spawned
        // "FX3" that entry 3 was picked.
        for (int i = 0; i < 5; ++i) attack->attackFX.push_back({"FX" + std::to_string(i)});
        attack->fxPosition = Ref<GameObject>(tip);
        // This frame lets the new components start; whatever that records is then dropped, so that
        // tests count only their own hits.
        w.Frame();
        ForgetAll();
    }

    PlayerAttack* attack = nullptr;
};

TEST_F(SwordTest, EachTagGetsItsShakeSoundEffectsRecoilAndKnockback) {
    struct Row {
        const char* tag;
        std::vector<std::string> sounds;  // one of them
        float volume;
        int fxChoices;
        bool fxAtTarget;
        bool livingFx;
        float recoil;
        float knockBack;
    };
    const Row rows[] = {
        {"Box", {"boxhit1", "boxhit2"}, 1, 3, true, false, 2000, 0},
        {"Tower", {"boxhit1", "boxhit2"}, 1, 3, false, false, 4000, 0},
        {"SpikeCanAttack", {"gearhit1"}, 0.7f, 4, false, false, 4000, 0},
        {"Enemy", {"blood1", "blood2", "blood3"}, 0.7f, 4, false, true, 1000, 2500},
        {"BozWeapon", {"gearhit1"}, 0.7f, 4, false, false, 5000, 0},
    };
    const float sides[] = {1, -1, 0};  // the struck object right of, left of, at the character
    for (const Row& row : rows)
        for (float side : sides) {
            SCOPED_TRACE(std::string(row.tag) + " on side " + std::to_string(side));
            hero->transform().SetPosition({0, 0.5f, 0});
            // The previous round left recoil in the body. Without this reset it would add to the
            // velocity measured below.
            body->SetVelocity({0, 0});
            GameObject& target = Target(row.tag, {side * 1.5f, 4, 0});
            w.Frame();
            ForgetAll();

            attack->OnTriggerEnter(*target.GetComponent<BoxCollider>());
            // A lower bound only, because a tag that shakes twice may draw the same trigger both
            // times and then shows as one.
            EXPECT_GE(ShortShakeTriggers(), 1);
            auto plays = Plays();
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_NE(std::find(row.sounds.begin(), row.sounds.end(), plays[0].clip),
                      row.sounds.end())
                << plays[0].clip;
            EXPECT_FLOAT_EQ(plays[0].volume, row.volume);

            ASSERT_EQ(spawns.spawned.size(), row.livingFx ? 2u : 1u);
            // "FX2" gives 2, which passes for 3 choices, while "FX3" passes only for 4. FX4 is
            // outside both ranges: it is the extra effect expected for a living target.
            int pick = spawns.spawned[0].name.back() - '0';
            EXPECT_TRUE(pick >= 0 && pick < row.fxChoices) << spawns.spawned[0].name;
            if (row.livingFx) {
                EXPECT_EQ(spawns.spawned[1].name, "FX4");
            }
            glm::vec3 at = row.fxAtTarget ? target.transform().position()
                                          : w.world().Find("Tip")->transform().position();
            for (const Spawned& s : spawns.spawned) EXPECT_EQ(s.at, at);

            Step();  // forces act over the next physics step
            // Velocity gained is force / mass * step time. For "Box" on the right that is 2000 / 2
            // * 0.02 = 20, directed left. On side 0 the expected value is zero, so a target
            // straight above gives no sideways push.
            EXPECT_NEAR(body->velocity().x, -side * row.recoil / 2 * 0.02f, 1e-3f);  // mass 2
            RigidBody& struck = *target.GetComponent<RigidBody>();
            // Knockback points away from the character: an "Enemy" on the right gains 2500 * 0.02
            // = 50, and the other tags gain nothing.
            EXPECT_NEAR(struck.velocity().x, side * row.knockBack * 0.02f, 1e-3f);  // mass 1
            w.world().Destroy(target);
        }
}

TEST_F(SwordTest, TheLastBossWeaponShakesTwice) {
    // A seed whose first two shakes pick different triggers, so that two
    // shakes show as both triggers set.
    uint64_t seed = 1;
    for (;; ++seed) {
        Random::Seed(seed);
        int a = Random::Range(0, 2);
        if (Random::Range(0, 2) != a) break;
    }
    GameObject& weapon = Target("BozWeapon", {2, 4, 0});
    GameObject& spikes = Target("SpikeCanAttack", {2, 4, 0});
    w.Frame();
    ForgetAll();
    // Seeding again replays the draws tested in the loop. This works only as long as the shakes
    // take the first two draws of a hit.
    Random::Seed(seed);
    attack->OnTriggerEnter(*weapon.GetComponent<BoxCollider>());
    EXPECT_EQ(ShortShakeTriggers(), 2);
    ForgetAll();
    // The same seed with a tag that shakes once is the control: a single trigger shows.
    Random::Seed(seed);
    attack->OnTriggerEnter(*spikes.GetComponent<BoxCollider>());
    EXPECT_EQ(ShortShakeTriggers(), 1);
}

TEST_F(SwordTest, UnknownTagsAndLeavingAreIgnored) {
    // "box" differs from "Box" only in case, so this also pins that tags are matched exactly.
    for (const char* tag : {"Untagged", "Pet", "Player", "box"}) {
        SCOPED_TRACE(tag);
        GameObject& thing = Target(tag, {1.5f, 4, 0});
        w.Frame();
        ForgetAll();
        attack->OnTriggerEnter(*thing.GetComponent<BoxCollider>());
        attack->OnTriggerLeave(*thing.GetComponent<BoxCollider>());
        EXPECT_TRUE(Plays().empty());
        EXPECT_TRUE(spawns.spawned.empty());
        EXPECT_EQ(ShortShakeTriggers(), 0);
        // A force would show only after a step, so the zero velocities below mean something only
        // once it has run.
        Step();
        EXPECT_EQ(body->velocity().x, 0);
        EXPECT_EQ(thing.GetComponent<RigidBody>()->velocity().x, 0);
    }
}

TEST_F(CombatWorld, SwordShowsItsButtonAndLayerOnceCollected) {
    GameObject& button = w.Object("attack button");
    button.SetActive(false);
    PlayerSword& sword = w.Add<PlayerSword>(*hero);
    sword.btnAttack = Ref<GameObject>(button);
    w.Frame(3);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(heroAnim->GetLayerWeight(1), 0);

    // The key arrives while the component is already running, so reading the store only at start
    // would not pass.
    w.store().SetString(keys::kSword, "true");
    w.Frame();
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(heroAnim->GetLayerWeight(1), 1);
}

}  // namespace
}  // namespace glowwood
