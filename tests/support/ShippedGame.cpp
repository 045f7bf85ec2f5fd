/*
 * Sets up the shipped game for one test and reads back what it did. The constructor clears state
 * shared by the whole process and hooks in a recording games client and a problem watch; the
 * destructor undoes those hooks, so two of these objects should not overlap. Between them a test
 * loads a scene or plays a replay, then asks for sounds, reports and problems.
 */
#include "support/ShippedGame.h"

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "game/achievements/GPGSIds.h"
#include "game/achievements/PlayGames.h"
#include "game/player/Pause.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/render/UIButton.h"

namespace glowwood {

ShippedGame::ShippedGame() {
    AnimatorLibrary::SetRoot({});
    AnimatorLibrary::ClearCache();
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    PlayGames::platform.reset();
    PlayGames::Instance.reset();
    Pause::pause = false;
    GamesService::SetClient(games);
    // The watch captures `this`, so the destructor must put the old one back before problems_ is
    // gone.
    previousWatch_ =
        Log::SetProblemWatch([this](std::string_view l) { problems_.emplace_back(l); });
}

ShippedGame::~ShippedGame() {
    Log::SetProblemWatch(std::move(previousWatch_));
    PlayGames::platform.reset();
    PlayGames::Instance.reset();
    Pause::pause = false;
    GamesService::SetClient(nullptr);
}

bool ShippedGame::Load(const std::string& scene) {
    std::string err;
    bool ok = w.world().LoadSceneNow(scene, &err);
    EXPECT_TRUE(ok) << err;
    return ok;
}

void ShippedGame::PlayReplay(const std::string& name) {
    Replay replay;
    std::string err;
    ASSERT_TRUE(Replay::Load(std::string(GLOWWOOD_ASSET_DIR) + "/replays/" + name + ".replay",
                             replay, &err))
        << err;
    // Stored values, seed and screen size go in before the load, so that code run during it
    // already sees them.
    for (auto& [k, v] : replay.strings) w.store().SetString(k, v);
    for (auto& [k, v] : replay.floats) w.store().SetFloat(k, v);
    Random::Seed(replay.seed);
    Input::SetScreenSize(replay.screen);
    ASSERT_TRUE(Load(replay.scene));
    HeadlessRunner(w.world()).Run(replay.frames, &replay);
}

void ShippedGame::Click(const std::string& id) {
    // Acts on the button component directly, without going through Input. A missing object or
    // button ends only this function, not the calling test.
    GameObject* o = w.world().FindById(id);
    ASSERT_NE(o, nullptr) << id;
    UIButton* b = o->GetComponent<UIButton>();
    ASSERT_NE(b, nullptr) << id;
    b->Press();
    b->Release(true);
}

std::vector<std::string> ShippedGame::Played() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : const_cast<TestWorld&>(w).world().System<AudioSystem>().events())
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
    return out;
}

bool ShippedGame::Heard(const std::string& clip) const {
    // Asks the set of clips rather than the event record, which may have dropped an early sound.
    return const_cast<TestWorld&>(w).world().System<AudioSystem>().clipsPlayed().count(clip) > 0;
}

std::vector<std::string> ShippedGame::Reported() const {
    std::vector<std::string> out;
    for (const RecordingGamesClient::Report& r : games->reports) {
        // Stays as "?" and the id when no entry in kAll matches. A percent other than 100 is added
        // below after "@".
        std::string title = "?" + r.id;
        for (const GPGSIds::Entry& a : GPGSIds::kAll)
            if (a.id == r.id) title = std::string(a.title);
        out.push_back(r.percent == 100.0 ? title : title + "@" + std::to_string(r.percent));
    }
    return out;
}

}  // namespace glowwood
