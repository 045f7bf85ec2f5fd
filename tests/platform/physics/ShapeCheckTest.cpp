// Shapes Box2D cannot take never reach it: each is told in one line naming
// the object by its path, and the collider is left out of physics (nothing
// touches it, no query finds it, it weighs nothing) until it is fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestWorld.h"
#include "platform/core/Log.h"

namespace glowwood::testing {
namespace {

struct ShapeCase {
    const char* name;
    // Breaks the collider on `part` (a child of `crate`); `fix` undoes it.
    std::function<void(GameObject& crate, GameObject& part)> breakIt;
    std::function<void(GameObject& crate, GameObject& part)> fix;
    const char* told;
};

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(BadShapes, AreLeftOutUntilFixed) {
    const ShapeCase& c = GetParam();
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    world.SetSceneName("Yard");
    GameObject& ground = Object("ground", {0, -0.5f});
    Box(ground, {20, 1});
    // A crate resting on the ground on its one child's box.
    GameObject& crate = Object("crate", {0, 0.5f});
    Body(crate);
    GameObject& part = Object("part", {0, 0}, &crate);
    Box(part, {1, 1});
    auto& log = part.AddComponent<ContactLog>();
    Step(10);
    ASSERT_GT(log.Count("begin"), 0);
    ASSERT_TRUE(physics().OverlapCircle({0, 0.5f}, 0.1f, 1u << 0));

    c.breakIt(crate, part);
    Step(5);
    ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
    EXPECT_NE(lines[0].find("\"crate/part\" in scene \"Yard\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("left out of physics"), std::string::npos) << lines[0];
    EXPECT_EQ(log.Count("end"), 1);  // its touch with the ground ends
    for (Collider* found :
         physics().OverlapCircleAll(glm::vec2(part.transform().position()), 0.05f))
        EXPECT_NE(found, part.GetComponent<BoxCollider>());
    // With nothing to hold it up, the crate falls through the ground.
    Step(60);
    EXPECT_LT(crate.transform().position().y, -1.0f);
    EXPECT_TRUE(std::isfinite(crate.transform().position().y));

    // Fixed, it is back: it lands on (or pops out of) nothing and is found again.
    crate.transform().SetPosition({0, 3, 0});
    c.fix(crate, part);
    Step(80);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.1f);
    EXPECT_GE(log.Count("begin"), 2);
    Log::SetSink(std::move(previous));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
BoxCollider& PartBox(GameObject& part) {
    return *part.GetComponent<BoxCollider>();
}
void Restore(GameObject& crate, GameObject& part) {
    crate.transform().SetLocalScale({1, 1, 1});
    PartBox(part).size = {1, 1};
    part.transform().SetLocalScale({1, 1, 1});
    part.transform().SetLocalEulerAngles({0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapes,
    ::testing::Values(ShapeCase{"zero_size",
                                [](GameObject&, GameObject& p) {
                                    PartBox(p).size = {0, 1};
                                },
                                Restore, "size [0, 1] must be above 0"},
                      ShapeCase{"negative_size",
                                [](GameObject&, GameObject& p) {
                                    PartBox(p).size = {1, -2};
                                },
                                Restore, "size [1, -2]"},
                      ShapeCase{"size_not_a_number",
                                [](GameObject&, GameObject& p) {
                                    PartBox(p).size = {kNaN, 1};
                                },
                                Restore, "size [nan, 1]"},
                      ShapeCase{"huge_size",
                                [](GameObject&, GameObject& p) {
                                    PartBox(p).size = {1e9f, 1};
                                },
                                Restore, "at most 100000"},
                      ShapeCase{"scale_zero",
                                [](GameObject&, GameObject& p) {
                                    p.transform().SetLocalScale({0, 1, 1});
                                },
                                Restore, "a scale of 0"},
                      ShapeCase{"scale_huge",
                                [](GameObject&, GameObject& p) {
                                    p.transform().SetLocalScale({1e6f, 1, 1});
                                },
                                Restore, "more than 100000 across"},
                      ShapeCase{"scale_not_a_number",
                                [](GameObject&, GameObject& p) {
                                    p.transform().SetLocalScale({kNaN, 1, 1});
                                },
                                Restore, "not a number"},
                      // A turned box under a squashed body: a thin diamond whose corners are
                      // closer than Box2D merges them, so as a polygon it would stop the game.
                      ShapeCase{"sheared_flat",
                                [](GameObject& crate, GameObject& p) {
                                    crate.transform().SetLocalScale({1, 0.001f, 1});
                                    p.transform().SetLocalEulerAngles({0, 0, 45});
                                },
                                Restore, "shear it flat"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glowwood::testing
