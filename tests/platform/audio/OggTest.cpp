/*
 * Checks Ogg Vorbis clips from encoding to mixing. Short clips are decoded whole, long ones are
 * kept encoded and decoded through a ClipStream as they play, and a third way of reading gives
 * only format and length. Input is either a tune encoded on the spot, or the game's built sounds
 * where no encoder is needed. To judge streaming, DecodeAll turns a streamed clip into one held
 * whole, and two mixers playing one each must agree exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/DataDir.h"
#include "platform/audio/Mixer.h"
#include "sfxgen/OggEncoder.h"

namespace glowwood {
namespace {

#ifdef __EMSCRIPTEN__
// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself and before the encoder is called.
#define SKIP_WITHOUT_ENCODER() GTEST_SKIP() << "the browser build has no Vorbis encoder"
#else
// A statement that does nothing, so the semicolon after the macro fits in both builds.
#define SKIP_WITHOUT_ENCODER() (void)0
#endif

constexpr int kRate = 22050;

// A chord that changes every half second, so that a wrong frame shows.
std::vector<float> Tune(double seconds, int channels) {
    // The base note goes 220, 440, 660, 880 Hz in half-second steps and starts over at 2 s. The
    // second channel has its main tone at twice the frequency, so swapped channels show as well.
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 220.0 * (1 + static_cast<int>(t * 2) % 4);
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = static_cast<float>(0.4 * std::sin(2 * M_PI * f * t * (c + 1)) +
                                                     0.2 * std::sin(2 * M_PI * 3 * f * t));
    }
    return s;
}

// Reports failures with EXPECT, because ASSERT cannot be used in a function that returns a value.
// The result can therefore be null, and callers check it before use.
std::shared_ptr<const AudioClip> Encoded(const std::vector<float>& samples, int channels,
                                         const std::string& name) {
    std::string error;
    const std::vector<uint8_t> bytes = OggEncoder::Encode(samples, channels, kRate, 7, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    auto clip = AudioClip::Parse(bytes, name + ".ogg", &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// One of the game's own clips, as the build made it.
std::shared_ptr<const AudioClip> GameClip(const std::string& name) {
    std::string error;
    auto clip = AudioClip::Load((DataDir::Default() / "sounds" / (name + ".ogg")).string(), &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Every frame of a streamed clip, decoded in one go.
std::vector<float> DecodeAll(std::shared_ptr<const AudioClip> clip) {
    // Read may give fewer frames than asked for, so the loop goes on until the clip is full. It
    // counts frames, and the buffer index is that times the channels. A read of 0 leaves the loop,
    // and the count check after it then fails instead of the test hanging.
    ClipStream stream(clip);
    std::vector<float> all(clip->Frames() * clip->Channels());
    size_t at = 0;
    while (at < clip->Frames()) {
        const size_t got = stream.Read(&all[at * clip->Channels()], clip->Frames() - at);
        if (got == 0) break;
        at += got;
    }
    EXPECT_EQ(at, clip->Frames());
    return all;
}

// The first list must not be empty, and the second must be at least as long.
double RmsDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(OggTest, ShortClipsDecodeWholeAndLongOnesStream) {
    SKIP_WITHOUT_ENCODER();
    struct Case {
        double seconds;
        int channels;
        bool streamed;
    };
    // The choice goes by duration, not by the number of samples: 4.9 s of stereo is about 216,000
    // samples and held whole, while 6 s of mono is 132,300 and streamed.
    for (const Case& c :
         {Case{0.5, 1, false}, Case{4.9, 2, false}, Case{6.0, 2, true}, Case{6.0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.channels << " channels");
        const std::vector<float> made = Tune(c.seconds, c.channels);
        auto clip = Encoded(made, c.channels, "tune");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "tune");
        EXPECT_EQ(clip->SampleRate(), kRate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frames(), made.size() / c.channels);  // every frame, none added
        EXPECT_EQ(clip->Streamed(), c.streamed);
        EXPECT_EQ(clip->Samples().empty(), c.streamed);
        const std::vector<float> decoded = c.streamed ? DecodeAll(clip) : clip->Samples();
        ASSERT_EQ(decoded.size(), made.size());
        // The tune's own RMS is sqrt(0.4² / 2 + 0.2² / 2), about 0.316, which is some 16 times
        // this limit.
        EXPECT_LT(RmsDifference(decoded, made), 0.02);  // 24 dB under the tune: it sounds the same
        // Head gives the opening samples even when Samples is empty.
        EXPECT_EQ(clip->Head()[0], decoded[0]);

        // Read for its length only (a run nobody hears): the same format and
        // length, nothing decoded, nothing kept.
        std::string error;
        auto length = AudioClip::Parse(OggEncoder::Encode(made, c.channels, kRate, 7, &error),
                                       "tune.ogg", &error, false);
        ASSERT_TRUE(length) << error;
        EXPECT_EQ(length->Frames(), clip->Frames());
        EXPECT_EQ(length->Channels(), c.channels);
        EXPECT_EQ(length->SampleRate(), kRate);
        // Holds for the 6-second tunes too: without sound there is nothing to stream.
        EXPECT_FALSE(length->Streamed());
        EXPECT_FALSE(length->hasSamples());
    }
}

TEST(OggTest, TheSameSamplesGiveTheSameBytes) {
    SKIP_WITHOUT_ENCODER();
    const std::vector<float> made = Tune(1.0, 2);
    const auto a = OggEncoder::Encode(made, 2, kRate, 3, nullptr);
    const auto b = OggEncoder::Encode(made, 2, kRate, 3, nullptr);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    std::string error;
    // 44100 samples would divide evenly into three channels, so it is the channel count that is
    // refused.
    EXPECT_TRUE(OggEncoder::Encode(made, 3, kRate, 3, &error).empty());
    EXPECT_EQ(error, "cannot encode 3 channels");
}

// A streamed voice sounds exactly as the same clip held whole: across the
// decoder's window, the loop's seam, pitch changes and a silent stretch (after
// which the decoder seeks to where the voice has got to).
TEST(OggTest, StreamedVoiceMixesExactlyAsTheClipHeldWhole) {
    auto streamed = GameClip("level");
    // If the clip were not streamed, both mixers would play whole clips and the comparison would
    // show nothing.
    ASSERT_TRUE(streamed && streamed->Streamed());
    auto whole = AudioClip::FromSamples("level", streamed->SampleRate(), 2, DecodeAll(streamed));
    ASSERT_TRUE(whole);
    struct Case {
        float pitch;
        bool loop;
        bool silentStretch;
    };
    for (const Case& c : {Case{1.0f, true, false}, Case{2.0f, true, false},
                          Case{1.0f, false, false}, Case{1.5f, true, true}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : "")
                                        << (c.silentStretch ? " silent stretch" : ""));
        Mixer a(48000);
        Mixer b(48000);
        const VoiceId va =
            a.Play(streamed, {.pitch = c.pitch, .loop = c.loop, .bus = AudioBus::Music});
        const VoiceId vb =
            b.Play(whole, {.pitch = c.pitch, .loop = c.loop, .bus = AudioBus::Music});
        std::vector<float> outA(2 * 4800), outB(2 * 4800);
        // 80 buffers of 0.1 s: 8 s of output.
        for (int buffer = 0; buffer < 80; ++buffer) {
            if (c.silentStretch) {
                // Buffers 20 to 29 are one second of silence, in which a voice at pitch 1.5 moves
                // on by 1.5 s of the clip.
                const float volume = buffer >= 20 && buffer < 30 ? 0.0f : 1.0f;
                a.SetVolume(va, volume);
                b.SetVolume(vb, volume);
            }
            a.Mix(outA.data(), 4800);
            b.Mix(outB.data(), 4800);
            // Exact equality is fair, because the whole clip was made from the decoder's own
            // output and the loss in encoding is the same on both sides.
            ASSERT_EQ(outA, outB) << "buffer " << buffer;
            ASSERT_EQ(a.Position(va), b.Position(vb)) << "buffer " << buffer;
        }
    }
}

// A voice at pitch 2 of a 6-second tune: past its end and round the seam.
TEST(OggTest, StreamedVoiceWrapsAndEndsAsTheClipHeldWhole) {
    SKIP_WITHOUT_ENCODER();
    auto streamed = Encoded(Tune(6.0, 1), 1, "tune");
    ASSERT_TRUE(streamed && streamed->Streamed());
    auto whole = AudioClip::FromSamples("tune", kRate, 1, DecodeAll(streamed));
    for (bool loop : {true, false}) {
        Mixer a(48000);
        Mixer b(48000);
        const VoiceId va = a.Play(streamed, {.pitch = 2.0f, .loop = loop});
        const VoiceId vb = b.Play(whole, {.pitch = 2.0f, .loop = loop});
        std::vector<float> outA(2 * 4800), outB(2 * 4800);
        // The tune's end comes after 3 s, around buffer 30, which leaves a second to check the
        // wrap or the silence.
        for (int buffer = 0; buffer < 40; ++buffer) {  // 4 s: 8 s of the tune
            a.Mix(outA.data(), 4800);
            b.Mix(outB.data(), 4800);
            ASSERT_EQ(outA, outB) << "buffer " << buffer << (loop ? " loop" : "");
        }
        // Only the looping voice is still alive.
        EXPECT_EQ(a.IsPlaying(va), loop);
        EXPECT_EQ(b.IsPlaying(vb), loop);
    }
}

TEST(OggTest, MixingAStreamedVoiceDoesNotAllocate) {
    auto streamed = GameClip("menu");
    ASSERT_TRUE(streamed);
    Mixer mixer(48000);
    mixer.Play(streamed, {.loop = true});
    std::vector<float> out(2 * 1024);
    // Read after Play, so what starting the voice allocates is not counted. The 400 buffers are
    // about 8.5 s of output.
    const size_t before = AllocationCount();
    for (int buffer = 0; buffer < 400; ++buffer) mixer.Mix(out.data(), 1024);
    EXPECT_EQ(AllocationCount(), before);
}

TEST(OggTest, DamagedFilesGiveOneLineNamingTheFile) {
    std::vector<uint8_t> good;
    {
        std::ifstream in(DataDir::Default() / "sounds" / "jump1.ogg", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Shows that the file was read, and that the offsets used below exist.
    ASSERT_GT(good.size(), 200u);
    std::vector<uint8_t> cut(good.begin(), good.begin() + 60);  // inside the headers
    // Starts with the Ogg page mark, so it is taken for Ogg and has to fail later than on its file
    // type.
    std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    for (const auto& bytes : {cut, garbage}) {
        std::string error;
        EXPECT_EQ(AudioClip::Parse(bytes, "sounds/jump1.ogg", &error), nullptr);
        EXPECT_EQ(error.rfind("sounds/jump1.ogg: ", 0), 0u) << error;
        EXPECT_NE(error.find("stb_vorbis error"), std::string::npos) << error;
    }
    // Read for its length only (from the pages, no decoder): refused in one
    // line naming the file as well.
    std::vector<uint8_t> notVorbis = good;
    // The first page has a 27-byte header and one length byte, so its packet starts at byte 28
    // with the packet type, which is 1 for the identification header.
    notVorbis[28] = 3;  // the first packet is no identification header
    std::vector<uint8_t> threeChannels = good;
    // The channel count follows the type byte, the 6 letters "vorbis" and a 4-byte version: 1 + 6
    // + 4 = 11.
    threeChannels[28 + 11] = 3;
    struct Case {
        const char* what;
        // A reference, so the byte vectors above must outlive the cases.
        const std::vector<uint8_t>& bytes;
        const char* message;
    };
    for (const Case& c : {Case{"headers only", cut, "without sound"},
                          Case{"too short for a page", garbage, "ends too early"},
                          Case{"not Vorbis", notVorbis, "not Vorbis"},
                          Case{"three channels", threeChannels, "3 channels"}}) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::Parse(c.bytes, "sounds/jump1.ogg", &error, false), nullptr);
        EXPECT_EQ(error.rfind("sounds/jump1.ogg: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Every clip the game ships has the same format and length read from its
// pages as decoded.
TEST(OggTest, ShippedClipsReadForTheirLengthMatchTheDecoder) {
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir::Default() / "sounds")) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto decoded = AudioClip::Load(entry.path().string(), &error);
        auto length = AudioClip::Load(entry.path().string(), &error, false);
        ASSERT_TRUE(decoded && length) << error;
        EXPECT_EQ(length->Frames(), decoded->Frames());
        EXPECT_EQ(length->Channels(), decoded->Channels());
        EXPECT_EQ(length->SampleRate(), decoded->SampleRate());
        ++clips;
    }
    // Without this, an empty sounds folder would pass.
    EXPECT_GT(clips, 40);
}

}  // namespace
}  // namespace glowwood
