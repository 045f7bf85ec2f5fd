/*
 * Runs the two music controllers and the level-complete sound through whole frames of a test
 * world. The fixture builds a music object from sources, an animator and a controller. Each test
 * then sets the stored switch, the pause flag or the controller's volume, lets frames pass, and
 * reads the outcome from the sources, the event log or the message log. A controller acts on its
 * sources during a frame, so the checks come after at least one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/BGMGameplay.h"
#include "game/audio/BGM_MainMenu.h"
#include "game/audio/SFXCompleteLevel.h"
#include "game/player/Pause.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class MusicTest : public ::testing::Test {
protected:
    // The pause flag is static and outlives the test's world, so a pause set in one test would
    // otherwise carry over into the next.
    void TearDown() override { Pause::pause = false; }

    // A music object as the templates make it: three looping tracks that
    // play when the object is activated, an animator and the controller.
    template <class Controller>
    Controller& Music(const char* controller) {
        GameObject& o = w.Object("music");
        for (const char* clip : {"level", "forest", "menusparkle"}) {
            auto& s = w.Add<AudioSource>(o);
            s.clip.name = clip;
            s.loop = true;
            s.playOnAwake = true;
            s.volume = 0.9f;
        }
        w.Add<Animator>(o).controller = controller;
        auto& c = w.Add<Controller>(o);
        // Differs on purpose from the 0.9 given to the sources: a track that reads 0.4 after a
        // frame was written by the controller, and one still at 0.9 was left alone.
        c.volume = 0.4f;
        return c;
    }
    // Counts the events of one kind stamped with exactly this frame. The log belongs to the whole
    // world, so the result covers all music objects in it together.
    int Count(AudioEvent::Kind kind, int64_t frame) {
        int n = 0;
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            n += e.kind == kind && e.frame == frame;
        return n;
    }

    TestWorld w;
};

TEST_F(MusicTest, MusicSwitchOffPausesEverySourceEveryFrame) {
    w.store().SetString("bgmon", "false");
    auto& menu = Music<BGM_MainMenu>("music_menu");
    auto& level = Music<BGMGameplay>("music_level");
    // Three frames leave two later ones to compare, so the counts below prove a repeated pause and
    // not a single one at creation.
    w.Frame(3);
    for (MusicController* c :
         {static_cast<MusicController*>(&menu), static_cast<MusicController*>(&level)}) {
        ASSERT_EQ(c->sources.size(), 3u);
        for (auto& s : c->sources) {
            EXPECT_TRUE(s->isPaused());
            EXPECT_FALSE(s->isPlaying());
        }
    }
    // Six sources, paused again on each frame.
    EXPECT_EQ(Count(AudioEvent::Kind::Pause, Time::frameCount), 6);
    EXPECT_EQ(Count(AudioEvent::Kind::Pause, Time::frameCount - 1), 6);

    // Switched on again (by the settings of another scene): the music resumes.
    w.store().SetString("bgmon", "true");
    // One frame is enough because the stored switch is read again while the music runs, not just
    // at creation.
    w.Frame();
    for (auto& s : level.sources) EXPECT_TRUE(s->isPlaying());
}

TEST_F(MusicTest, LevelMusicIgnoresThePauseAndOnlyTwoTracksFollowTheVolume) {
    for (const char* bgmon : {"", "true", "on"}) {
        // Nothing clears the store between rounds: a round that skips this write sees whatever an
        // earlier round left.
        if (*bgmon) w.store().SetString("bgmon", bgmon);
        Pause::pause = true;
        auto& level = Music<BGMGameplay>("music_level");
        w.Frame(2);
        for (auto& s : level.sources) EXPECT_TRUE(s->isPlaying()) << bgmon;
        EXPECT_FLOAT_EQ(level.sources[0]->volume, 0.4f);
        EXPECT_FLOAT_EQ(level.sources[1]->volume, 0.4f);
        EXPECT_FLOAT_EQ(level.sources[2]->volume, 0.9f);
        w.world().Destroy(level.gameObject());
        w.Frame();
    }
}

TEST_F(MusicTest, MainMenuPlaysItsSecondTrackAtPitchTwo) {
    auto& menu = Music<BGM_MainMenu>("music_menu");
    auto& level = Music<BGMGameplay>("music_level");
    w.Frame();
    EXPECT_FLOAT_EQ(menu.sources[0]->pitch, 1);
    EXPECT_FLOAT_EQ(menu.sources[1]->pitch, 2);
    EXPECT_FLOAT_EQ(menu.sources[2]->pitch, 1);
    // The level's second track has the same setup but stays at 1, so the pitch of 2 comes from the
    // menu's controller and not from the source.
    EXPECT_FLOAT_EQ(level.sources[1]->pitch, 1);
}

TEST_F(MusicTest, FadeBringsTheMusicDownThroughTheVolume) {
    auto& level = Music<BGMGameplay>("music_level");
    level.volume = 0.7f;  // the fade starts from the templates' volume
    w.Frame();
    level.FadeBGM();
    w.Seconds(1.25f);
    // Fits a straight fall from 0.7 that ends after 2.5 s: half the time, half the volume. The
    // further 2 s below go past that end, which is why zero can then be compared exactly.
    EXPECT_NEAR(level.volume, 0.35f, 0.03f);
    EXPECT_NEAR(level.sources[0]->volume, level.volume, 0.01f);  // copied a frame behind
    w.Seconds(2);
    EXPECT_FLOAT_EQ(level.volume, 0);
    EXPECT_FLOAT_EQ(level.sources[1]->volume, 0);
    EXPECT_FLOAT_EQ(level.sources[2]->volume, 0.9f);
}

TEST_F(MusicTest, TooFewSourcesAreNamedAndNothingBreaks) {
    GameObject& o = w.Object("thin");
    w.Add<AudioSource>(o);
    auto& c = w.Add<BGM_MainMenu>(o);
    // The second frame shows that the controller also keeps running with one source, although it
    // normally sets the pitch of a second.
    w.Frame(2);
    EXPECT_TRUE(w.Logged("music \"thin\": has 1 audio source, needs at least 2"));
    EXPECT_EQ(c.sources.size(), 1u);
}

TEST_F(MusicTest, LevelCompleteSoundFollowsTheSoundEffectSwitchOnCreation) {
    for (auto [sfxon, plays] : {std::pair{"", true}, {"false", false}, {"true", true}}) {
        w.store().SetString("sfxon", sfxon);
        GameObject& o = w.Object("complete");
        auto& s = w.Add<AudioSource>(o);
        s.clip.name = "complete";
        w.Add<Animator>(o).controller = "sfx_complete";
        auto& sfx = w.Add<SFXCompleteLevel>(o);
        w.Frame();
        EXPECT_EQ(s.isPlaying(), plays) << sfxon;
        // The fade does not depend on the sound having started: the volume must reach 0 in the
        // switched-off round too.
        sfx.FadeCompleteSFX();
        w.Seconds(1.2f);
        EXPECT_FLOAT_EQ(s.volume, 0) << sfxon;
        w.world().Destroy(o);
        w.Frame();
    }
}

}  // namespace
}  // namespace glowwood
