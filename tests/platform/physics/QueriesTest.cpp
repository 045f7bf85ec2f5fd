/*
 * Checks circle overlap queries against a small fixed scene and against a body in motion. Each
 * table case asks one question three ways, through the world's yes-or-no query, the static Physics
 * call and the query that lists colliders, and the answers have to agree. A last test makes sure
 * that results follow movement and switching without stale shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestWorld.h"
#include "platform/physics/Physics.h"

namespace glowwood::testing {
namespace {

struct OverlapCase {
    const char* name;
    glm::vec2 point;
    float radius;
    uint32_t mask;
    // In alphabetical order, since the names found are sorted before comparing. Empty means that
    // the yes-or-no queries must answer false.
    std::vector<std::string> hits;
};

class OverlapCircle : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void SetUp() override {
        // A 1x1 box on layer 3, a trigger circle on layer 4 under a moving
        // body, and a switched-off box on layer 3.
        GameObject& wall = Object("wall", {0, 0});
        wall.layer = 3;
        Box(wall, {1, 1});
        GameObject& carrier = Object("carrier", {5, 0});
        Body(carrier, 0);
        GameObject& sensor = Object("sensor", {0, 0}, &carrier);
        sensor.layer = 4;
        auto& circle = sensor.AddComponent<CircleCollider>();
        circle.radius = 0.5f;
        circle.isTrigger = true;
        GameObject& off = Object("off", {10, 0});
        off.layer = 3;
        Box(off, {1, 1}).SetEnabled(false);
        Step(1);
    }
};

TEST_P(OverlapCircle, FindsCollidersOnTheMaskedLayers) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(physics().OverlapCircle(c.point, c.radius, c.mask), !c.hits.empty());
    // Takes no world, yet has to give the same answer as this fixture's own.
    EXPECT_EQ(Physics::OverlapCircle(c.point, c.radius, c.mask), !c.hits.empty());
    std::vector<std::string> names;
    for (Collider* col : physics().OverlapCircleAll(c.point, c.radius, c.mask))
        names.push_back(col->gameObject().name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.hits);
}

constexpr uint32_t L3 = 1u << 3, L4 = 1u << 4, kAll = PhysicsWorld::kAllLayers;

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapCircle,
    ::testing::Values(OverlapCase{"inside", {0, 0}, 0.1f, L3, {"wall"}},
                      OverlapCase{"reaches_edge", {0.9f, 0}, 0.45f, L3, {"wall"}},
                      OverlapCase{"reaches_corner", {0.8f, 0.8f}, 0.43f, L3, {"wall"}},
                      OverlapCase{"short_of_corner", {0.8f, 0.8f}, 0.4f, L3, {}},
                      OverlapCase{"short_of_edge", {0.9f, 0}, 0.35f, L3, {}},
                      OverlapCase{"other_layer", {0, 0}, 0.1f, L4, {}},
                      OverlapCase{"trigger_counts", {5.9f, 0}, 0.45f, L4, {"sensor"}},
                      OverlapCase{"both", {2.5f, 0}, 2.1f, L3 | L4, {"sensor", "wall"}},
                      OverlapCase{"switched_off", {10, 0}, 1, kAll, {}},
                      OverlapCase{"empty_mask", {0, 0}, 1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, OverlapFollowsABodyThatMovedAndAColliderSwitchedBackOn) {
    GameObject& crate = Object("crate", {0, 0});
    Body(crate, 0).SetVelocity({50, 0});  // one unit per step
    Box(crate, {1, 1});
    Step(2);
    // After two steps the crate covers x from 1.5 to 2.5, clear of the origin.
    EXPECT_FALSE(physics().OverlapCircle({0, 0}, 0.1f));
    EXPECT_TRUE(physics().OverlapCircle({2, 0}, 0.1f));

    BoxCollider& box = *crate.GetComponent<BoxCollider>();
    box.SetEnabled(false);
    // No step runs in between: switching the collider must show in queries at once.
    EXPECT_FALSE(physics().OverlapCircle(glm::vec2(crate.transform().position()), 0.1f));
    box.SetEnabled(true);
    EXPECT_TRUE(physics().OverlapCircle(glm::vec2(crate.transform().position()), 0.1f));
}

}  // namespace
}  // namespace glowwood::testing
