// Ground made of chains: outlines whose edges know their neighbours.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/ChainCollider.h"

namespace glowwood::testing {
namespace {

using Loops = std::vector<std::vector<glm::vec2>>;

// A slab 40 wide from y = -2 to 0 whose top has a corner at every whole x
// (as ground traced cell by cell would be, before its straight runs are
// joined), with a hole from x = -1 to 1, y = -1.5 to -0.5.
Loops Slab() {
    // The outer loop runs anticlockwise and the hole clockwise, so the solid side is on the left
    // of every edge in both. The outer loop has 2 + 41 = 43 corners.
    std::vector<glm::vec2> outer{{-20, -2}, {20, -2}};
    for (int x = 20; x >= -20; --x) outer.push_back({static_cast<float>(x), 0});
    return {outer, {{-1, -1.5f}, {-1, -0.5f}, {1, -0.5f}, {1, -1.5f}}};
}

class Chains : public PhysicsTest {
protected:
    ChainCollider& Ground(GameObject& o, Loops loops = Slab()) {
        auto& chain = o.AddComponent<ChainCollider>();
        chain.SetLoops(std::move(loops));
        return chain;
    }
    // Box2D contacts that touch now.
    int TouchingContacts() {
        // Box2D also lists pairs whose bounding boxes merely overlap, hence the count of touching
        // ones only. Each edge of a chain makes a contact of its own, so one crate can count
        // several times.
        int n = 0;
        for (b2Contact* c = physics().box2d().GetContactList(); c; c = c->GetNext())
            n += c->IsTouching();
        return n;
    }
};

struct ChainOverlapCase {
    const char* name;
    glm::vec2 point;
    float radius;
    // One bit for each layer: the ground is on layer 3, so only a mask with the bit 1 << 3 finds
    // it.
    uint32_t mask;
    bool hit;
};

class ChainOverlap : public Chains, public ::testing::WithParamInterface<ChainOverlapCase> {};

// A Box2D chain is only a line with no inside, so a small circle deep in the ground touches none
// of its edges. The query has to work out the inside from the loops, and the yes-or-no form must
// agree with the list form.
TEST_P(ChainOverlap, CountsTheInsideOfTheOutlinesAsSolid) {
    const ChainOverlapCase& c = GetParam();
    GameObject& ground = Object("ground", {0, 0});
    ground.layer = 3;
    Ground(ground);
    Step(1);
    EXPECT_EQ(physics().OverlapCircle(c.point, c.radius, c.mask), c.hit);
    std::vector<Collider*> found = physics().OverlapCircleAll(c.point, c.radius, c.mask);
    // Once, however many of its edges are near.
    EXPECT_EQ(found, c.hit ? std::vector<Collider*>{ground.GetComponent<ChainCollider>()}
                           : std::vector<Collider*>{});
}

constexpr uint32_t L3 = 1u << 3;

// The circle 0.5 above the top reaches it with radius 0.55 but not with 0.45. From the middle of
// the hole, floor and ceiling are 0.5 away, so 0.4 stays clear and 0.6 touches. At (5, -1) the
// nearest edge is a whole unit off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainOverlap,
    ::testing::Values(ChainOverlapCase{"deep_inside", {5, -1}, 0.1f, L3, true},
                      ChainOverlapCase{"reaches_the_top", {0.5f, 0.5f}, 0.55f, L3, true},
                      ChainOverlapCase{"short_of_the_top", {0.5f, 0.5f}, 0.45f, L3, false},
                      ChainOverlapCase{"many_edges_near", {0, 0.2f}, 3, L3, true},
                      ChainOverlapCase{"in_the_hole", {0, -1}, 0.4f, L3, false},
                      ChainOverlapCase{"reaches_out_of_the_hole", {0, -1}, 0.6f, L3, true},
                      ChainOverlapCase{"other_layer", {5, -1}, 0.1f, 1u << 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Box2D sees two contacts, one for each edge under the crate, but behaviours must hear of one
// touch between two colliders. Of the twelve steps, the ten before the teleport give ten
// continues, and the end comes in step 11, the first after it.
TEST_F(Chains, ABoxOnTwoEdgesIsOneContactThatBeginsAndEndsOnce) {
    GameObject& ground = Object("ground", {0, 0});
    ChainCollider& chain = Ground(ground);
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& crate = Object("crate", {0, 0.5f});  // on the corner at x = 0
    Body(crate);
    Box(crate, {1, 1});
    auto& crateLog = crate.AddComponent<ContactLog>();
    Step(5);
    // Loops set anew are chains made anew; the touch goes on.
    const size_t reshapes = physics().reshapes();
    // New loops replace the chain in Box2D and with it the old contacts. Passed on as they are,
    // these would sound like an end and a second begin, which the logs below rule out.
    chain.SetLoops(Slab());
    Step(5);
    EXPECT_EQ(physics().reshapes(), reshapes + 1);
    // Makes sure of the premise: with a single Box2D contact the test would pass without showing
    // that two are merged.
    ASSERT_EQ(TouchingContacts(), 2) << "the crate should rest on two edges";
    crate.transform().SetPosition({0, 30, 0});
    Step(2);
    for (ContactLog* log : {&groundLog, &crateLog}) {
        EXPECT_EQ(log->Steps("begin"), std::vector<int64_t>{1});
        EXPECT_EQ(log->Count("continue"), 10);
        EXPECT_EQ(log->Steps("end"), std::vector<int64_t>{11});
    }
}

// The crate starts 0.05 above the ground and settles first, so that its resting height is measured
// and not assumed. It then goes from x = -18 to 12, well short of the slab's end at 20.
TEST_F(Chains, ABoxDrivenOverTheCornersDoesNotCatch) {
    // On a row of separate boxes the same crate trips at a joint and tumbles.
    GameObject& ground = Object("ground", {0, 0});
    Ground(ground);
    GameObject& crate = Object("crate", {-18, 0.5f});
    RigidBody& rb = Body(crate);
    Box(crate, {0.9f, 0.9f});
    Step(10);
    const float rest = crate.transform().position().y;  // on the shapes' skins
    float bump = 0, slowest = 15;
    for (int i = 0; i < 100; ++i) {  // 30 units, over 30 corners
        // Only x is driven; y is passed through so that gravity and any kick from a corner still
        // show. Speed is read after the step, so a catch shows as a drop below 15 before the next
        // push hides it.
        rb.SetVelocity({15, rb.velocity().y});
        Step(1);
        bump = std::max(bump, std::abs(crate.transform().position().y - rest));
        slowest = std::min(slowest, rb.velocity().x);
    }
    EXPECT_LT(bump, 1e-3f);
    EXPECT_GT(slowest, 14.9f);  // what friction takes in a step, no more
    EXPECT_NEAR(rb.angle(), 0.0f, 1e-2f);
}

TEST_F(Chains, AMirroredChainStillHoldsFromAbove) {
    // Mirrored, the loops run the other way round: turned back, their edges
    // still push from the open side.
    GameObject& flip = Object("flip", {0, 0});
    flip.transform().SetLocalScale({-1, 1, 1});
    GameObject& ground = Object("ground", {0, 0}, &flip);
    Ground(ground);
    GameObject& crate = Object("crate", {3, 2});
    Body(crate);
    Box(crate, {1, 1});
    // Two seconds, while the fall of 1.5 units takes little more than half of one. Edges that
    // faced the wrong way would let the crate through, and it would be far below 0.5 by now.
    Step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

// One bad loop takes the whole collider out of physics, for contacts and queries alike, with one
// message however many steps pass. Setting good loops brings it back without another message.
TEST_F(Chains, BadLoopsAreLeftOutUntilFixed) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    GameObject& ground = Object("ground", {0, 0});
    ChainCollider& chain = Ground(ground);
    GameObject& crate = Object("crate", {3, 0.5f});
    Body(crate);
    Box(crate, {1, 1});
    Step(5);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    chain.SetLoops({{{0, 0}, {1, 0}}});
    // In 0.6 seconds of free fall the crate drops about 1.8 units, which takes its centre well
    // below the old top at 0.
    Step(30);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(
        lines[0].find("ChainCollider on \"ground\": loop 0 needs at least 3 corners; left out"),
        std::string::npos)
        << lines[0];
    EXPECT_LT(crate.transform().position().y, 0.0f);  // nothing holds it up
    EXPECT_FALSE(physics().OverlapCircle({5, -1}, 0.1f));

    chain.SetLoops(Slab());
    // The crate has fallen into where the slab returns, so it is lifted above the top before the
    // step that builds the chain again.
    crate.transform().SetPosition({3, 2, 0});
    Step(80);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(physics().OverlapCircle({5, -1}, 0.1f));
    EXPECT_EQ(lines.size(), 1u);
    Log::SetSink(std::move(previous));
}

struct LoopsCase {
    const char* name;
    Loops loops;
    const char* problem;
};

// Needs no world: the check is a static function on the loops alone.
class LoopsProblem : public ::testing::TestWithParam<LoopsCase> {};

TEST_P(LoopsProblem, NamesTheLoopAndTheCorner) {
    EXPECT_EQ(ChainCollider::LoopsProblem(GetParam().loops), GetParam().problem);
}

const float kNaN = std::nanf("");

// Loops and corners count from 0. The edge from (1, 1) to (1, 1.005) is 0.005 long and is named by
// its first corner, 2. The closing edge back to corner 0 is named by the last corner, 3. NaN and a
// coordinate of 200000 share one message.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopsProblem,
    ::testing::Values(LoopsCase{"fine", Slab(), ""}, LoopsCase{"none", {}, ""},
                      LoopsCase{"two_corners",
                                {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}}},
                                "loop 1 needs at least 3 corners"},
                      LoopsCase{"short_edge",
                                {{{0, 0}, {1, 0}, {1, 1}, {1, 1.005f}}},
                                "loop 0: the edge from corner 2 is shorter than 0.01"},
                      LoopsCase{"closing_edge_short",
                                {{{0, 0}, {1, 0}, {1, 1}, {0, 0.001f}}},
                                "loop 0: the edge from corner 3 is shorter than 0.01"},
                      LoopsCase{"not_a_number",
                                {{{0, 0}, {kNaN, 0}, {1, 1}}},
                                "loop 0: corner 1 must be numbers of at most 100000"},
                      LoopsCase{"too_far",
                                {{{0, 0}, {2e5f, 0}, {1, 1}}},
                                "loop 0: corner 1 must be numbers of at most 100000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glowwood::testing
