#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Replay.h"
#include "platform/services/GamesService.h"
#include "support/TestWorld.h"

namespace glowwood {

class UIButton;

// The game as it ships: its own scenes, templates and animators, a games
// service that signs in and records every report, a fresh process's games
// client and static flags. For tests where the wiring of the shipped scenes
// is the point.
class ShippedGame {
public:
    ShippedGame();
    ~ShippedGame();

    TestWorld& test() { return w; }
    World& world() { return w.world(); }
    Store& store() { return w.store(); }

    // Loads a shipped scene now; false (with a test failure) when it does not load.
    bool Load(const std::string& scene);
    // Plays a shipped replay (assets/replays/NAME.replay) from its own start:
    // its stored values, its seed and its scene, for all its frames.
    void PlayReplay(const std::string& name);
    // The on-screen button at `id` (a scene id such as "complete/Panel/Next"),
    // pressed and released under a finger.
    void Click(const std::string& id);
    // The clips played lately, in order (the sound record keeps the latest
    // few thousand events of a long run).
    std::vector<std::string> Played() const;
    // Whether a clip has started playing since the world was made.
    bool Heard(const std::string& clip) const;
    // The achievements reported so far, by their titles ("Skilled"), in order.
    std::vector<std::string> Reported() const;

    // The problem lines of the developer log so far (notes such as a sign-in are not).
    const std::vector<std::string>& problems() const { return problems_; }

    std::shared_ptr<RecordingGamesClient> games = std::make_shared<RecordingGamesClient>();

private:
    TestWorld w;
    std::vector<std::string> problems_;
    Log::Sink previousWatch_;
};

}  // namespace glowwood
