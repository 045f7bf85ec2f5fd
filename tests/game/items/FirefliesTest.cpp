#include <gtest/gtest.h>

#include "game/items/Fireflies.h"
#include "game/items/FireflyTutorial.h"
#include "game/items/ParentPetPoint.h"
#include "game/items/PetMotion.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Keys.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/UIButton.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// A 1280x720 screen seen by a camera of size 5 at the origin: 72 pixels a
// world unit, the screen's centre on (0, 0).
class FireflyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280, 720});
        w.world().SetSceneSource(&scenes);
        GameObject& cam = w.Object("camera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().size = 5;
    }
    GameObject& Spawn(const std::string& name, glm::vec3 at = {0, 0, 0}) {
        Ref<GameObject> o = w.world().Spawn(TemplateRef{name}, at);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    static glm::vec2 Screen(glm::vec2 world) { return world * 72.0f + glm::vec2(640, 360); }

    InlineScenes scenes;
    TestWorld w;
};

// The steering of both fireflies, one input frame after another. Each step
// feeds the frame's input and runs one physics tick of the firefly by hand,
// so the firefly stays where it is and every direction is from the origin.
TEST_F(FireflyTest, SteeringFollowsTheFirstTouchThatMovedOrRested) {
    struct Step {
        const char* what;
        std::vector<InputEvent> events;
        glm::vec2 velocity;  // 500 x 0.02 = 10 units a second towards the finger
    };
    const std::vector<Step> steps = {
        {"a finger going down does not move it yet", {InputEvent::Down(0, Screen({2, 0}))}, {0, 0}},
        {"the resting finger steers", {}, {10, 0}},
        {"the moved finger steers", {InputEvent::Move(0, Screen({0, -3}))}, {0, -10}},
        {"a second finger is ignored", {InputEvent::Down(1, Screen({-4, 0}))}, {0, -10}},
        {"a finger on the firefly hovers", {InputEvent::Move(0, Screen({0, 0}))}, {0, 0}},
        {"off it again", {InputEvent::Move(0, Screen({3, 4}))}, {6, 8}},
        {"lifting stops it at once", {InputEvent::Up(0, Screen({3, 4}))}, {0, 0}},
        {"the other finger is now the first", {}, {-10, 0}},
        {"no finger, no flight", {InputEvent::Up(1, Screen({-4, 0}))}, {0, 0}},
    };
    for (const char* which : {"Firefly", "FireflyTutorial"}) {
        SCOPED_TRACE(which);
        Input::Reset();
        GameObject& ff = Spawn(which);
        w.Frame();
        auto* body = ff.GetComponent<RigidBody>();
        Behaviour* steering = ff.GetComponent<FireflyBase>();
        ASSERT_TRUE(body && steering);
        ff.transform().SetPosition({0, 0, 0});
        if (auto* companion = ff.GetComponent<Fireflies>()) {
            // Not steered yet: a resting finger does nothing.
            Input::BeginFrame({InputEvent::Down(0, Screen({2, 0}))});
            Input::BeginFrame({});
            body->SetVelocity({5, 5});
            steering->OnPhysicsStep();
            EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
            Input::Reset();
            companion->Swap();
        }
        for (const Step& s : steps) {
            Input::BeginFrame(s.events);
            steering->OnPhysicsStep();
            EXPECT_NEAR(body->velocity().x, s.velocity.x, 1e-4) << s.what;
            EXPECT_NEAR(body->velocity().y, s.velocity.y, 1e-4) << s.what;
        }
        w.world().Destroy(ff);
        w.Frame();
    }
}

// Without a finger, the level firefly flies where the arrows, WASD or the
// left stick point while it is steered, at the finger's speed; the keys it
// takes press none of the character's buttons until control goes back.
TEST_F(FireflyTest, KeysAndTheStickSteerTheLevelFireflyWhileSwapped) {
    GameObject& ff = Spawn("Firefly");
    auto& companion = *ff.GetComponent<Fireflies>();
    auto* body = ff.GetComponent<RigidBody>();
    GameObject& leftButton = w.Object("left");
    auto& button = w.Add<UIButton>(leftButton);
    button.keys = {"Left", "A"};
    w.Frame();
    ff.transform().SetPosition({0, 0, 0});

    struct Step {
        const char* what;
        std::vector<InputEvent> events;
        glm::vec2 velocity;
    };
    const float d = 10 / std::sqrt(2.0f);
    const std::vector<Step> steps = {
        {"right", {InputEvent::KeyDown("Right")}, {10, 0}},
        {"right and up: the same speed", {InputEvent::KeyDown("W")}, {d, d}},
        {"a finger going down: still the keys", {InputEvent::Down(0, Screen({0, -2}))}, {d, d}},
        {"the resting finger comes first", {}, {0, -10}},
        {"lifted: the keys again", {InputEvent::Up(0, Screen({0, -2}))}, {d, d}},
        {"let go", {InputEvent::KeyUp("Right"), InputEvent::KeyUp("W")}, {0, 0}},
        {"a slight stick: full speed its way", {InputEvent::Stick(-0.3f), InputEvent::StickY(-0.4f)}, {-6, -8}},
        {"the stick back", {InputEvent::Stick(0), InputEvent::StickY(0)}, {0, 0}},
    };
    // Not steered: the keys are the character's.
    w.Send(InputEvent::KeyDown("Left"));
    w.Frame();
    companion.OnPhysicsStep();
    EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
    EXPECT_TRUE(button.held());
    w.Send(InputEvent::KeyUp("Left"));
    w.Frame();

    companion.Swap();
    for (const Step& s : steps) {
        for (const InputEvent& e : s.events) w.Send(e);
        w.Frame();
        ff.transform().SetPosition({0, 0, 0});
        companion.OnPhysicsStep();
        EXPECT_NEAR(body->velocity().x, s.velocity.x, 1e-4) << s.what;
        EXPECT_NEAR(body->velocity().y, s.velocity.y, 1e-4) << s.what;
    }
    w.Send(InputEvent::KeyDown("A"));
    w.Frame();
    EXPECT_FALSE(button.held()) << "the firefly's key pressed a button";
    w.Send(InputEvent::KeyUp("A"));
    companion.Swap();
    w.Frame();
    w.Send(InputEvent::KeyDown("A"));
    w.Frame();
    EXPECT_TRUE(button.held()) << "the character's keys are back";
}

TEST_F(FireflyTest, SwapTwiceHandsControlToTheFireflyAndBack) {
    GameObject& hero = w.Object("hero");
    auto& player = w.Add<Player>(hero);
    GameObject& ff = Spawn("Firefly", {3, 0, 0});
    auto& companion = *ff.GetComponent<Fireflies>();
    GameObject& rig = w.Object("rig");
    auto& vcam = w.Add<FollowCamera>(rig);
    auto& shake = w.Add<CameraShake>(rig);
    shake.player = Ref<GameObject>(&hero);
    shake.pet = Ref<GameObject>(&ff);
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(&w.Add<Image>(w.Object("button" + std::to_string(i))));
        companion.allbuttons.emplace_back(images.back());
    }
    GameObject& swapCanvas = *companion.handleSwapCanvas;
    w.Frame();
    ASSERT_EQ(player.speed, Player::kRunSpeed);
    w.world().Destroy(images[2]->gameObject());  // a button gone from the scene is skipped
    w.Frame();

    struct Expect {
        bool swap;
        Color buttons;
        bool canvas;
        GameObject* target;
    };
    for (const Expect& e : {Expect{true, {0, 0, 0, 0}, true, &ff},
                            Expect{false, {255, 255, 255, 255}, false, &hero}}) {
        companion.Swap();
        w.Frame();
        EXPECT_EQ(Fireflies::swap, e.swap);
        EXPECT_EQ(companion.swapPlayer, e.swap);
        EXPECT_EQ(images[0]->color, e.buttons);
        EXPECT_EQ(images[1]->color, e.buttons);
        EXPECT_EQ(swapCanvas.activeSelf(), e.canvas);
        EXPECT_EQ(vcam.Target(), e.target);
        // Handing control back does not give the character its speeds back.
        EXPECT_EQ(player.speed, 0);
        EXPECT_EQ(player.jumpSpeed, 0);
    }
    player.RightDown();
    EXPECT_EQ(player.speed, Player::kRunSpeed);

    // Every start begins with the player in control.
    Fireflies::swap = true;
    GameObject& next = Spawn("Firefly");
    w.Frame();
    EXPECT_FALSE(Fireflies::swap);
    EXPECT_FALSE(next.GetComponent<Fireflies>()->swapPlayer);
}

TEST_F(FireflyTest, TheStoredPetPicksTheLayerAndTheLightSizes) {
    struct Case {
        const char* friends;  // nullptr: never stored
        int layer;            // -1: nothing changes
        float light1, light2;
    };
    for (const Case& c :
         {Case{nullptr, -1, 0, 0}, Case{"", -1, 0, 0}, Case{"Three", -1, 0, 0},
          Case{"three", 3, 12, 9}, Case{"zero", 0, 6, 3}, Case{"five", 5, 16, 13}}) {
        for (const char* which : {"Firefly", "FireflyTutorial"}) {
            SCOPED_TRACE(std::string(which) + " friends=" + (c.friends ? c.friends : "(unset)"));
            w.store().DeleteAll();
            if (c.friends) w.store().SetString(keys::kFriends, c.friends);
            GameObject& ff = Spawn(which);
            auto* look = ff.GetComponent<FireflyBase>();
            auto* anim = ff.GetComponent<Animator>();
            w.Frame();
            ASSERT_EQ(anim->LayerCount(), 6);
            // A look the scene set by hand, to see what the pet changes.
            anim->SetLayerWeight(1, 1);
            anim->SetLayerWeight(2, 0.5f);
            look->light1->transform().SetLocalScale({2, 2, 0.5f});
            look->light2->transform().SetLocalScale({1, 1, 0.25f});
            w.Frame();
            for (int layer = 1; layer < 6; ++layer) {
                float before = layer == 1 ? 1.0f : layer == 2 ? 0.5f : 0.0f;
                float want = c.layer < 0 ? before : layer == c.layer ? 1.0f : 0.0f;
                EXPECT_EQ(anim->GetLayerWeight(layer), want) << "layer " << layer;
            }
            glm::vec3 l1 = look->light1->transform().localScale();
            glm::vec3 l2 = look->light2->transform().localScale();
            if (c.layer < 0) {
                EXPECT_EQ(l1, glm::vec3(2, 2, 0.5f));
                EXPECT_EQ(l2, glm::vec3(1, 1, 0.25f));
            } else {
                EXPECT_EQ(l1, glm::vec3(c.light1, c.light1, 0.5f));
                EXPECT_EQ(l2, glm::vec3(c.light2, c.light2, 0.25f));
            }
            w.world().Destroy(ff);
            w.Frame();
        }
    }
}

TEST_F(FireflyTest, FollowsThePointUnlessSteeredOrThePlayerIsDead) {
    GameObject& point = w.Object("FirefliesPoint");
    point.transform().SetPosition({10, 0, 0});
    GameObject& ff = Spawn("Firefly");
    auto& companion = *ff.GetComponent<Fireflies>();
    companion.timerFollow = 5;  // 0.1 units a physics step
    GameObject& hearts = w.Object("hearts");
    auto& health = w.Add<PlayerHealth>(hearts);
    w.Frame();
    ASSERT_EQ(companion.petPoint.get(), &point);
    int64_t steps = w.world().physicsSteps();
    w.Seconds(1);
    steps = w.world().physicsSteps() - steps;
    EXPECT_NEAR(ff.transform().position().x, std::min(10.0, 0.1 * steps), 1e-3);

    health.health = 0;
    glm::vec3 at = ff.transform().position();
    w.Frame(5);
    health.health = 0;  // the hearts would not raise it; a dead player is not followed
    EXPECT_EQ(ff.transform().position(), at);

    health.health = 3;
    companion.Swap();
    w.Frame(5);
    EXPECT_EQ(ff.transform().position(), at);  // steered with no finger: it stays

    companion.Swap();
    w.Seconds(10);
    EXPECT_EQ(ff.transform().position(), glm::vec3(10, 0, 0));  // reached, no overshoot
}

TEST_F(FireflyTest, TheCarrierTurnsOnlyWhileTheFireflyStays) {
    GameObject& carrier = Spawn("FirefliesPointCarrier", {0, 0, 0});
    GameObject& ff = Spawn("FireflyTutorial", {0.5f, 0, 0});
    w.Frame();
    auto angle = [&] { return carrier.transform().localEulerAngles().z; };
    int64_t steps = w.world().physicsSteps();
    w.Seconds(0.5f);
    steps = w.world().physicsSteps() - steps;
    EXPECT_GT(steps, 10);
    EXPECT_NEAR(angle(), 90 * 0.02 * steps,
                90 * 0.02 * 2.5);  // the first steps may pass before contact
    ff.transform().SetPosition({20, 0, 0});
    w.Seconds(0.2f);
    float left = angle();
    w.Seconds(0.5f);
    EXPECT_EQ(angle(), left);
    EXPECT_NE(carrier.FindChild("FirefliesPoint"), nullptr);
}

// Played as on a page: the rig follows the steered firefly, holds still while
// the finger rests, and the firefly stops on the finger's world point (a step
// never carries it past), then the view glides back once the finger lifts.
TEST_F(FireflyTest, TheSteeredFireflyStopsAtARestingFingerUnderAStillCamera) {
    w.world().Find("camera")->SetActive(false);
    GameObject& rig = w.Object("rig");
    auto& vcam = w.Add<FollowCamera>(rig);
    GameObject& lens = w.Object("lens", &rig);
    lens.transform().SetLocalPosition({0, 0, -10});
    lens.AddComponent<Camera>().size = 5;
    GameObject& hero = w.Object("hero");
    w.Add<Player>(hero);
    GameObject& ff = Spawn("Firefly", {1, 0, 0});
    auto& shake = w.Add<CameraShake>(rig);
    shake.player = Ref<GameObject>(&hero);
    shake.pet = Ref<GameObject>(&ff);
    w.Frame();
    ff.GetComponent<Fireflies>()->Swap();
    w.Seconds(2);  // the view has glided over to the firefly
    ASSERT_EQ(vcam.Target(), &ff);

    const glm::vec2 finger(900, 500);  // screen pixels from the bottom left
    w.Send(InputEvent::Down(0, finger));
    w.Frame();
    const glm::vec3 still = rig.transform().position();
    const glm::vec3 wanted = lens.GetComponent<Camera>()->ScreenToWorldPoint({finger, 0});
    w.Seconds(1.5f);  // 10 units a second: there in well under that
    for (int frame = 0; frame < 30; ++frame) {
        w.Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(rig.transform().position(), still);
        EXPECT_NEAR(ff.transform().position().x, wanted.x, 1e-4);
        EXPECT_NEAR(ff.transform().position().y, wanted.y, 1e-4);
        EXPECT_NEAR(glm::length(ff.GetComponent<RigidBody>()->velocity()), 0.0f, 1e-3);
    }
    w.Send(InputEvent::Up(0, finger));
    w.Frame(3);
    EXPECT_NE(rig.transform().position(), still);  // following again
}

// The pet faces where it flies and leans into climbs and dives; its trail
// takes the colour its body wears (the pet's).
TEST_F(FireflyTest, ThePetFacesItsFlightAndTrailsSparksInItsColour) {
    GameObject& ff = Spawn("FireflyTutorial", {0, 0, 0});
    auto* motion = ff.GetComponent<PetMotion>();
    ASSERT_NE(motion, nullptr);
    GameObject& look = *ff.FindChild("Look");
    w.store().SetString(keys::kFriends, "one");  // the green pet
    struct Flight {
        glm::vec2 step;  // units a frame
        float facing;
        float lean;  // once settled: half the path's angle, at most 22
    };
    for (const Flight& f : {Flight{{0.1f, 0}, 1, 0}, Flight{{-0.1f, 0.1f}, -1, 22},
                            Flight{{0.1f, -0.05f}, 1, -13.28f}}) {
        for (int i = 0; i < 60; ++i) {
            ff.transform().SetPosition(ff.transform().position() + glm::vec3(f.step, 0));
            w.Frame();
        }
        EXPECT_EQ(motion->Facing(), f.facing);
        EXPECT_GT(look.transform().localScale().x * f.facing, 0.0f);
        EXPECT_NEAR(motion->Lean(), f.lean, 0.05f);
    }
    const Color body = look.FindChild("Body")->GetComponent<Sprite>()->color;
    const auto& trail = *ff.FindChild("Trail")->GetComponent<ParticleEmitter>();
    EXPECT_EQ(trail.colorStart.g, body.g);
    EXPECT_EQ(trail.colorStart.r, body.r);
    EXPECT_FALSE(trail.particles().empty());
}

}  // namespace
}  // namespace glowwood
