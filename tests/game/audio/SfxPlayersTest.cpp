// The two sound-effect players: one source per clip, the sound switch, the
// pause, and the one gameplay player that outlives its scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/audio/GameplaySFX.h"
#include "game/audio/UISFX.h"
#include "game/player/Pause.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {
namespace {

using Kind = AudioEvent::Kind;

// Holds both players in one world and judges them mainly by its audio event log, which the tests
// read and empty step by step.
class SfxPlayers : public ::testing::Test {
protected:
    // Static like the players' instance pointers, so it has to be put back by hand after a test
    // that paused.
    void TearDown() override { Pause::pause = false; }

    // The clips are filled in after the component is added but before any frame runs. The sources
    // are made from them during the first frame, so a test must run one before it uses the sources
    // or plays a name.
    GameplaySFX& Gameplay(std::vector<ClipRef> clips, const std::string& name = "sfx") {
        GameplaySFX& g = w.Add<GameplaySFX>(w.Object(name));
        g.clips = std::move(clips);
        return g;
    }
    // The volume belongs to the player here, since its PlaySfx takes just a name, whereas the
    // gameplay player is given a volume with each call.
    UISFX& Ui(std::vector<ClipRef> clips, float volume) {
        UISFX& u = w.Add<UISFX>(w.Object("ui"));
        u.clips = std::move(clips);
        u.volume = volume;
        return u;
    }
    // What happened to sound since the last call: kind, clip and volume.
    std::vector<std::tuple<Kind, std::string, float>> Events() {
        // The events are copied out before the log is cleared, so the result stays valid. A call
        // that ignores the result simply discards what has happened so far, which several tests
        // use to start from an empty log.
        std::vector<std::tuple<Kind, std::string, float>> out;
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            out.emplace_back(e.kind, e.clip, e.volume);
        w.world().System<AudioSystem>().ClearEvents();
        return out;
    }

    TestWorld w;
};

TEST_F(SfxPlayers, EverySourcePlaysItsOwnClipAndNoneStartsByItself) {
    GameplaySFX& g = Gameplay({{"jump1"}, {"box"}, {"step1"}});
    // More than one frame, so that a source starting late by itself would also show up in the log.
    w.Frame(3);
    ASSERT_EQ(g.sources.size(), 3u);
    // Source i carries clip i. Other tests rely on this order when they pick a source by its
    // index.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.sources[i]->clip.name, g.clips[i].name);
    EXPECT_EQ(g.gameObject().GetComponents<AudioSource>().size(), 3u);
    EXPECT_TRUE(Events().empty());
}

// Of the values tried, just "false" turns a play into a stop; a missing key and an unknown word
// such as "yes" both count as on. The same request therefore always leaves an event, and its kind
// tells how the switch was read.
TEST(SfxSwitch, TheSoundSwitchPlaysOrStopsByName) {
    struct Case {
        const char* sfxon;  // null: never stored
        Kind kind;
    };
    for (Case c : {Case{nullptr, Kind::Play}, Case{"true", Kind::Play}, Case{"yes", Kind::Play},
                   Case{"", Kind::Play}, Case{"false", Kind::Stop}}) {
        SCOPED_TRACE(c.sfxon ? c.sfxon : "missing");
        // A new world for each round gives an empty event log and a store where the key was never
        // written, which the null case needs.
        TestWorld fresh;
        if (c.sfxon) fresh.store().SetString("sfxon", c.sfxon);
        GameplaySFX& g = fresh.Add<GameplaySFX>(fresh.Object("sfx"));
        g.clips = {{"jump1"}, {"box"}};
        UISFX& u = fresh.Add<UISFX>(fresh.Object("ui"));
        u.clips = {{"click"}};
        u.volume = 0.6f;
        fresh.Frame();
        GameplaySFX::instance->PlaySfx("jump1", 0.8f);
        u.PlaySfx("click");
        const auto& events = fresh.world().System<AudioSystem>().events();
        // Three clips exist but two events are expected: with the switch off as well as on, just
        // the source that was named is touched, and "box" leaves no event.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, c.kind);
        EXPECT_EQ(events[0].clip, "jump1");
        EXPECT_EQ(events[1].kind, c.kind);
        EXPECT_EQ(events[1].clip, "click");
        if (c.kind == Kind::Play) {
            EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
            EXPECT_FLOAT_EQ(events[1].volume, 0.6f);
        }
    }
}

TEST_F(SfxPlayers, NamesMatchExactlyAndSharedNamesSoundTogether) {
    Gameplay({{"box"}, {"jump1"}, {"box"}});
    w.Frame();
    GameplaySFX::instance->PlaySfx("box", 1);
    // Sources 0 and 2 both hold "box", so one request logs two plays.
    EXPECT_EQ(Events().size(), 2u);
    GameplaySFX::instance->PlaySfx("Box", 1);
    GameplaySFX::instance->PlaySfx("nothing", 1);
    EXPECT_TRUE(Events().empty());
    // An unknown name is ignored without a message, so a misspelt clip leaves no trace in the log.
    EXPECT_TRUE(w.log().empty());
}

// A name asked for again restarts its one source: the two never overlap.
TEST_F(SfxPlayers, ARepeatedNameRestartsItsSource) {
    Gameplay({{"jump1"}, {"box"}});
    w.Frame();
    Mixer& mixer = w.world().System<AudioSystem>().mixer();
    GameplaySFX::instance->PlaySfx("jump1", 0.8f);
    w.Frame();
    GameplaySFX::instance->PlaySfx("jump1", 0.5f);
    w.Frame();
    EXPECT_EQ(mixer.ActiveVoices(), 1u);
    GameplaySFX::instance->PlaySfx("box", 1);
    // The restarted "jump1" is still sounding, and a different name has its own source, so the two
    // voices add up.
    EXPECT_EQ(mixer.ActiveVoices(), 2u);
}

TEST_F(SfxPlayers, PauseSilencesGameplaySoundsButNotTheMenus) {
    Gameplay({{"jump1"}});
    UISFX& ui = Ui({{"click"}}, 0.7f);
    w.Frame();
    // No frame passes between setting and clearing the flag, so this works only because PlaySfx
    // itself looks at the flag when it is called.
    Pause::pause = true;
    GameplaySFX::instance->PlaySfx("jump1", 0.8f);
    ui.PlaySfx("click");
    Pause::pause = false;
    w.Frame();  // nothing was kept for later either
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_tuple(Kind::Play, std::string("click"), 0.7f));
}

TEST_F(SfxPlayers, StopAndPlayPauseAndResumeEverySource) {
    GameplaySFX& g = Gameplay({{"jump1"}, {"box"}, {"step1"}});
    w.Frame();
    g.PlaySfx("box", 1);
    // Drops the play event of "box", so that the next read holds nothing but the pauses.
    Events();
    g.GamePlaySFXStop();
    auto paused = Events();
    // Three events although just "box" was playing: the pause goes to idle sources too, and so
    // does the resume below.
    ASSERT_EQ(paused.size(), 3u);
    for (auto& e : paused) EXPECT_EQ(std::get<0>(e), Kind::Pause);
    EXPECT_TRUE(g.sources[1]->isPaused());
    g.GamePlaySFXPlay();
    auto resumed = Events();
    ASSERT_EQ(resumed.size(), 3u);
    for (auto& e : resumed) EXPECT_EQ(std::get<0>(e), Kind::Unpause);
    EXPECT_TRUE(g.sources[1]->isPlaying());
}

TEST_F(SfxPlayers, UiVolumeIsSetWithoutPlayingAndEachPlayUsesThePlayersVolume) {
    UISFX& ui = Ui({{"click"}, {"back"}, {"click"}}, 0.7f);
    w.Frame();
    // Reaches every source with that name, here 0 and 2, and leaves "back" at its 1.
    ui.SfxVolume("click", 0.2f);
    EXPECT_FLOAT_EQ(ui.sources[0]->volume, 0.2f);
    EXPECT_FLOAT_EQ(ui.sources[2]->volume, 0.2f);
    EXPECT_FLOAT_EQ(ui.sources[1]->volume, 1);
    EXPECT_TRUE(Events().empty());
    ui.PlaySfx("click");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The 0.2 set before is gone: playing writes the player's own 0.7 to the source again, so a
    // volume set by name lasts only until the next play.
    EXPECT_FLOAT_EQ(std::get<2>(events[0]), 0.7f);
    EXPECT_EQ(UISFX::Instance.get(), &ui);
}

// The first gameplay player made serves every scene that follows; the copies
// those scenes bring remove themselves at the end of their first frame.
TEST_F(SfxPlayers, TheFirstGameplayPlayerOutlivesScenesAndLaterCopiesGo) {
    namespace fs = std::filesystem;
    fs::path root = ScratchFolder("glowwood-sfx");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Next.json") << R"({"format": 1, "objects": [
        {"id": "copy", "name": "copy", "components": [{"type": "GameplaySFX", "clips": ["box"]}]}]})";
    // Points the world at the scratch folder, so that LoadScene finds Next.json under its scenes
    // directory.
    w.UseAssets(root.string());

    GameplaySFX& first = Gameplay({{"jump1"}}, "first");
    // Lets the first player register as the instance before the scene with the copy is loaded; the
    // one that comes first is the one that stays.
    w.Frame();
    ASSERT_EQ(GameplaySFX::instance.get(), &first);
    w.world().LoadScene("Next");
    w.Frame();
    EXPECT_EQ(w.world().SceneName(), "Next");
    EXPECT_EQ(w.world().Find("copy"), nullptr);  // gone by the end of the load
    // The copy's removal must neither clear the shared pointer nor leave it on the copy.
    ASSERT_TRUE(GameplaySFX::instance);
    EXPECT_EQ(GameplaySFX::instance.get(), &first);
    // Empties the log of anything the load caused, so the single event expected below can come
    // only from the two requests.
    Events();
    GameplaySFX::instance->PlaySfx("box", 1);  // the copy's clip: not served
    GameplaySFX::instance->PlaySfx("jump1", 1);
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<1>(events[0]), "jump1");
    fs::remove_all(root);
}

}  // namespace
}  // namespace glowwood
