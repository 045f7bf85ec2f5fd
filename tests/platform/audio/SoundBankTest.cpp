/*
 * Checks the generated sound clips from names to bytes: the name list against the committed text
 * file, the samples against limits on length, loudness and silence, and the WAV encoding by
 * parsing its bytes back. Each test calls SoundBank through static functions and keeps its own
 * clips and error text, so no test depends on another having run. Generate fills a GeneratedClip,
 * WavWriter turns its samples into bytes, and AudioClip reads those bytes, which is the path the
 * round-trip test follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"
#include "sfxgen/SoundBank.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

// A file that cannot be opened gives an empty vector, because the first getline fails, so the
// caller has to check for that. Line ends are dropped and a final newline adds no empty entry:
// "a\nb\n" gives {"a", "b"}.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SoundBankTest, NameListMatchesTheCommittedClipList) {
    // The two literals are joined at compile time, so GLOWWOOD_ASSET_DIR has to expand to a string
    // literal.
    const std::string path = GLOWWOOD_ASSET_DIR "/sounds/clips.txt";
    const std::vector<std::string> committed = ReadLines(path);
    ASSERT_FALSE(committed.empty()) << "cannot read " << path;
    // Vectors compare in order, so the same names in another order fail too.
    EXPECT_EQ(SoundBank::Names(), committed)
        << "regenerate it with: glowwood-sfxgen --list > assets/sounds/clips.txt";
}

TEST(SoundBankTest, NamesAreUniquePlainFileNames) {
    std::set<std::string> seen;
    for (const std::string& name : SoundBank::Names()) {
        // insert().second is false when the name is already in the set.
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        // all_of is true for an empty range, so an empty name would pass the character check
        // below.
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        })) << name;
    }
}

TEST(SoundBankTest, EveryNameTheGameAsksForHasAClip) {
    // The names the behaviours pass to the gameplay sound-effect player, and
    // the music the scenes use.
    const char* required[] = {
        "jump1",     "jump2",    "jump3",       "jump4",       "slash1",        "slash2",
        "slash3",    "slash4",   "step1",       "step2",       "foot1",         "foot2",
        "box",       "boxhit1",  "boxhit2",     "gearhit1",    "blood1",        "blood2",
        "blood3",    "blood",    "takedamage1", "takedamage2", "enemygone",     "hitspikes",
        "respawn2",  "respawn",  "buttondown",  "buttonup",    "signbothgreen", "signred",
        "elevator",  "hentakan", "alert",       "menu",        "level",         "spider",
        "butterfly", "lastboss", "ending",      "complete",
    };
    for (const char* name : required) EXPECT_NE(SoundBank::Find(name), nullptr) << name;
    EXPECT_EQ(SoundBank::Find("Jump1"), nullptr);  // names are exact, case included
}

TEST(SoundBankTest, EveryEffectGeneratesAValidShortMonoWav) {
    for (const SoundBank::Entry& entry : SoundBank::Entries()) {
        // Clips of other kinds are skipped; the mono, rate and length limits below are for effects
        // and loops.
        if (entry.kind != SoundBank::Kind::Effect && entry.kind != SoundBank::Kind::Loop) continue;
        SCOPED_TRACE(std::string(entry.name));
        GeneratedClip clip;
        std::string error;
        ASSERT_TRUE(SoundBank::Generate(entry.name, &clip, &error)) << error;
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 22050);
        // With one channel, samples are frames. At 22050 Hz the limits mean more than 882 and
        // fewer than 44100 samples.
        const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GT(seconds, 0.04);
        EXPECT_LT(seconds, 2.0);
        float peak = 0.0f;
        for (float s : clip.samples) {
            // A NaN has to be caught here: std::max(peak, NaN) keeps the old peak, so the peak
            // checks would not see it.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.5f);  // audible
        EXPECT_LE(peak, 1.0f);  // no clipping in the file

        if (entry.kind == SoundBank::Kind::Loop) {
            // The jump from the last sample back to the first is no bigger than
            // the loud steps inside the clip: no click at the seam.
            float biggest = 0.0f;
            for (size_t i = 1; i < clip.samples.size(); ++i) {
                biggest = std::max(biggest, std::fabs(clip.samples[i] - clip.samples[i - 1]));
            }
            // The seam may be at most half the biggest inner step: if that step is 0.2, last to
            // first may differ by 0.1.
            EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), biggest * 0.5f);
        } else {
            // One-shots start and end in silence.
            EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
            EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
        }
    }
}

TEST(SoundBankTest, GeneratedClipLoadsBackAsTheSameWav) {
    for (const char* name : {"jump1", "complete"}) {
        SCOPED_TRACE(name);
        GeneratedClip made;
        std::string error;
        ASSERT_TRUE(SoundBank::Generate(name, &made, &error)) << error;
        // The round trip stays in memory; no file is written.
        auto bytes = WavWriter::Encode(made.samples, made.channels, made.sampleRate);
        auto clip = AudioClip::Parse(bytes, std::string(name) + ".wav", &error);
        ASSERT_TRUE(clip) << error;
        // The clip's name is the file name without ".wav".
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), made.channels);
        EXPECT_EQ(clip->SampleRate(), made.sampleRate);
        // Fatal, because the loop indexes both vectors with the same i.
        ASSERT_EQ(clip->Samples().size(), made.samples.size());
        for (size_t i = 0; i < made.samples.size(); ++i) {
            // One step of a 16-bit sample is 1/32768, so rounding to 16 bits stays within the
            // tolerance.
            ASSERT_NEAR(clip->Samples()[i], made.samples[i], 1.0f / 32768) << i;
        }
    }
}

TEST(SoundBankTest, GenerationIsDeterministic) {
    for (const char* name : {"slash2", "box", "complete"}) {
        GeneratedClip a;
        GeneratedClip b;
        // Passing no error string is allowed here.
        ASSERT_TRUE(SoundBank::Generate(name, &a, nullptr));
        ASSERT_TRUE(SoundBank::Generate(name, &b, nullptr));
        // Exact float equality, with no tolerance: a seed taken from the clock or carried over
        // from the first call would show up.
        EXPECT_EQ(a.samples, b.samples) << name;
    }
}

TEST(SoundBankTest, UnknownNameAndUnwritableFolderAreReported) {
    GeneratedClip clip;
    std::string error;
    EXPECT_FALSE(SoundBank::Generate("nosuchclip", &clip, &error));
    EXPECT_NE(error.find("unknown clip \"nosuchclip\""), std::string::npos) << error;
    // On Linux, folders cannot be created under /proc even by root, so this fails whatever rights
    // the test runs with.
    EXPECT_FALSE(SoundBank::WriteClip("jump1", "/proc/glowwood-no-such-folder", &error));
    EXPECT_NE(error.find("/proc/glowwood-no-such-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace glowwood
