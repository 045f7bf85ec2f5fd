// What is set at run time reaches Box2D, and what is not set costs nothing:
// the physics world is told of changes instead of looking for them.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestWorld.h"
#include "platform/physics/ChainCollider.h"
#include "platform/physics/Register.h"
#include "platform/scene/Reflection.h"

namespace glowwood::testing {
namespace {

// The half extents and centre of a box fixture's polygon.
glm::vec4 BoxOf(const b2Fixture& f) {
    // The cast holds for box fixtures only; a circle or chain has no such vertex list.
    const auto& poly = static_cast<const b2PolygonShape&>(*f.GetShape());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < poly.m_count; ++i) {
        lo = glm::min(lo, glm::vec2(poly.m_vertices[i].x, poly.m_vertices[i].y));
        hi = glm::max(hi, glm::vec2(poly.m_vertices[i].x, poly.m_vertices[i].y));
    }
    // Half extents in x and y, centre in z and w. A 1 by 1 box with offset (0.5, 0) spans x from 0
    // to 1, which gives (0.5, 0.5, 0.5, 0).
    return {(hi - lo) / 2.0f, (hi + lo) / 2.0f};
}

struct FieldCase {
    const char* name;
    std::function<void(BoxCollider& box, CircleCollider& circle, ChainCollider& chain)> set;
    // Must read the value from the Box2D fixture and not from the component, whose field changes
    // at once and would prove nothing.
    std::function<bool(PhysicsWorld& physics, BoxCollider& box, CircleCollider& circle,
                       ChainCollider& chain)>
        reached;
};

class FieldsSetLater : public PhysicsTest, public ::testing::WithParamInterface<FieldCase> {};

// Each case is asked three times: before the set, right after it and after one step. The first
// answer must be no, or the value was there from the start and the test would show nothing.
TEST_P(FieldsSetLater, ReachBox2DInTheNextStep) {
    const FieldCase& c = GetParam();
    GameObject& crate = Object("crate", {0, 0});
    Body(crate, 0);
    BoxCollider& box = Box(crate, {1, 1});
    GameObject& ball = Object("ball", {5, 0});
    auto& circle = ball.AddComponent<CircleCollider>();
    GameObject& ground = Object("ground", {0, -10});
    auto& chain = ground.AddComponent<ChainCollider>();
    chain.SetLoops({{{-5, -1}, {5, -1}, {5, 0}, {-5, 0}}});
    Step(1);
    ASSERT_FALSE(c.reached(physics(), box, circle, chain));
    c.set(box, circle, chain);
    EXPECT_FALSE(c.reached(physics(), box, circle, chain)) << "not before the step";
    Step(1);
    EXPECT_TRUE(c.reached(physics(), box, circle, chain));
}

// Writes a registered field the way an animation track does: through its
// address, then the follow-up the field reflection gives.
void WriteLikeATrack(Behaviour& b, const char* type, const char* field, float value) {
    // The registry is shared by the whole process, so the components are registered only if no
    // earlier caller has done so.
    if (!Registry::Global().Find(type)) RegisterPhysicsComponents(Registry::Global());
    // Type and field must both be registered, as neither result is checked, and the field must
    // hold a float because the write goes straight to its address.
    const FieldInfo* f = Registry::Global().Find(type)->Field(field);
    *static_cast<float*>(f->address(b)) = value;
    // A write through the address goes past whatever an ordinary assignment to the field does, so
    // this follow-up is what tells physics of the change. A field may have none.
    if (f->written) f->written(b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldsSetLater,
    ::testing::Values(
        FieldCase{
            "friction", [](auto& box, auto&, auto&) { box.friction = 0.1f; },
            [](auto&, auto& box, auto&, auto&) { return box.fixture()->GetFriction() == 0.1f; }},
        FieldCase{"bounciness", [](auto&, auto& circle, auto&) { circle.bounciness = 0.5f; },
                  [](auto&, auto&, auto& circle, auto&) {
                      return circle.fixture()->GetRestitution() == 0.5f;
                  }},
        FieldCase{"size",
                  [](auto& box, auto&, auto&) {
                      box.size = {2, 3};
                  },
                  [](auto&, auto& box, auto&, auto&) {
                      // The values are compared exactly, which works because halves of these sizes
                      // and offsets have no rounding in a float.
                      return BoxOf(*box.fixture()) == glm::vec4(1, 1.5f, 0, 0);
                  }},
        FieldCase{"offset",
                  [](auto& box, auto&, auto&) {
                      box.offset = {0.5f, 0};
                  },
                  [](auto&, auto& box, auto&, auto&) {
                      return BoxOf(*box.fixture()) == glm::vec4(0.5f, 0.5f, 0.5f, 0);
                  }},
        FieldCase{"radius", [](auto&, auto& circle, auto&) { circle.radius = 0.8f; },
                  [](auto&, auto&, auto& circle, auto&) {
                      return circle.fixture()->GetShape()->m_radius == 0.8f;
                  }},
        FieldCase{"trigger", [](auto& box, auto&, auto&) { box.isTrigger = true; },
                  [](auto&, auto& box, auto&, auto&) { return box.fixture()->IsSensor(); }},
        FieldCase{
            "loops",
            [](auto&, auto&, auto& chain) {
                chain.SetLoops({{{-5, -1}, {5, -1}, {5, 0}, {0, 1}, {-5, 0}}});
            },
            [](auto&, auto&, auto&, auto& chain) {
                // Box2D closes a loop by storing the first vertex again at the end. The first
                // outline had four corners and so a count of 5, which keeps the two apart.
                return static_cast<const b2ChainShape&>(*chain.fixture()->GetShape()).m_count ==
                       6;  // five corners and the first again
            }},
        FieldCase{
            "animated",
            [](auto& box, auto&, auto&) { WriteLikeATrack(box, "BoxCollider", "friction", 0.25f); },
            [](auto&, auto& box, auto&, auto&) { return box.fixture()->GetFriction() == 0.25f; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counter goes up by one for each collider looked at. Movement by physics alone adds nothing,
// mirroring the crate adds 1, and moving the lift adds 3 for its decks, which makes 4 in all.
TEST_F(PhysicsTest, WhatNothingChangedIsNotLookedAt) {
    // A row of ground boxes, a crate resting on it, a lift of three boxes
    // under one parent.
    for (int i = 0; i < 40; ++i) Box(Object("tile", {i - 20.0f, -0.5f}), {1, 1});
    GameObject& crate = Object("crate", {0, 0.5f});
    RigidBody& rb = Body(crate);
    Box(crate, {1, 1});
    GameObject& lift = Object("lift", {0, 5});
    for (int i = 0; i < 3; ++i) Box(Object("deck", {i - 1.0f, 0}, &lift), {1, 0.2f});
    Step(1);
    // Read after the first step, so that the making of the colliders is not counted.
    const size_t before = physics().updates();
    rb.SetVelocity({2, 0});  // moved by physics only
    Step(20);
    EXPECT_EQ(physics().updates(), before);

    crate.transform().SetLocalScale({-1, 1, 1});  // the character turning round
    Step(1);
    EXPECT_EQ(physics().updates(), before + 1);
    lift.transform().SetPosition({0, 6, 0});
    Step(1);
    EXPECT_EQ(physics().updates(), before + 4);
    // The count alone could be right with shapes left behind, so the decks are looked for at their
    // new height and at the old one.
    EXPECT_TRUE(physics().OverlapCircle({1, 6}, 0.05f));
    EXPECT_FALSE(physics().OverlapCircle({1, 5}, 0.05f));
}

// Hears stays only.
class StayCount : public Behaviour {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

// The set of listeners must follow components that are added, destroyed, disabled and enabled
// while a touch is under way. Two steps pass first, so that the enter is over before anyone
// listens.
TEST_F(PhysicsTest, BehavioursAddedOrRemovedStartOrStopHearing) {
    GameObject& area = Object("area", {0, 0});
    Box(area, {4, 4}, true);
    GameObject& mover = Object("mover", {0, 0});
    Body(mover, 0);
    Box(mover, {1, 1});
    Step(2);

    Ref<ContactLog> log(area.AddComponent<ContactLog>());  // readable after its destroy
    auto& stays = mover.AddComponent<StayCount>();
    Step(3);
    EXPECT_EQ(log->Count("stay"), 3);
    EXPECT_EQ(stays.stays, 3);
    EXPECT_EQ(log->Count("enter"), 0) << "it came after the enter";

    // A class the world cannot see into (attached as it is) hears all.
    auto unknown = std::make_shared<ContactLog>();
    mover.AttachComponent(unknown);
    // The log still hears the first of the next two steps and then goes, so its count ends at 3 +
    // 1 = 4, while the one attached as it is hears both. The disabled counter stays at 3.
    world.Destroy(*log);  // at the end of the next frame
    stays.SetEnabled(false);
    Step(2);
    EXPECT_EQ(log->Count("stay"), 4);
    EXPECT_EQ(stays.stays, 3);
    EXPECT_EQ(unknown->Count("stay"), 2);
    // The touch never ended, so the counter goes on with the very next step and needs no new
    // enter.
    stays.SetEnabled(true);
    Step(1);
    EXPECT_EQ(stays.stays, 4);
}

// Which hooks a class overrides, worked out from the class.
class OnlyBegins : public Behaviour {
public:
    void OnCollisionBegin(Collider&) override {}
};
// Has one hook from its base class and one of its own that is private; both have to be found.
class BeginsAndTriggerLeaves : public OnlyBegins {
private:
    void OnTriggerLeave(Collider&) override {}
};

// The hooks are a set of bits worked out from the class, so that physics can pass over behaviours
// that would do nothing with a contact. Plain components such as RigidBody have none.
TEST(ContactHooks, AreThoseTheClassOverrides) {
    EXPECT_EQ(Behaviour::ContactHooksOf<Behaviour>(), 0);
    EXPECT_EQ(Behaviour::ContactHooksOf<BoxCollider>(), 0);
    EXPECT_EQ(Behaviour::ContactHooksOf<RigidBody>(), 0);
    EXPECT_EQ(Behaviour::ContactHooksOf<StayCount>(), kTriggerStay);
    EXPECT_EQ(Behaviour::ContactHooksOf<OnlyBegins>(), kCollisionBegin);
    EXPECT_EQ(Behaviour::ContactHooksOf<BeginsAndTriggerLeaves>(), kCollisionBegin | kTriggerLeave);
    EXPECT_EQ(Behaviour::ContactHooksOf<ContactLog>(), kAllContactHooks);
    EXPECT_EQ(Behaviour::Make<StayCount>()->contactHooks(), kTriggerStay);
    // Made without Make, the object was never told its own class. It claims all hooks, which costs
    // some empty calls but loses no event.
    EXPECT_EQ(std::make_shared<StayCount>()->contactHooks(), kAllContactHooks);
}

}  // namespace
}  // namespace glowwood::testing

namespace glowwood::testing {
namespace {

// Three steps run before timing is on and two after it is off, so 5 are timed while the world
// counts all 10. The sums can still be read once timing is off.
TEST_F(PhysicsTest, StepTimesAddUpTheStepsWhileOn) {
    Box(Object("ground", {0, -0.5f}), {20, 1});
    Step(3);
    EXPECT_EQ(physics().stepTimes().steps, 0);
    physics().SetTiming(true);
    Step(5);
    physics().SetTiming(false);
    Step(2);
    const PhysicsWorld::StepTimes& t = physics().stepTimes();
    EXPECT_EQ(t.steps, 5);
    EXPECT_GE(t.totalMs, t.longestMs);
    EXPECT_EQ(world.physicsSteps(), 10);
}

}  // namespace
}  // namespace glowwood::testing
