#pragma once
// The combat page of CombatWorld with what the boss tests add: animators
// whose parameters stay set until the test reads them (no transitions), the
// bosses' singletons and flags cleared around every test, and a recording
// games service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "game/achievements/PlayGames.h"
#include "game/combat/CombatWorld.h"
#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/PemicuTandaSeru.h"
#include "game/enemies/Spider.h"
#include "game/player/Pause.h"
#include "platform/services/GamesService.h"
#include "support/Scratch.h"

namespace glowwood {

class BossWorld : public CombatWorld {
protected:
    void SetUp() override {
        ResetStatics();
        PlayGames::platform.reset();
        games = std::make_shared<RecordingGamesClient>();
        GamesService::SetClient(games);
        CombatWorld::SetUp();
        root_ = ScratchFolder("glowwood-bosses");
        std::filesystem::create_directories(root_ / "animations");
        Write("TestRig", kTestRig);
        Write("TestSwitches", kTestSwitches);
        Write("TestHero", kTestHero);
        Probe("SpiderProbe", {"Idle", "Attack"},
              R"("wakeup": "trigger", "attackslow": "trigger", "attackstart": "trigger",
                 "attackright": "trigger", "attackleft": "trigger", "attack2": "trigger",
                 "attack3": "trigger")");
        Probe("SpiderAsleep", {"Sleep", "Idle"}, R"("wakeup": "trigger")");
        Probe("LastProbe", {"Idle"},
              R"("attack1": "bool", "attack2": "trigger", "attack4": "trigger")");
        Probe("ButterflyProbe", {"Fly"},
              R"("attack1": "trigger", "attack2": "trigger", "attack3": "trigger")");
        Probe("MoveProbe", {"Still"}, R"("move": "trigger")");
        Probe("FadeProbe", {"Playing"}, R"("fade": "trigger")");
        AnimatorLibrary::SetRoot(root_);
        AnimatorLibrary::ClearCache();
    }

    void TearDown() override {
        CombatWorld::TearDown();
        std::filesystem::remove_all(root_);
        ResetStatics();
        PlayGames::platform.reset();
        GamesService::SetClient(nullptr);
    }

    static void ResetStatics() {
        Spider::Instance.reset();
        LastBoz::Instance.reset();
        Butterfly::Instance.reset();
        PlayGames::Instance.reset();
        PemicuTandaSeru::pertanda = false;
        Pause::pause = false;
        Time::scale = 1;
    }

    // An animator on `o` playing one of the probe assets.
    Animator& AnimatorOn(GameObject& o, const std::string& asset) {
        Animator& a = w.Add<Animator>(o);
        a.controller = asset;
        return a;
    }

    // Whether the trigger is set; clears it for the next look.
    static bool Take(Animator& a, const std::string& name) {
        bool set = a.IsTriggerSet(name);
        a.ResetTrigger(name);
        return set;
    }

    // A point of the arena (spawn points, teleport points, positions).
    Ref<GameObject> Point(const std::string& name, glm::vec3 at) {
        GameObject& o = w.Object(name);
        o.transform().SetPosition(at);
        return Ref<GameObject>(o);
    }

    // Frames of exactly one physics step each (0.02 s) until `boss` is gone,
    // at most `limit`; how many ran.
    int FramesUntilGone(const Behaviour& boss, int limit = 60) {
        int n = 0;
        while (!boss.IsDestroyed() && n < limit) {
            w.world().Frame(0.02f);
            ++n;
        }
        return n;
    }

    // Runs physics steps, one at a time.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    int Spawned(const std::string& name) const {
        int n = 0;
        for (const auto& s : spawns.spawned) n += s.name == name;
        return n;
    }
    bool PlayedClip(const std::string& clip) {
        for (const auto& p : Plays())
            if (p.clip == clip) return true;
        return false;
    }

    // A signed-in games service behind the scene's PlayGames.
    void AddPlayGames() {
        w.Add<PlayGames>(w.Object("playGames"));
        w.Frame();
    }
    bool Reported(std::string_view id) const {
        for (const auto& r : games->reports)
            if (r.id == id) return true;
        return false;
    }

    std::shared_ptr<RecordingGamesClient> games;

private:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "animations" / (name + ".json")) << text;
    }
    void Probe(const std::string& name, std::initializer_list<const char*> states,
               const std::string& parameters) {
        std::string list;
        for (const char* s : states)
            list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + s + R"("})";
        Write(name, R"({"format": 1, "parameters": {)" + parameters +
                        R"(}, "layers": [{"name": "Base", "states": [)" + list + "]}]}");
    }

    std::filesystem::path root_;
};

}  // namespace glowwood
