/*
 * Runs small worlds step by step and checks that bodies, forces, masses, colliders and transforms
 * agree with Box2D and with results worked out by hand. The tests build objects, advance in steps
 * of 0.02 seconds, then compare the components, the transforms or the Box2D fixtures beneath them.
 * A first step comes before a Box2D body or fixture is read, since the body does not exist until
 * then. Changes to transforms and shapes are checked after a further step, while calls such as
 * SetMass and SetEnabled are checked at once. The last suite feeds in bad values and captures the
 * log.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestWorld.h"
#include "platform/core/Log.h"

namespace glowwood::testing {
namespace {

using Bodies = PhysicsTest;

glm::vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

// Pushes with a force from its OnPhysicsStep, as the game's behaviours do.
class Pusher : public Behaviour {
public:
    glm::vec2 force{0};
    void OnPhysicsStep() override { GetComponent<RigidBody>()->AddForce(force); }
};

// One push: the force is applied anew in each of the steps to a body of the given mass.
struct ForceCase {
    float mass;
    glm::vec2 force;
    int steps;
};

class AddForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// With gravity off, the only change in velocity is force / mass * 0.02 for each step. For mass
// 0.2, force (-4, 1) and 7 steps that is (-20, 5) * 0.14 = (-2.8, 0.7).
TEST_P(AddForce, ChangesVelocityByForceOverMassTimesStepEachStep) {
    const ForceCase& c = GetParam();
    GameObject& o = Object("o", {0, 0});
    RigidBody& rb = Body(o, 0);
    rb.SetMass(c.mass);
    Box(o, {0.5f, 2});
    o.AddComponent<Pusher>().force = c.force;
    Step(c.steps);
    glm::vec2 expected = c.force / c.mass * 0.02f * static_cast<float>(c.steps);
    // The tolerance is absolute for expected speeds up to 1 and grows in proportion above that, so
    // large results are not failed for float rounding.
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-4f * std::max(1.0f, std::abs(expected.x)));
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-4f * std::max(1.0f, std::abs(expected.y)));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddForce,
                         ::testing::Values(ForceCase{1, {10, 0}, 1}, ForceCase{2.5f, {0, 30}, 1},
                                           ForceCase{0.2f, {-4, 1}, 7},
                                           ForceCase{80, {1000, -500}, 3}));

// Forces add up until a step uses them, then are gone. With mass 2, one force of 10 gives 10 / 2 *
// 0.02 = 0.1; two together add 0.2, which makes 0.3; the last step adds nothing.
TEST_F(Bodies, ForcesAddedWithNoStepBetweenAllActInTheNextStep) {
    GameObject& o = Object("o", {0, 0});
    RigidBody& rb = Body(o, 0);
    rb.SetMass(2);
    Box(o, {1, 1});
    rb.AddForce({10, 0});  // before its body exists: kept for it
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-6f);
    rb.AddForce({10, 0});
    rb.AddForce({10, 0});
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 0.3f, 1e-6f);
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 0.3f, 1e-6f) << "a force lasts one step";
}

// Ten steps are 0.2 seconds of fall, so full gravity gives -1.962 and a scale of a half gives
// -0.981. The bodies have no colliders, so nothing can stop them.
TEST_F(Bodies, GravityScaleScalesTheFall) {
    GameObject& a = Object("a", {0, 0});
    RigidBody& full = Body(a, 1);
    GameObject& b = Object("b", {5, 0});
    RigidBody& half = Body(b, 0.5f);
    Step(10);
    EXPECT_NEAR(full.velocity().y, -9.81f * 0.2f, 1e-4f);
    EXPECT_NEAR(half.velocity().y, -9.81f * 0.1f, 1e-4f);
}

struct MassCase {
    const char* name;
    float mass;
    bool circle;
    // Adds a large trigger well to one side, which would pull the centre of mass over if it had
    // any weight.
    bool withTriggerChild;
};

class Mass : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

// Box2D works out mass from the area and density of the fixtures, so the set mass has to win over
// that result when the body is made, when the mass changes and when a shape changes.
TEST_P(Mass, IsExactlyTheSetMassWhateverTheShapes) {
    const MassCase& c = GetParam();
    GameObject& o = Object("o", {0, 0});
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetMass(c.mass);
    if (c.circle) {
        o.AddComponent<CircleCollider>().radius = 0.3f;
    } else {
        Box(o, {2, 1});
    }
    if (c.withTriggerChild) {
        GameObject& zone = Object("zone", {3, 0}, &o);
        Box(zone, {4, 4}, true);
    }
    Step(1);
    b2Body* body = rb.body();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetMass(), c.mass);
    // A trigger weighs nothing: the centre stays where the solid shape is.
    EXPECT_NEAR(body->GetLocalCenter().x, 0, 1e-6f);

    // Box2D gives the inertia about the body's origin. Taking off mass times the squared distance
    // to the centre leaves the inertia about the centre, which grows in step with the mass.
    float inertia =
        body->GetInertia() - c.mass * b2Dot(body->GetLocalCenter(), body->GetLocalCenter());
    // The new mass must be on the Box2D body at once: no step comes between this call and the
    // checks. Inertia has to triple too, or the body would turn too easily for its weight.
    rb.SetMass(c.mass * 3);
    EXPECT_FLOAT_EQ(body->GetMass(), c.mass * 3);
    EXPECT_NEAR(body->GetInertia(), inertia * 3, 1e-5f * inertia);

    // Shapes that change keep the mass.
    if (auto* box = o.GetComponent<BoxCollider>()) box->size = {4, 4};
    // The new box size is taken up in this step. In the circle case the object has no box, so the
    // step runs with its shape unchanged.
    Step(1);
    EXPECT_FLOAT_EQ(body->GetMass(), c.mass * 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mass,
                         ::testing::Values(MassCase{"box", 3, false, false},
                                           MassCase{"circle", 0.5f, true, false},
                                           MassCase{"box_and_trigger", 70, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box2D resets the mass data of a body when its rotation is fixed or its type changes, and a
// kinematic body has no mass there. The set mass of 4 must therefore be put back each time, also
// after the trip through Kinematic.
TEST_F(Bodies, FixedRotationKeepsTheMass) {
    GameObject& o = Object("o", {0, 0});
    RigidBody& rb = Body(o);
    rb.SetMass(4);
    Box(o, {1, 2});
    Step(1);
    rb.SetFixedRotation(true);
    EXPECT_FLOAT_EQ(rb.body()->GetMass(), 4);
    rb.SetBodyType(BodyType::Kinematic);
    rb.SetBodyType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(rb.body()->GetMass(), 4);
}

// Uses a world of its own for each pass, so the sleeping setting is in place before any body
// exists. The crate of height 1 comes to rest with its centre at 0.5 + 0.5 = 1.
TEST_F(Bodies, ABoxFallsAndComesToRestOnStaticGround) {
    for (bool sleeping : {true, false}) {
        World w;
        w.System<PhysicsWorld>().SetSleepingAllowed(sleeping);
        GameObject& ground = w.CreateObject("ground");
        ground.AddComponent<BoxCollider>().size = {20, 1};  // top at y = 0.5
        GameObject& crate = w.CreateObject("crate");
        crate.transform().SetLocalPosition({1, 5, 3});
        RigidBody& rb = crate.AddComponent<RigidBody>();
        crate.AddComponent<BoxCollider>();
        // Four seconds: the fall of 4 units takes about 0.9, and the rest is ample for the half
        // second of stillness after which Box2D lets a body sleep.
        for (int i = 0; i < 200; ++i) w.Frame(0.02f);
        glm::vec3 p = crate.transform().position();
        EXPECT_NEAR(p.y, 1.0f, 0.02f);
        EXPECT_NEAR(p.x, 1.0f, 1e-4f);
        EXPECT_EQ(p.z, 3.0f) << "depth is kept";
        EXPECT_NEAR(glm::length(rb.velocity()), 0, 1e-3f);
        EXPECT_NEAR(crate.transform().angle2D(), 0, 1e-3f);
        EXPECT_EQ(rb.awake(), !sleeping);
        // Compared exactly, not within a tolerance: the transform must hold the body's own
        // numbers, or small differences could be taken for a move by hand.
        EXPECT_EQ(glm::vec2(p), rb.position()) << "the transform shows the body";
    }
}

// 50 steps of 0.02 at 1 radian per second make a turn of 1 radian. Gravity is off and nothing
// touches the wheel.
TEST_F(Bodies, ATurningBodyTurnsItsTransform) {
    GameObject& o = Object("wheel", {0, 0});
    RigidBody& rb = Body(o, 0);
    o.AddComponent<CircleCollider>();
    Step(1);
    rb.SetAngularVelocity(1.0f);
    Step(50);
    EXPECT_NEAR(rb.angle(), 1.0f, 1e-4f);
    EXPECT_NEAR(o.transform().angle2D(), rb.angle(), 1e-5f);
}

// The new place is taken over before the step moves the body: x is 10 plus one step at speed 1, so
// 10.02. The transform is set in degrees while the body's angle is read in radians.
TEST_F(Bodies, SettingATransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject& o = Object("o", {0, 0});
    RigidBody& rb = Body(o, 0);
    Box(o, {1, 1});
    Step(1);
    rb.SetVelocity({1, 0});
    Step(1);
    o.transform().SetPosition({10, 20, 0});
    o.transform().SetLocalEulerAngles({0, 0, 90});
    Step(1);
    EXPECT_NEAR(rb.position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.position().y, 20, 1e-4f);
    EXPECT_NEAR(rb.angle(), glm::radians(90.0f), 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
    EXPECT_NEAR(o.transform().position().x, 10.02f, 1e-4f);
}

// The crate starts at rest on the ground, whose top is at 0.5, and sleeps within the 100 steps.
// Box2D does not move a sleeping body, so a teleport that failed to wake it would leave it hanging
// at y = 3. Awake, it falls about 0.2 in ten steps.
TEST_F(Bodies, ASleepingBodyWakesWhenTeleported) {
    GameObject& ground = Object("ground", {0, 0});
    Box(ground, {20, 1});
    GameObject& crate = Object("crate", {0, 1});
    RigidBody& rb = Body(crate);
    Box(crate, {1, 1});
    Step(100);
    ASSERT_FALSE(rb.awake());
    crate.transform().SetPosition({0, 3, 0});
    Step(10);
    EXPECT_LT(crate.transform().position().y, 2.9f) << "falls again";
}

struct CarriedCase {
    const char* name;
    bool rigid;  // a dynamic body, or a collider with a static body of its own
};

class Carried : public PhysicsTest, public ::testing::WithParamInterface<CarriedCase> {};

// Only the parent's transform is ever set here, yet the rider's shape has to follow. Its local
// place (1, 0) under a parent at (3, 2) is (4, 2); with the parent turned by 90 degrees it becomes
// (3, 3).
TEST_P(Carried, ByAMovingParent) {
    GameObject& platform = Object("platform", {0, 0});
    GameObject& rider = Object("rider", {1, 0}, &platform);
    RigidBody* rb = GetParam().rigid ? &Body(rider, 0) : nullptr;
    Box(rider, {0.5f, 0.5f});
    Step(1);
    platform.transform().SetPosition({3, 2, 0});
    Step(1);
    // Overlap queries ask for the shapes in the physics world, so they show that the collider
    // itself moved and left nothing behind at its old place.
    EXPECT_TRUE(physics().OverlapCircle({4, 2}, 0.1f));
    EXPECT_FALSE(physics().OverlapCircle({1, 0}, 0.1f));
    if (rb) {
        EXPECT_NEAR(rb->position().x, 4, 1e-5f);
        EXPECT_NEAR(rb->position().y, 2, 1e-5f);
    }
    // Turning the parent turns and moves the rider with it.
    platform.transform().SetLocalEulerAngles({0, 0, 90});
    Step(1);
    EXPECT_TRUE(physics().OverlapCircle({3, 3}, 0.1f));
}

INSTANTIATE_TEST_SUITE_P(Riders, Carried,
                         ::testing::Values(CarriedCase{"dynamic_body", true},
                                           CarriedCase{"static_collider", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// To cover 0.5 in one step of 0.02 the body needs a speed of 25. That speed must be gone
// afterwards, or the lift would go on rising in the next step.
TEST_F(Bodies, KinematicMovePositionArrivesInOneStepAndPushes) {
    GameObject& lift = Object("lift", {0, 0});
    RigidBody& rb = lift.AddComponent<RigidBody>();
    rb.SetBodyType(BodyType::Kinematic);
    Box(lift, {4, 1});
    Step(1);
    rb.MovePosition({0, 0.5f});
    Step(1);
    EXPECT_NEAR(rb.position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(lift.transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-6f) << "the move's speed lasts one step";
}

// Shapes in the body's frame: the four corners of a box fixture.
std::vector<glm::vec2> Corners(const BoxCollider& box) {
    auto* poly = static_cast<const b2PolygonShape*>(box.fixture()->GetShape());
    std::vector<glm::vec2> out;
    for (int i = 0; i < poly->m_count; ++i) out.push_back(V(poly->m_vertices[i]));
    // Sorted by x, then y, so that the expected lists do not depend on where Box2D starts the
    // polygon. The x values are compared exactly: corners meant to share an x must be equal to the
    // last bit to come out in the listed order.
    std::sort(out.begin(), out.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

// A failed size check leaves only this helper, before the loop can index past the shorter list;
// the calling test goes on.
void ExpectCorners(const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << i;
    }
}

// A centred box looks the same mirrored, so turning a character round should not cost a new
// fixture. The count is read after the first step so that the initial build is left out of it.
TEST_F(Bodies, MirroringASymmetricBoxNeedsNoRebuildAndKeepsItInPlace) {
    GameObject& hero = Object("hero", {0, 1});
    Body(hero, 0).SetFixedRotation(true);
    BoxCollider& box = Box(hero, {1, 2});
    Step(1);
    size_t before = physics().reshapes();
    for (int turn = 0; turn < 6; ++turn) {
        glm::vec3 s = hero.transform().localScale();
        hero.transform().SetLocalScale({-s.x, s.y, s.z});
        Step(1);
        ExpectCorners(Corners(box), {{-0.5f, -1}, {-0.5f, 1}, {0.5f, -1}, {0.5f, 1}});
    }
    EXPECT_EQ(physics().reshapes(), before);
    box.size = {1, 2};  // the same value: nothing to do
    Step(1);
    EXPECT_EQ(physics().reshapes(), before);
}

// Expected corners are in the frame of the hero's body, which holds the sword's fixture as well.
// The body box spans x from 0 to 1 and the blade from 1 to 2; mirrored they span -1 to 0 and -2 to
// -1.
TEST_F(Bodies, MirroringMirrorsOffsetsAndChildColliders) {
    GameObject& hero = Object("hero", {0, 0});
    Body(hero, 0).SetFixedRotation(true);
    BoxCollider& body = Box(hero, {1, 1});
    body.offset = {0.5f, 0};
    GameObject& sword = Object("sword", {1.5f, 0}, &hero);
    BoxCollider& blade = Box(sword, {1, 0.2f}, true);
    Step(1);
    ExpectCorners(Corners(body), {{0, -0.5f}, {0, 0.5f}, {1, -0.5f}, {1, 0.5f}});
    hero.transform().SetLocalScale({-1, 1, 1});
    Step(1);
    ExpectCorners(Corners(body), {{-1, -0.5f}, {-1, 0.5f}, {0, -0.5f}, {0, 0.5f}});
    ExpectCorners(Corners(blade), {{-2, -0.1f}, {-2, 0.1f}, {-1, -0.1f}, {-1, 0.1f}});
    // At x = -1.8 there is only the blade, so this also shows that overlap queries find triggers.
    EXPECT_TRUE(physics().OverlapCircle({-1.8f, 0}, 0.05f));
    EXPECT_FALSE(physics().OverlapCircle({1.8f, 0}, 0.05f));

    // A half turn about the vertical axis mirrors the same way.
    hero.transform().SetLocalScale({1, 1, 1});
    hero.transform().SetLocalEulerAngles({0, 180, 0});
    Step(1);
    ExpectCorners(Corners(body), {{-1, -0.5f}, {-1, 0.5f}, {0, -0.5f}, {0, 0.5f}});
}

// Size and scale multiply, whichever is set last: a 1 by 1 box scaled by (2, 3) has half extents 1
// and 1.5, and with size (2, 1) it has 2 and 1.5.
TEST_F(Bodies, ScaleAndSizeChangesReshapeTheCollider) {
    GameObject& o = Object("o", {0, 0});
    BoxCollider& box = Box(o, {1, 1});
    Step(1);
    o.transform().SetLocalScale({2, 3, 1});
    Step(1);
    ExpectCorners(Corners(box), {{-1, -1.5f}, {-1, 1.5f}, {1, -1.5f}, {1, 1.5f}});
    box.size = {2, 1};
    Step(1);
    ExpectCorners(Corners(box), {{-2, -1.5f}, {-2, 1.5f}, {2, -1.5f}, {2, 1.5f}});

    GameObject& ball = Object("ball", {5, 0});
    auto& circle = ball.AddComponent<CircleCollider>();
    circle.radius = 0.5f;
    Step(1);
    ball.transform().SetLocalScale({-1, 3, 1});
    Step(1);
    // A circle cannot be stretched, so an uneven scale still gives one radius: 0.5 * 3 = 1.5,
    // neither shrunk nor made negative by the -1 on x.
    EXPECT_FLOAT_EQ(circle.fixture()->GetShape()->m_radius, 1.5f);
}

// A collider belongs to the nearest enabled RigidBody on its object or above it, and without one
// it stays in physics unattached. Turning a body off or on moves its colliders at once; a body
// newly added or a changed parent is checked after a step.
TEST_F(Bodies, AColliderMovesBetweenBodiesAsRigidBodiesComeAndGo) {
    GameObject& hero = Object("hero", {0, 0});
    RigidBody& rb = Body(hero, 0);
    GameObject& hand = Object("hand", {1, 0}, &hero);
    BoxCollider& box = Box(hand, {0.5f, 0.5f});
    Step(1);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    rb.SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_TRUE(box.inPhysics());
    rb.SetEnabled(true);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    // A RigidBody of its own, nearer than the parent's.
    RigidBody& own = Body(hand, 0);
    Step(1);
    EXPECT_EQ(box.attachedRigidbody(), &own);
    EXPECT_EQ(rb.colliders().size(), 0u);
    // Moved under another parent with no body: a static body of its own.
    own.SetEnabled(false);
    hand.SetParent(nullptr);
    Step(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    hand.SetParent(&hero);
    Step(1);
    // The hand's own body is still disabled, so the search passes it by and finds the hero's
    // again.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    EXPECT_TRUE(physics().OverlapCircle(glm::vec2(hand.transform().position()), 0.1f));
}

// Values Box2D cannot take (some stop the game inside Box2D) come from a
// scene or from code: each is told once, naming the object, and the world
// goes on.
struct BadCase {
    const char* name;
    std::function<void(GameObject&)> setUp;  // before the first step
    std::function<void(GameObject&)> atRun;  // between steps
    const char* told;                        // in the log line
};

class BadValues : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

// The same bad value stays in place over many steps, so a warning given in each step would show up
// as more than one line. The checks look for a quoted name and for the word that tells which value
// was refused.
TEST_P(BadValues, AreToldOnceAndMadeHarmless) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    const BadCase& c = GetParam();
    GameObject& ground = Object("ground", {0, -1});
    Box(ground, {20, 1});
    GameObject& o = Object("crate", {0, 1});
    Body(o);
    GameObject& part = Object("part", {1, 0}, &o);
    Box(part, {1, 1});
    c.setUp(o);
    Step(3);
    c.atRun(o);
    Step(20);
    // Put back before the first ASSERT, which leaves the test when it fails: the capturing sink
    // refers to the local list and must not outlive it.
    Log::SetSink(std::move(previous));
    ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
    EXPECT_NE(lines[0].find("\""), std::string::npos);
    EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
    EXPECT_TRUE(std::isfinite(o.transform().position().y));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Fills the phase that a case does not use, since the test calls both functions without asking
// whether they are set.
auto Nothing = [](GameObject&) {};
// Relies on the test having made "part" as the first child, with its box, before setUp runs;
// neither is checked here.
BoxCollider& PartBox(GameObject& o) {
    return *o.children()[0]->GetComponent<BoxCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(BadCase{"zero_size_off_centre",
                              [](GameObject& o) {
                                  PartBox(o).size = {0, 0};
                              },
                              Nothing, "size"},
                      BadCase{"size_set_to_nan", Nothing,
                              [](GameObject& o) {
                                  PartBox(o).size = {kNaN, 1};
                              },
                              "size"},
                      BadCase{"negative_friction", [](GameObject& o) { PartBox(o).friction = -1; },
                              Nothing, "friction"},
                      BadCase{"radius_zero",
                              [](GameObject& o) { o.AddComponent<CircleCollider>().radius = 0; },
                              Nothing, "radius"},
                      BadCase{"mass_zero",
                              [](GameObject& o) { o.GetComponent<RigidBody>()->SetMass(0); },
                              Nothing, "SetMass"},
                      BadCase{"position_nan", Nothing,
                              [](GameObject& o) {
                                  // One bad coordinate is enough: NaN spreads through each sum it
                                  // enters, so it has to be stopped before it reaches the body.
                                  o.transform().SetPosition({kNaN, 0, 0});
                              },
                              "not a number"},
                      BadCase{"force_nan", Nothing,
                              [](GameObject& o) {
                                  o.GetComponent<RigidBody>()->AddForce({kNaN, 0});
                              },
                              "AddForce"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glowwood::testing
