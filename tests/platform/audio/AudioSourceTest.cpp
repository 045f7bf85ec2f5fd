#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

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

// A clip read ahead on a background thread is the clip read on the spot; a
// missing one is still reported once, and names not listed are not read.
TEST(AudioLibrary, ReadAheadGivesTheSameClipsAndTheSameComplaints) {
    const auto saved = AudioLibrary::folders();
    const fs::path dir = ScratchFolder("gw-readahead");
    fs::create_directories(dir);
    std::ofstream(dir / "clips.txt") << "tone\ngone\n";
    std::vector<float> samples;
    for (int i = 0; i < 4000; ++i) samples.push_back(static_cast<float>((i % 50) - 25) / 30.0f);
    ASSERT_TRUE(WavWriter::Write((dir / "tone.wav").string(), samples, 2, 22050, nullptr));
    std::vector<std::string> lines;
    Log::Sink old = Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });

    AudioLibrary::SetFolders({dir});
    AudioLibrary::ReadAhead({"tone", "gone", "unlisted", "tone"});
    std::shared_ptr<const AudioClip> ahead = AudioLibrary::Get("tone");
    std::shared_ptr<AudioClip> direct = AudioClip::Load((dir / "tone.wav").string(), nullptr);
    ASSERT_TRUE(ahead && direct);
    EXPECT_EQ(ahead->Channels(), 2);
    EXPECT_EQ(ahead->Samples(), direct->Samples());
    EXPECT_EQ(AudioLibrary::Get("tone"), ahead);  // kept, not read again
    EXPECT_EQ(AudioLibrary::Get("gone"), nullptr);
    EXPECT_EQ(AudioLibrary::Get("gone"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gone"), std::string::npos);
    // Read ahead again after it was kept: nothing new starts, the same clip.
    AudioLibrary::ReadAhead({"tone"});
    EXPECT_EQ(AudioLibrary::Get("tone"), ahead);

    Log::SetSink(old);
    AudioLibrary::SetFolders(saved);
    fs::remove_all(dir);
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
