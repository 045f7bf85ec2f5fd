#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

std::vector<std::string> Kinds(const AudioSystem& a) {
    std::vector<std::string> out;
    for (auto& e : a.events()) out.push_back(std::string(AudioEventName(e.kind)) + " " + e.clip);
    return out;
}

TEST(AudioSource, PlaysPausesStopsAndEndsInGameTimeIndependentTime) {
    TestWorld w;
    GameObject& o = w.Object("sfx");
    auto& s = w.Add<AudioSource>(o);
    s.clip.name = "jump1";
    w.Frame();
    AudioSystem& audio = w.world().System<AudioSystem>();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    Time::scale = 0;  // sound does not stop for the game's pause
    s.UnPause();
    w.Frame();
    EXPECT_TRUE(s.isPlaying());
    s.volume = 0.25f;
    w.Seconds(3);  // longer than the clip: a clip that does not loop ends
    EXPECT_FALSE(s.isPlaying());
    Time::scale = 1;
    EXPECT_EQ(Kinds(audio), (std::vector<std::string>{"play jump1", "pause jump1", "unpause jump1",
                                                      "volume jump1"}));
}

TEST(AudioSource, PlayOnAwakeAndDeactivationStops) {
    TestWorld w;
    GameObject& o = w.Object("music");
    auto& s = w.Add<AudioSource>(o);
    s.clip.name = "level";
    s.loop = true;
    s.music = true;
    s.playOnAwake = true;
    w.Frame();
    EXPECT_TRUE(s.isPlaying());
    w.Seconds(1);
    EXPECT_TRUE(s.isPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioLibrary, MissingClipIsReportedOnceAndPlaysNothing) {
    TestWorld w;
    auto& s = w.Add<AudioSource>(w.Object());
    s.clip.name = "no-such-sound";
    w.Frame();
    s.Play();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    int lines = 0;
    for (auto& l : w.log()) lines += l.find("no-such-sound") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A long session (a fade records a volume change every frame) keeps the
// record bounded, with the latest events in order.
TEST(AudioSystem, RecordKeepsTheLatestEventsOnly) {
    TestWorld w;
    auto& s = w.Add<AudioSource>(w.Object("music"));
    s.clip.name = "level";
    AudioSystem& audio = w.world().System<AudioSystem>();
    const size_t total = AudioSystem::kMaxEvents * 3 + 7;
    for (size_t i = 0; i < total; ++i) {
        s.volume = static_cast<float>(i);
        audio.Record(AudioEvent::Kind::Volume, s);
        ASSERT_LE(audio.events().size(), AudioSystem::kMaxEvents);
    }
    const auto& events = audio.events();
    ASSERT_GE(events.size(), AudioSystem::kMaxEvents / 2);
    EXPECT_EQ(events.back().volume, static_cast<float>(total - 1));
    for (size_t i = 1; i < events.size(); ++i) ASSERT_EQ(events[i].volume, events[i - 1].volume + 1);
}

}  // namespace
}  // namespace glowwood
