#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "game/enemies/Butterfly.h"
#include "game/enemies/Spider.h"
#include "game/level/LookIfDoSomething.h"
#include "game/level/Portal.h"
#include "game/level/PuzzleColors.h"
#include "game/player/Player.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/core/SceneSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

// Small worlds for the level mechanics: the process-wide flags cleared around
// every test, pressers to hand to contact hooks, the four canvases of a page,
// animators that keep every parameter for the test to read, and scenes built
// in code.
namespace glowwood::leveltest {

inline void ResetLevelStatics() {
    Portal::light = false;
    LookIfDoSomething::cutting = false;
    Spider::Instance.reset();
    Butterfly::Instance.reset();
    Player::instance.reset();
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() { ResetLevelStatics(); }
    ~LevelTest() override { ResetLevelStatics(); }

    // An object of that tag with a collider, to hand to contact hooks.
    Collider& Toucher(const std::string& tag) {
        GameObject& o = w.Object(tag);
        o.tag = tag;
        o.transform().SetPosition({1000.0f + 10.0f * static_cast<float>(touchers_++), 1000, 0});
        return w.Add<BoxCollider>(o);
    }

    Sprite& SpriteObject(const std::string& name, Color c = kPureRed) {
        Sprite& s = w.Add<Sprite>(w.Object(name));
        s.color = c;
        return s;
    }

    // The character, with the run and jump speeds it starts with.
    Player& Hero() {
        Player& p = w.Add<Player>(w.Object("hero"));
        p.gameObject().tag = "Player";
        return p;
    }

    TestWorld w;

private:
    int touchers_ = 0;
};

// The four canvases of a page: the completion screen starts hidden.
struct Canvases {
    explicit Canvases(TestWorld& w)
        : controller(&w.Object("controls")),
          complete(&w.Object("complete")),
          healthAndPause(&w.Object("hearts")),
          swap(&w.Object("swap")) {
        complete->SetActive(false);
    }
    template <class T>
    void AssignTo(T& b) const {
        b.canvasController = controller;
        b.canvasComplete = complete;
        b.canvasHealthAndPause = healthAndPause;
        b.canvasSwap = swap;
    }
    bool Completed() const {
        return complete->activeSelf() && !controller->activeSelf() &&
               !healthAndPause->activeSelf() && !swap->activeSelf();
    }
    bool Untouched() const {
        return !complete->activeSelf() && controller->activeSelf() &&
               healthAndPause->activeSelf() && swap->activeSelf();
    }
    Ref<GameObject> controller, complete, healthAndPause, swap;
};

// Animators whose assets have the parameters the level behaviours set and no
// transitions, so a trigger stays set until the test reads and resets it.
// While one lives, animators read these assets instead of the game's.
class ProbeAnimators {
public:
    ProbeAnimators() {
        root_ = ScratchFolder("glowwood-level-probes");
        std::filesystem::create_directories(root_ / "animations");
        Write("triggers", R"({"green": "trigger", "end": "trigger", "on": "trigger",
            "interact": "trigger", "light": "trigger", "cut": "trigger", "move": "trigger"})");
        Write("bools", R"({"cut": "bool", "move": "bool", "visible": "bool"})");
        AnimatorLibrary::SetRoot(root_);
    }
    ~ProbeAnimators() {
        AnimatorLibrary::SetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    void Write(const std::string& name, const std::string& parameters) {
        std::ofstream(root_ / "animations" / (name + ".json"))
            << R"({"format": 1, "parameters": )" << parameters
            << R"(, "layers": [{"name": "Base", "states": [{"name": "Still"}]}]})";
    }
    std::filesystem::path root_;
};

// An animator on `o` reading a probe asset ("triggers" or "bools").
inline Animator& Probe(GameObject& o, const std::string& asset) {
    Animator& a = o.AddComponent<Animator>();
    a.controller = asset;
    return a;
}

// Whether the trigger is set; clears it for the next look.
inline bool TakeTrigger(Animator& a, const std::string& name) {
    bool set = a.IsTriggerSet(name);
    a.ResetTrigger(name);
    return set;
}

// Scenes built by code, loaded by name like scene files.
class CodeScenes : public SceneSource {
public:
    std::map<std::string, std::function<void(World&)>> scenes;

    bool HasScene(const std::string& name) const override { return scenes.count(name) > 0; }
    bool BuildScene(const std::string& name, World& world, std::string*) override {
        scenes.at(name)(world);
        return true;
    }
    Ref<GameObject> Spawn(const TemplateRef&, World&, glm::vec3, GameObject*,
                          std::string* error) override {
        if (error) *error = "no templates here";
        return {};
    }
};

}  // namespace glowwood::leveltest
