// The follow camera's shakes and its choice of what to follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/items/Fireflies.h"
#include "game/level/LookIfDoSomething.h"
#include "game/player/CameraShake.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// The triggers lead nowhere, so they stay set for the test to read.
constexpr const char* kRig = R"({"format": 1,
  "parameters": {"shake": "trigger", "shake1": "trigger", "shake2": "trigger"},
  "layers": [{"name": "Base", "states": [{"name": "Still"}]}]})";

// Gives each test a scratch folder holding one small controller, and clears the static switches
// afterwards.
class CameraShakeTest : public ::testing::Test {
protected:
    // The controller file must exist and the library must point at its folder before a rig is
    // made. The cache is cleared so that nothing loaded from another root is used in its place.
    void SetUp() override {
        root = ScratchFolder("glowwood-rig");
        fs::create_directories(root / "animations");
        std::ofstream(root / "animations" / "TestRig.json") << kRig;
        AnimatorLibrary::SetRoot(root);
        AnimatorLibrary::ClearCache();
    }
    // swap and cutting are static and would otherwise decide what the camera follows in later
    // tests.
    void TearDown() override {
        Fireflies::swap = false;
        LookIfDoSomething::cutting = false;
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
        fs::remove_all(root);
    }

    struct Rig {
        GameObject* object;
        CameraShake* shake;
        FollowCamera* follow;
        Animator* anim;
    };
    // The shake component goes on last, when the follow camera and the animator with its
    // controller are already on the object.
    Rig MakeRig(const std::string& name) {
        GameObject& o = w.Object(name);
        Rig r{&o, nullptr, &w.Add<FollowCamera>(o), &w.Add<Animator>(o)};
        r.anim->controller = "TestRig";
        r.shake = &w.Add<CameraShake>(o);
        return r;
    }
    // Lists the shake triggers now set, without clearing them. Clear() has to be called between
    // readings that should not add up.
    static std::set<std::string> Set(Animator& a) {
        std::set<std::string> out;
        for (const char* t : {"shake", "shake1", "shake2"})
            if (a.IsTriggerSet(t)) out.insert(t);
        return out;
    }
    static void Clear(Animator& a) {
        for (const char* t : {"shake", "shake1", "shake2"}) a.ResetTrigger(t);
    }

    fs::path root;
    TestWorld w;
};

TEST_F(CameraShakeTest, ShortShakesPickOneOfTwoAndTheLongShakeItsOwn) {
    Rig rig = MakeRig("rig");
    w.Frame();
    std::set<std::string> seen;
    // Which short shake comes is a matter of chance, so it is drawn 20 times. If both are equally
    // likely, the odds of seeing only one are 2 in 2^20, about one in 500,000.
    for (int i = 0; i < 20; ++i) {
        CameraShake::Shake();
        std::set<std::string> now = Set(*rig.anim);
        // Each call must set exactly one trigger, not both short ones.
        ASSERT_EQ(now.size(), 1u);
        seen.insert(*now.begin());
        Clear(*rig.anim);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"shake", "shake1"}));

    CameraShake::LongShake();
    EXPECT_EQ(Set(*rig.anim), (std::set<std::string>{"shake2"}));

    // Two in one frame: both triggers wait on the same controller.
    Clear(*rig.anim);
    CameraShake::Shake();
    CameraShake::LongShake();
    // Two are certain whichever short shake was drawn, since a short shake does not use "shake2".
    EXPECT_EQ(Set(*rig.anim).size(), 2u);
    EXPECT_TRUE(rig.anim->IsTriggerSet("shake2"));
}

// The last rig made takes the shakes; once it is gone they do nothing.
TEST_F(CameraShakeTest, TheLastRigMadeShakes) {
    Rig first = MakeRig("first");
    w.Frame();
    // Making a second rig takes the shakes away from the first, although the first is still in the
    // world.
    Rig second = MakeRig("second");
    w.Frame();
    CameraShake::LongShake();
    EXPECT_TRUE(Set(*first.anim).empty());
    EXPECT_EQ(Set(*second.anim), (std::set<std::string>{"shake2"}));

    w.world().Destroy(*second.object);
    w.Frame();
    // With the last rig destroyed the call must be harmless, and it must not fall back to the
    // first rig.
    CameraShake::Shake();
    EXPECT_TRUE(Set(*first.anim).empty());
}

TEST_F(CameraShakeTest, FollowsTheControlledBodyUnlessACutSceneHasTheCamera) {
    Rig rig = MakeRig("rig");
    GameObject& hero = w.Object("hero");
    GameObject& pet = w.Object("pet");
    GameObject& door = w.Object("door");
    rig.shake->player = Ref<GameObject>(&hero);
    rig.shake->pet = Ref<GameObject>(&pet);

    struct Step {
        bool swap;
        GameObject* target;
    };
    w.Frame();
    EXPECT_EQ(rig.follow->Target(), &hero);
    // With swap on the pet is the controlled body, otherwise the hero. The target has to follow
    // within one frame, in both directions.
    for (Step s : {Step{true, &pet}, Step{false, &hero}, Step{true, &pet}}) {
        Fireflies::swap = s.swap;
        w.Frame();
        EXPECT_EQ(rig.follow->Target(), s.target);
    }

    // A cut-scene points the camera at the door; swapping meanwhile changes
    // nothing until it lets go, then the camera is back on the controlled body.
    LookIfDoSomething::cutting = true;
    // The test plays the cut-scene's part: the flag tells the shake component to keep its hands
    // off, and the target is set directly.
    rig.follow->SetTarget(&door);
    for (bool swap : {false, true, false}) {
        Fireflies::swap = swap;
        w.Frame();
        EXPECT_EQ(rig.follow->Target(), &door);
    }
    // The last value of swap was false, so the camera returns to the hero and not to the pet
    // chosen in between.
    LookIfDoSomething::cutting = false;
    w.Frame();
    EXPECT_EQ(rig.follow->Target(), &hero);
}

}  // namespace
}  // namespace glowwood
