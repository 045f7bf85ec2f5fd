#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace glowwood::testing {
namespace {

using Contacts = PhysicsTest;

// The stay (or continue) hooks came on every step from `first` to `last`.
void ExpectEveryStep(const std::vector<int64_t>& steps, int64_t first, int64_t last) {
    ASSERT_EQ(static_cast<int64_t>(steps.size()), last - first + 1);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], first + static_cast<int64_t>(i));
}

struct LifecycleCase {
    const char* name;
    bool trigger;
    const char *enter, *stay, *leave;
};

class ContactLifecycle : public PhysicsTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(ContactLifecycle, EnterOnceStayEveryStepLeaveOnceOnBothSides) {
    const LifecycleCase& c = GetParam();
    // A static area, and a box resting in it (trigger) or on it (solid).
    GameObject& area = Object("area", {0, 0});
    Box(area, {4, 1}, c.trigger);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Object("mover", {0, c.trigger ? 0.0f : 1.0f});
    Body(mover, c.trigger ? 0.0f : 1.0f);
    Box(mover, {1, 1});
    auto& moverLog = mover.AddComponent<ContactLog>();

    Step(5);
    mover.transform().SetPosition({0, 50, 0});  // away, all at once
    Step(3);

    for (ContactLog* log : {&areaLog, &moverLog}) {
        EXPECT_EQ(log->Steps(c.enter), std::vector<int64_t>{1});
        ExpectEveryStep(log->Steps(c.stay), 1, 5);
        EXPECT_EQ(log->Steps(c.leave), std::vector<int64_t>{6});
        EXPECT_EQ(static_cast<int>(log->entries.size()), 7) << "no hooks of the other kind";
    }
    EXPECT_EQ(areaLog.entries.front().other, "mover");
    EXPECT_EQ(moverLog.entries.front().other, "area");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactLifecycle,
                         ::testing::Values(LifecycleCase{"trigger", true, "enter", "stay", "leave"},
                                           LifecycleCase{"solid", false, "begin", "continue",
                                                         "end"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What takes a collider out of physics while it is inside a trigger.
enum class Removal { Deactivate, Destroy, DisableCollider, DisableBody };

class LeavingPhysics : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(LeavingPhysics, OtherSideGetsOneLeaveAndTheGoneSideNothing) {
    GameObject& area = Object("area", {0, 0});
    Box(area, {4, 4}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Object("mover", {0, 0});
    RigidBody& rb = Body(mover, 0);
    BoxCollider& box = Box(mover, {1, 1});
    // Held by a Ref: its data stays readable after a destroy.
    Ref<ContactLog> moverLogRef(mover.AddComponent<ContactLog>());
    ContactLog& moverLog = *moverLogRef;
    Step(3);
    ASSERT_EQ(areaLog.Count("stay"), 3);

    int64_t leaveStep = 4;
    switch (GetParam()) {
        case Removal::Deactivate:
            mover.SetActive(false);
            break;
        case Removal::Destroy:
            // A destroy takes effect at the end of the frame it is asked in.
            world.Destroy(mover);
            Step(1);
            leaveStep = 5;
            break;
        case Removal::DisableCollider:
            box.SetEnabled(false);
            break;
        case Removal::DisableBody:
            // The collider stays, on a static body of its own: a static
            // shape in a static trigger touches nothing.
            rb.SetEnabled(false);
            break;
    }
    size_t moverEntries = moverLog.entries.size();
    Step(3);

    EXPECT_EQ(areaLog.Count("enter"), 1);
    EXPECT_EQ(areaLog.Count("stay"), leaveStep - 1);
    EXPECT_EQ(areaLog.Steps("leave"), std::vector<int64_t>{leaveStep});
    if (GetParam() == Removal::DisableBody) {
        EXPECT_EQ(moverLog.Steps("leave"), std::vector<int64_t>{leaveStep});
        EXPECT_EQ(box.attachedRigidbody(), nullptr);
    } else {
        EXPECT_EQ(moverLog.entries.size(), moverEntries) << "the side that is gone hears nothing";
    }
    EXPECT_EQ(physics().touchingPairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingPhysics,
                         ::testing::Values(Removal::Deactivate, Removal::Destroy,
                                           Removal::DisableCollider, Removal::DisableBody));

TEST_F(Contacts, ComingBackEntersAgain) {
    GameObject& area = Object("area", {0, 0});
    Box(area, {4, 4}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Object("mover", {0, 0});
    Body(mover, 0);
    Box(mover, {1, 1});
    Step(2);
    mover.SetActive(false);
    Step(2);
    mover.SetActive(true);
    Step(2);
    EXPECT_EQ(areaLog.Steps("enter"), (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(areaLog.Steps("leave"), std::vector<int64_t>{3});
    EXPECT_EQ(areaLog.Steps("stay"), (std::vector<int64_t>{1, 2, 5, 6}));
}

// A trigger switched back on while its body sleeps is seen at the next step,
// for every way the fixture comes back; a sleeping body would otherwise not
// be looked at until something woke it.
TEST_F(Contacts, AFixtureComingBackOnASleepingBodyIsSeenAtOnce) {
    enum class Back { Enable, Activate, Add };
    for (Back back : {Back::Enable, Back::Activate, Back::Add}) {
        SCOPED_TRACE(static_cast<int>(back));
        World fresh;
        GameObject& area = fresh.CreateObject("area");
        auto& areaBox = area.AddComponent<BoxCollider>();
        areaBox.size = {4, 4};
        areaBox.isTrigger = true;
        auto& areaLog = area.AddComponent<ContactLog>();
        GameObject& holder = fresh.CreateObject("holder");
        auto& body = holder.AddComponent<RigidBody>();
        body.SetGravityScale(0);
        GameObject& part = fresh.CreateObject("part", &holder);
        BoxCollider* box = nullptr;
        if (back != Back::Add) {
            box = &part.AddComponent<BoxCollider>();
            box->isTrigger = true;
            if (back == Back::Enable) box->SetEnabled(false);
            if (back == Back::Activate) part.SetActive(false);
        }
        for (int i = 0; i < 100; ++i) fresh.Frame(0.02f);
        ASSERT_FALSE(body.awake());
        ASSERT_EQ(areaLog.Count("enter"), 0);
        if (back == Back::Enable) box->SetEnabled(true);
        if (back == Back::Activate) part.SetActive(true);
        if (back == Back::Add) part.AddComponent<BoxCollider>().isTrigger = true;
        fresh.Frame(0.02f);
        EXPECT_EQ(areaLog.Count("enter"), 1);
    }
}

TEST_F(Contacts, ColliderOnAChildReportsToTheChildsBehaviours) {
    GameObject& area = Object("area", {0, 0});
    Box(area, {4, 4}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& player = Object("player", {0, 0});
    RigidBody& rb = Body(player, 0);
    auto& playerLog = player.AddComponent<ContactLog>();
    // Two shapes on two children of the one body: two pairs with the area.
    GameObject& feet = Object("feet", {0, -0.5f}, &player);
    Box(feet, {0.5f, 0.5f});
    auto& feetLog = feet.AddComponent<ContactLog>();
    GameObject& head = Object("head", {0, 0.5f}, &player);
    Box(head, {0.5f, 0.5f});
    Step(2);

    EXPECT_TRUE(playerLog.entries.empty());
    EXPECT_EQ(feetLog.Count("enter"), 1);
    EXPECT_EQ(feetLog.Count("stay"), 2);
    EXPECT_EQ(areaLog.Count("enter"), 2);
    EXPECT_EQ(areaLog.Count("stay"), 4);
    EXPECT_EQ(feet.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(head.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
}

// A pick-up that switches itself off when touched, and one that takes the
// toucher out: the hooks change the world while contacts are delivered.
class Pickup : public Behaviour {
public:
    enum Action { OffSelf, OffOther, DisableOwnCollider, TurnOtherKinematic } action = OffSelf;
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        switch (action) {
            case OffSelf:
                gameObject().SetActive(false);
                break;
            case OffOther:
                other.gameObject().SetActive(false);
                break;
            case DisableOwnCollider:
                GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case TurnOtherKinematic:
                other.attachedRigidbody()->SetBodyType(BodyType::Kinematic);
                break;
        }
    }
};

class HookChangesWorld : public PhysicsTest,
                         public ::testing::WithParamInterface<Pickup::Action> {};

TEST_P(HookChangesWorld, DeliveryStaysBalanced) {
    GameObject& player = Object("player", {0, 0});
    Body(player, 0);
    Box(player, {1, 1});
    auto& playerLog = player.AddComponent<ContactLog>();
    // Several pick-ups at once, so a hook changes things while others wait.
    std::vector<Pickup*> pickups;
    for (int i = 0; i < 3; ++i) {
        GameObject& p = Object("pickup" + std::to_string(i), {0.2f * i, 0});
        Box(p, {0.5f, 0.5f}, true);
        auto& pk = p.AddComponent<Pickup>();
        pk.action = GetParam();
        pickups.push_back(&pk);
    }
    Step(4);

    int enters = playerLog.Count("enter"), leaves = playerLog.Count("leave");
    switch (GetParam()) {
        case Pickup::OffSelf:
        case Pickup::DisableOwnCollider:
            // Each pick-up is told, goes, and the player hears it leave.
            for (Pickup* p : pickups) EXPECT_EQ(p->enters, 1);
            EXPECT_EQ(enters, 3);
            EXPECT_EQ(leaves, 3);
            EXPECT_EQ(playerLog.Count("stay"), 0);
            break;
        case Pickup::OffOther:
            // The first pick-up takes the player out; the player may have
            // heard that one enter, and hears nothing after.
            EXPECT_FALSE(player.activeSelf());
            EXPECT_LE(enters, 1);
            EXPECT_EQ(leaves, 0);
            break;
        case Pickup::TurnOtherKinematic:
            // A kinematic body and static triggers do not meet: the pairs end.
            EXPECT_EQ(enters, 3);
            EXPECT_EQ(leaves, 3);
            break;
    }
    EXPECT_EQ(physics().touchingPairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, HookChangesWorld,
                         ::testing::Values(Pickup::OffSelf, Pickup::OffOther,
                                           Pickup::DisableOwnCollider, Pickup::TurnOtherKinematic));

TEST_F(Contacts, SwitchingToTriggerEndsTheCollisionAndEntersTheTrigger) {
    GameObject& ground = Object("ground", {0, 0});
    BoxCollider& groundBox = Box(ground, {10, 1});
    GameObject& crate = Object("crate", {0, 1});
    Body(crate);
    Box(crate, {1, 1});
    auto& log = crate.AddComponent<ContactLog>();
    Step(3);
    ASSERT_EQ(log.Count("begin"), 1);
    groundBox.isTrigger = true;
    Step(1);
    EXPECT_EQ(log.Count("end"), 1);
    EXPECT_EQ(log.Count("enter"), 1);
    EXPECT_EQ(log.Count("begin"), 1);
}

class Layers : public PhysicsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Layers, ThatDoNotCollideMakeNoContacts) {
    auto [groundLayer, ghostLayer] = GetParam();
    physics().SetLayerCollision(groundLayer, ghostLayer, false);
    GameObject& ground = Object("ground", {0, 0});
    ground.layer = groundLayer;
    Box(ground, {20, 1});
    GameObject& ghost = Object("ghost", {-2, 1});
    ghost.layer = ghostLayer;
    Body(ghost);
    Box(ghost, {1, 1});
    GameObject& crate = Object("crate", {2, 1});
    crate.layer = groundLayer;
    Body(crate);
    Box(crate, {1, 1});
    Step(50);
    EXPECT_LT(ghost.transform().position().y, -3) << "fell through";
    EXPECT_NEAR(crate.transform().position().y, 1, 0.02f);
    EXPECT_FALSE(physics().LayersCollide(ghostLayer, groundLayer));
    EXPECT_TRUE(physics().LayersCollide(ghostLayer, ghostLayer));

    // The matrix put back at run time: contacts come again.
    physics().SetLayerCollision(groundLayer, ghostLayer, true);
    ghost.transform().SetPosition({-2, 1, 0});
    ghost.GetComponent<RigidBody>()->SetVelocity({0, 0});
    Step(50);
    EXPECT_NEAR(ghost.transform().position().y, 1, 0.02f);

    // An object moved to another layer at run time.
    physics().SetLayerCollision(groundLayer, ghostLayer, false);
    auto& log = crate.AddComponent<ContactLog>();
    Step(1);
    ASSERT_EQ(log.Count("continue"), 1);
    crate.layer = ghostLayer;
    Step(2);
    EXPECT_EQ(log.Count("end"), 1);
    Step(50);
    EXPECT_LT(crate.transform().position().y, -3) << "fell through";
}

INSTANTIATE_TEST_SUITE_P(Pairs, Layers,
                         ::testing::Values(std::pair{0, 1}, std::pair{17, 30}, std::pair{31, 8}));

}  // namespace
}  // namespace glowwood::testing
