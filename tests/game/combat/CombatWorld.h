#pragma once
// A small page for the combat, enemy and sword tests: a floor, the character
// (body, solid box, sprite, Player, a small animator with the sword layer),
// its hearts, the camera rig whose shakes are animator triggers, a gameplay
// sound player that knows every combat sound, and a template source that
// records every spawn and makes an empty object in its place. The animators
// are small assets written to a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/audio/GameplaySFX.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {

inline constexpr const char* kTestRig = R"({"format": 1,
  "parameters": {"shake": "trigger", "shake1": "trigger", "shake2": "trigger"},
  "layers": [{"name": "Base", "states": [{"name": "Still"}]}]})";
inline constexpr const char* kTestSwitches = R"({"format": 1,
  "parameters": {"move": "bool", "hide": "bool", "attack": "bool"},
  "layers": [{"name": "Base", "states": [{"name": "Still"}]}]})";
inline constexpr const char* kTestHero = R"({"format": 1,
  "parameters": {"speed": "float", "ground": "bool", "push": "bool", "stand": "bool",
                 "attack1": "trigger", "attack2": "trigger"},
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
             {"name": "Sword", "weight": 0, "states": [{"name": "Empty"}]}]})";

inline constexpr int kGroundLayer = 8;
inline constexpr int kHeroLayer = 9;

// One sound that was played.
struct Played {
    std::string clip;
    float volume;
    friend bool operator==(const Played&, const Played&) = default;
};

// One copy of a template that was asked for.
struct Spawned {
    std::string name;
    glm::vec3 at;
};

class SpawnLog : public SceneSource {
public:
    std::vector<Spawned> spawned;
    bool BuildScene(const std::string&, World&, std::string*) override { return false; }
    Ref<GameObject> Spawn(const TemplateRef& t, World& world, glm::vec3 at, GameObject* parent,
                          std::string*) override {
        spawned.push_back({t.name, at});
        GameObject& o = world.CreateObject(t.name, parent);
        o.transform().SetPosition(at);
        return Ref<GameObject>(o);
    }
};

class CombatWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = ScratchFolder("glowwood-combat");
        std::filesystem::create_directories(root_ / "animations");
        std::ofstream(root_ / "animations" / "TestRig.json") << kTestRig;
        std::ofstream(root_ / "animations" / "TestSwitches.json") << kTestSwitches;
        std::ofstream(root_ / "animations" / "TestHero.json") << kTestHero;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

    void SetUp() override {
        AnimatorLibrary::SetRoot(root_);
        AnimatorLibrary::ClearCache();
        w.world().SetSceneSource(&spawns);

        GameObject& floor = w.Object("floor");
        floor.layer = kGroundLayer;
        floor.transform().SetPosition({0, -0.5f, 0});
        w.Add<BoxCollider>(floor).size = {200, 1};

        GameObject& sfx = w.Object("sfx");
        auto& player = w.Add<GameplaySFX>(sfx);
        for (const char* n :
             {"takedamage1", "takedamage2", "blood1", "blood2", "blood3", "blood", "enemygone",
              "hitspikes", "respawn2", "boxhit1", "boxhit2", "gearhit1"})
            player.clips.push_back({n});

        GameObject& rig = w.Object("rig");
        rigAnim = &w.Add<Animator>(rig);
        rigAnim->controller = "TestRig";
        w.Add<CameraShake>(rig);

        GameObject& hearts = w.Object("hearts");
        health = &w.Add<PlayerHealth>(hearts);
        health->numOfHearts = 5;
        health->health = 3;

        hero = &w.Object("hero");
        hero->tag = "Player";
        hero->layer = kHeroLayer;
        hero->transform().SetPosition({0, 0.5f, 0});
        body = &w.Add<RigidBody>(*hero);
        body->SetFixedRotation(true);
        heroBox = &w.Add<BoxCollider>(*hero);
        heroBox->size = {0.8f, 1.0f};
        heroBox->friction = 0;
        heroSprite = &w.Add<Sprite>(*hero);
        heroSprite->color = {0.2f, 0.5f, 0.5f, 1};
        GameObject& feet = w.Object("feet", hero);
        feet.transform().SetLocalPosition({0, -0.5f, 0});
        player_ = &w.Add<Player>(*hero);
        player_->groundPoint = Ref<GameObject>(&feet);
        player_->whatIsGround = 1 << kGroundLayer;
        heroAnim = &w.Add<Animator>(*hero);
        heroAnim->controller = "TestHero";

        w.Frame();  // creations and starts
        ForgetAll();
    }

    void TearDown() override {
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
    }

    // Runs frames until exactly one more physics step has run.
    void Step() {
        int64_t before = w.world().physicsSteps();
        while (w.world().physicsSteps() == before) w.Frame();
    }

    // A still target for hits: an object with a trigger box on a body that
    // does not fall, so that a push shows as its velocity.
    GameObject& Target(const std::string& tag, glm::vec3 at) {
        GameObject& o = w.Object(tag);
        o.tag = tag;
        o.transform().SetPosition(at);
        auto& rb = w.Add<RigidBody>(o);
        rb.SetGravityScale(0);
        rb.SetFixedRotation(true);
        w.Add<BoxCollider>(o).isTrigger = true;
        return o;
    }

    std::vector<Played> Plays() {
        std::vector<Played> out;
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            if (e.kind == AudioEvent::Kind::Play) out.push_back({e.clip, e.volume});
        return out;
    }
    std::vector<std::string> SpawnedNames() const {
        std::vector<std::string> out;
        for (const Spawned& s : spawns.spawned) out.push_back(s.name);
        return out;
    }
    // Shakes asked for since the last ForgetAll: short ones set "shake" or
    // "shake1", the long one "shake2".
    int ShortShakeTriggers() {
        return rigAnim->IsTriggerSet("shake") + rigAnim->IsTriggerSet("shake1");
    }
    bool LongShake() { return rigAnim->IsTriggerSet("shake2"); }

    void ForgetAll() {
        w.world().System<AudioSystem>().ClearEvents();
        spawns.spawned.clear();
        for (const char* t : {"shake", "shake1", "shake2"}) rigAnim->ResetTrigger(t);
    }

    bool InDeathState() const {
        return !heroBox->enabled() && heroSprite->color == Color{0, 0, 0, 0} &&
               body->gravityScale() == 0;
    }

    SpawnLog spawns;
    TestWorld w;
    GameObject* hero = nullptr;
    RigidBody* body = nullptr;
    BoxCollider* heroBox = nullptr;
    Sprite* heroSprite = nullptr;
    Player* player_ = nullptr;
    Animator* heroAnim = nullptr;
    Animator* rigAnim = nullptr;
    PlayerHealth* health = nullptr;

private:
    static inline std::filesystem::path root_;
};

}  // namespace glowwood
