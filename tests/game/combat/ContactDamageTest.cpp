/*
 * Hands the character's collider straight to OnCollisionBegin of enemies, falling objects and
 * bombs, and checks the cost in hearts, the effect, sounds, shake, knockback and removal. A test
 * builds its danger with Danger(), runs a frame, clears the records with ForgetAll() and then
 * makes the touch. What the touch does at once is read before another frame runs; the push and the
 * removal are read after a physics step or a frame. Table rows share one world, so each row
 * restores the hearts and clears away what the row before it left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/combat/Bomb.h"
#include "game/combat/CombatWorld.h"
#include "game/combat/DestroyFallObject.h"
#include "game/combat/Enemy.h"

namespace glowwood {
namespace {

class ContactDamageTest : public CombatWorld {
protected:
    // A danger of the given kind at x, above the character's reach, with its
    // effect and knockback set.
    ContactDamage& Danger(const std::string& kind, float x) {
        GameObject& o = w.Object(kind);
        o.transform().SetPosition({x, 3, 0});
        ContactDamage* d = nullptr;
        // kind must be one of these three names: the pointer starts as null and is dereferenced
        // below.
        if (kind == "Enemy") d = &w.Add<Enemy>(o);
        if (kind == "DestroyFallObject") d = &w.Add<DestroyFallObject>(o);
        if (kind == "Bomb") {
            Bomb& b = w.Add<Bomb>(o);
            // A fuse far longer than the tests that use this helper, so a bomb goes off here by
            // touch and not by time.
            b.timeToDestroy = 100;
            d = &b;
        }
        d->fx = {"HitFx"};
        d->knockBackX = 300;
        d->knockBackY = 200;
        return *d;
    }
};

TEST_F(ContactDamageTest, EveryKindCostsAHeartWithEffectShakeSoundsAndKnockback) {
    struct Case {
        const char* kind;
        float dangerX;  // the character stands at x 0
        int pushX;      // sign of the character's x velocity after the push
        bool destroyed;
    };
    const Case cases[] = {
        {"Enemy", -1, +1, false},
        {"Enemy", 1, -1, false},
        {"Enemy", 0, 0, false},  // right above: no knockback at all
        {"DestroyFallObject", -1, +1, true},
        {"DestroyFallObject", 0, 0, true},
        {"Bomb", 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at x " + std::to_string(c.dangerX));
        // The row before left 2 hearts, a moved character and a push, so all three are put back.
        health->health = 3;
        hero->transform().SetPosition({0, 0.5f, 0});
        body->SetVelocity({0, 0});
        w.Frame();
        ContactDamage& d = Danger(c.kind, c.dangerX);
        // Taken before the touch because a Ref turns false when its object is destroyed, while d
        // must not be used after that.
        Ref<GameObject> danger(d.gameObject());
        w.Frame();
        ForgetAll();

        // No frame runs between this call and the checks up to the death state, so hearts, effect,
        // shake and sounds must all come from within the call.
        d.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, 2);
        ASSERT_EQ(spawns.spawned.size(), 1u);
        EXPECT_EQ(spawns.spawned[0].name, "HitFx");
        // The effect appears on the character, not on the danger that carries its template.
        EXPECT_EQ(spawns.spawned[0].at, hero->transform().position());
        EXPECT_EQ(ShortShakeTriggers(), 1);
        auto plays = Plays();
        ASSERT_EQ(plays.size(), 2u);
        // Either hurt clip will do, but the order is fixed: the hurt sound first, then the blood.
        EXPECT_TRUE(plays[0].clip == "takedamage1" || plays[0].clip == "takedamage2");
        EXPECT_EQ(plays[1], (Played{"blood1", 1}));
        EXPECT_FALSE(InDeathState());

        Step();  // the push acts over the next physics step
        float vx = body->velocity().x;
        if (c.pushX == 0) {
            EXPECT_EQ(vx, 0);
        } else {
            // The knockback is a force: 300 / 2 * 0.02 gives 3 units a second, away from the
            // danger, so a danger at x -1 pushes towards +3.
            EXPECT_NEAR(vx, c.pushX * 300 / 2.0f * 0.02f, 1e-3f);  // mass 2, one step
            // Only the sign is checked, since gravity also works on y during the step.
            EXPECT_GT(body->velocity().y, 0);
        }
        EXPECT_EQ(static_cast<bool>(danger), !c.destroyed);
        // An enemy outlives its touch and is removed here, so the next row starts with one danger.
        if (danger) w.world().Destroy(*danger);
    }
}

// One mistake, one heart: a bomb's hit gives a moment of grace in which the
// other bomb of its pair, or an enemy it knocks the character into, costs
// nothing; other dangers give none, and the grace runs out.
TEST_F(ContactDamageTest, ABombsHitGivesAMomentOfGraceAndNothingElseDoes) {
    struct Case {
        const char* first;
        const char* second;
        float between;  // seconds
        int hearts;     // left of 4
    };
    // Traced for the second row: 4 hearts, the bomb takes one, the enemy 0.5 s later takes none, 3
    // are left. With 1.1 s between two bombs both count and 2 are left, so the grace must end
    // between those two times.
    const Case cases[] = {
        {"Bomb", "Bomb", 0, 3},       // the pair of one drop
        {"Bomb", "Enemy", 0.5f, 3},   // knocked into an enemy
        {"Bomb", "Bomb", 1.1f, 2},    // the next drop, after the grace
        {"Enemy", "Bomb", 0, 2},      // an enemy's hit gives no grace
        {"Enemy", "Enemy", 0.1f, 2},  // an enemy hurts again
        {"DestroyFallObject", "DestroyFallObject", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        w.Seconds(1.2f);  // the last case's grace is over
        // Four hearts leave at least 2 after both hits, so no row comes near the character's
        // death.
        health->numOfHearts = 4;
        health->health = 4;
        ContactDamage& a = Danger(c.first, 1);
        ContactDamage& b = Danger(c.second, -1);
        Ref<GameObject> first(a.gameObject()), second(b.gameObject());
        w.Frame();
        ForgetAll();
        a.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, 3);
        // A gap of 0 runs no frame at all, so both touches fall into the same moment.
        if (c.between > 0) w.Seconds(c.between);
        b.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, c.hearts);
        for (Ref<GameObject>* o : {&first, &second})
            if (*o) w.world().Destroy(**o);
    }
}

TEST_F(ContactDamageTest, BombAtTheLastHeartBurstsKillsKnocksBackAndGoes) {
    health->health = 1;
    ContactDamage& bomb = Danger("Bomb", 1);
    Ref<GameObject> bombObject(bomb.gameObject());
    w.Frame();
    ForgetAll();

    // The last heart goes from 1 to 0 here, and both the burst and the death state must follow
    // before any frame runs.
    bomb.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, 0);
    ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"HitFx"});
    EXPECT_EQ(spawns.spawned[0].at, hero->transform().position());
    EXPECT_TRUE(InDeathState());
    Step();
    EXPECT_LT(body->velocity().x, 0);  // the knockback comes with the killing hit
    EXPECT_FALSE(bombObject);
}

TEST_F(ContactDamageTest, TouchAtZeroHeartsGoesNegativeWithoutASecondDeathThenClamps) {
    health->health = 0;
    ContactDamage& enemy = Danger("Enemy", 1);
    w.Frame();
    // The hit subtracts without a lower limit, 0 - 1 = -1; the clamp to 0 comes with the next
    // frame, so the two values must be read on either side of it.
    enemy.OnCollisionBegin(*heroBox);
    EXPECT_EQ(health->health, -1);
    EXPECT_TRUE(heroBox->enabled());
    EXPECT_EQ(heroSprite->color, (Color{0.2f, 0.5f, 0.5f, 1}));
    w.Frame();
    EXPECT_EQ(health->health, 0);
}

TEST_F(ContactDamageTest, OnlyTheCharacterIsHurt) {
    ContactDamage& fall = Danger("DestroyFallObject", 1);
    Ref<GameObject> fallObject(fall.gameObject());
    GameObject& box = Target("Box", {4, 3, 0});
    w.Frame();
    ForgetAll();
    // A falling object is used because it would vanish on touching the character; that it is still
    // there after a frame shows that its removal depends on who was hit.
    fall.OnCollisionBegin(*box.GetComponent<BoxCollider>());
    w.Frame();
    EXPECT_EQ(health->health, 3);
    EXPECT_TRUE(spawns.spawned.empty());
    EXPECT_TRUE(Plays().empty());
    EXPECT_TRUE(fallObject);
}

TEST_F(ContactDamageTest, BombFliesStraightAndBurstsHarmlesslyWhenItsFuseRunsOut) {
    GameObject& o = w.Object("bomb");
    o.transform().SetPosition({5, 6, 0});
    auto& rb = w.Add<RigidBody>(o);
    // Without gravity the upward speed stays at 1 for the whole flight, which the height check
    // below relies on.
    rb.SetGravityScale(0);
    w.Add<BoxCollider>(o).size = {0.3f, 0.3f};
    Bomb& bomb = w.Add<Bomb>(o);
    bomb.timeToDestroy = 0.5f;
    bomb.speedx = -100;
    bomb.speedy = 50;
    bomb.fx = {"Burst"};
    Ref<GameObject> alive(o);

    w.Seconds(0.3f);
    // The speeds are scaled by 0.02: -100 * 0.02 = -2 and 50 * 0.02 = 1.
    EXPECT_FLOAT_EQ(rb.velocity().x, -2);
    EXPECT_FLOAT_EQ(rb.velocity().y, 1);
    EXPECT_TRUE(spawns.spawned.empty());
    // 0.3 + 0.25 = 0.55 s, just past the fuse of 0.5 s.
    w.Seconds(0.25f);
    ASSERT_EQ(SpawnedNames(), std::vector<std::string>{"Burst"});
    // After 0.5 s the bomb is at x 5 - 1 = 4 and y 6 + 0.5 = 6.5; the tolerance covers a burst one
    // physics step early or late, 2 * 0.02 = 0.04.
    EXPECT_NEAR(spawns.spawned[0].at.x, 5 - 2 * 0.5f, 0.05f);
    EXPECT_NEAR(spawns.spawned[0].at.y, 6 + 1 * 0.5f, 0.05f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(health->health, 3);
}

TEST_F(ContactDamageTest, TheAssistModesNoDamageKeepsTheHeartsAndTheShakeCanBeOff) {
    struct Case {
        const char* noDamage;
        const char* shake;
        int hearts;
        int shakes;
    };
    // The rows are the four combinations of the two settings, to show that neither changes what
    // the other does.
    for (const Case& c : {Case{"", "", 2, 1}, Case{"true", "", 3, 1}, Case{"", "false", 2, 0},
                          Case{"true", "false", 3, 0}}) {
        SCOPED_TRACE(std::string(c.noDamage) + "/" + c.shake);
        w.store().SetString("nodamage", c.noDamage);
        w.store().SetString("screenshake", c.shake);
        health->health = 3;
        ContactDamage& enemy = Danger("Enemy", 1);
        w.Frame();
        ForgetAll();
        enemy.OnCollisionBegin(*heroBox);
        EXPECT_EQ(health->health, c.hearts);
        EXPECT_EQ(ShortShakeTriggers(), c.shakes);
        Step();
        EXPECT_LT(body->velocity().x, 0);  // knocked back all the same
        w.world().Destroy(enemy.gameObject());
        // Stops the push of this row, or it could satisfy the next row's knockback check.
        body->SetVelocity({0, 0});
        w.Frame();
    }
}

}  // namespace
}  // namespace glowwood
