#pragma once
// A small page for the character's tests: a long floor, the character with
// its two colliders (solid body, wider push area), feet, animator and rigid
// body, and a gameplay sound player that knows the character's sounds. The
// animator is a small asset written to a temporary folder, with the attack
// states on layer 1 as the character's real one has them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/GameplaySFX.h"
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {

inline constexpr const char* kHeroAnimator = R"({
  "format": 1,
  "parameters": {"speed": "float", "ground": {"type": "bool", "default": true}, "push": "bool",
                 "stand": "bool", "attack1": "trigger", "attack2": "trigger"},
  "layers": [
    {"name": "Base", "states": [{"name": "Idle"}]},
    {"name": "Sword", "weight": 0,
     "states": [{"name": "Empty"}, {"name": "Attack1", "clip": "swing"},
                {"name": "Attack2", "clip": "swing"}],
     "transitions": [
       {"from": "*", "to": "Attack1", "conditions": [{"param": "attack1"}]},
       {"from": "*", "to": "Attack2", "conditions": [{"param": "attack2"}]},
       {"from": "Attack1", "to": "Empty", "exitTime": 1},
       {"from": "Attack2", "to": "Empty", "exitTime": 1}]}
  ],
  "clips": {"swing": {"length": 0.3}}
})";

inline constexpr float kRun = 205 * 0.02f;  // units per second on the buttons
inline constexpr int kGroundLayer = 8;

// One sound that was played: its clip and volume.
struct Played {
    std::string clip;
    float volume;
    friend bool operator==(const Played&, const Played&) = default;
};

class CharacterWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = ScratchFolder("glowwood-hero");
        std::filesystem::create_directories(root_ / "animations");
        std::ofstream(root_ / "animations" / "TestHero.json") << kHeroAnimator;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

    void SetUp() override {
        AnimatorLibrary::SetRoot(root_);
        AnimatorLibrary::ClearCache();

        GameObject& floor = w.Object("floor");
        floor.layer = kGroundLayer;
        floor.transform().SetPosition({0, -0.5f, 0});
        w.Add<BoxCollider>(floor).size = {200, 1};

        GameObject& sfx = w.Object("sfx");
        w.Add<GameplaySFX>(sfx).clips = {{"jump1"},  {"jump2"},  {"jump3"},  {"jump4"}, {"slash1"},
                                         {"slash2"}, {"slash3"}, {"slash4"}, {"step1"}, {"step2"},
                                         {"foot1"},  {"foot2"},  {"box"}};

        hero = &w.Object("hero");
        hero->tag = "Player";
        hero->layer = 9;
        hero->transform().SetPosition({0, 0.5f, 0});
        body = &w.Add<RigidBody>(*hero);
        body->SetFixedRotation(true);
        auto& solid = w.Add<BoxCollider>(*hero);
        solid.size = {0.8f, 1.0f};
        solid.friction = 0;
        auto& area = w.Add<BoxCollider>(*hero);
        area.isTrigger = true;
        area.size = {1.4f, 0.9f};
        GameObject& feet = w.Object("feet", hero);
        feet.transform().SetLocalPosition({0, -0.5f, 0});
        player = &w.Add<Player>(*hero);
        player->groundPoint = Ref<GameObject>(&feet);
        player->groundRadius = 0.1f;
        player->whatIsGround = 1 << kGroundLayer;
        anim = &w.Add<Animator>(*hero);
        anim->controller = "TestHero";
    }

    void TearDown() override {
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
    }

    // A box of mass 20 standing on the floor at x.
    GameObject& Box(float x, float y = 0.5f) {
        GameObject& b = w.Object("box");
        b.tag = "Box";
        b.layer = kGroundLayer;
        b.transform().SetPosition({x, y, 0});
        auto& rb = w.Add<RigidBody>(b);
        rb.SetFixedRotation(true);
        rb.SetMass(20);
        rb.SetGravityScale(20);
        w.Add<BoxCollider>(b).size = {1, 1};
        return b;
    }

    // Runs frames until exactly one more physics step has run.
    void Step() {
        int64_t before = w.world().physicsSteps();
        while (w.world().physicsSteps() == before) w.Frame();
    }

    float x() const { return hero->transform().position().x; }

    std::vector<Played> Plays() {
        std::vector<Played> out;
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            if (e.kind == AudioEvent::Kind::Play) out.push_back({e.clip, e.volume});
        return out;
    }
    void ForgetSounds() { w.world().System<AudioSystem>().ClearEvents(); }

    TestWorld w;
    GameObject* hero = nullptr;
    RigidBody* body = nullptr;
    Player* player = nullptr;
    Animator* anim = nullptr;

private:
    static inline std::filesystem::path root_;
};

}  // namespace glowwood
