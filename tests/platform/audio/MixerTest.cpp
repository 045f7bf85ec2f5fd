/*
 * Runs the Mixer on small made-up clips and judges it by its output and by what it reports about
 * its voices. Nearly all clips and mixers run at rate 1000, so one frame is a millisecond, and the
 * clips are constants or ramps, so that an output value shows the gain or the read position. A
 * test plays voices, keeps the handles and draws frames through Left, which also moves the voices
 * on. The output passes a soft clip, so sums that must come out exactly are kept below 0.75.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AllocationCount.h"
#include "platform/audio/Mixer.h"

namespace glowwood {
namespace {

// At the default rate and pitch 1, a 1000 Hz mixer reads one clip frame per output frame.
std::shared_ptr<const AudioClip> Constant(float value, size_t frames, int rate = 1000) {
    return AudioClip::FromSamples("constant", rate, 1, std::vector<float>(frames, value));
}

// Sample k holds k / 1000, so an output value tells the position it was read at.
std::shared_ptr<const AudioClip> Ramp(size_t frames, int rate = 1000) {
    std::vector<float> s(frames);
    for (size_t k = 0; k < frames; ++k) s[k] = static_cast<float>(k) / 1000.0f;
    return AudioClip::FromSamples("ramp", rate, 1, std::move(s));
}

// Mixes `frames` frames and returns the left channel (mono clips sound on both).
std::vector<float> Left(Mixer& mixer, size_t frames) {
    // Mix writes interleaved stereo, two floats per frame. The equality check below makes this
    // helper fit only for mono clips.
    std::vector<float> out(2 * frames);
    mixer.Mix(out.data(), frames);
    std::vector<float> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        left[i] = out[2 * i];
    }
    return left;
}

TEST(MixerTest, VolumeScalesTheClip) {
    // The loudest case, 0.5 * 1.4 = 0.7, still lies under the level where the soft clip begins to
    // bend.
    for (float volume : {0.0f, 0.25f, 0.5f, 1.0f, 1.4f}) {
        SCOPED_TRACE(volume);
        Mixer mixer(1000);
        VoiceId id = mixer.Play(Constant(0.5f, 100), {.volume = volume});
        ASSERT_NE(id, kNoVoice);
        for (float v : Left(mixer, 4)) EXPECT_FLOAT_EQ(v, 0.5f * volume);
        mixer.SetVolume(id, 0.2f);
        for (float v : Left(mixer, 4)) EXPECT_FLOAT_EQ(v, 0.1f);
    }
}

TEST(MixerTest, PitchAndSampleRatesSetTheReadStep) {
    struct Case {
        int clipRate;
        int outRate;
        float pitch;
        double step;  // clip frames per output frame
    };
    // The step is pitch * clipRate / outRate, for example 1.5 * 2000 / 1000 = 3. The furthest
    // read, frame 19 at step 3, is position 57, well inside the 200-frame ramp.
    for (const Case& c :
         {Case{1000, 1000, 1.0f, 1.0}, Case{1000, 1000, 2.0f, 2.0}, Case{1000, 1000, 0.5f, 0.5},
          Case{500, 1000, 1.0f, 0.5}, Case{2000, 1000, 1.5f, 3.0}, Case{1000, 1000, 0.0f, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " -> " << c.outRate << " at " << c.pitch);
        Mixer mixer(c.outRate);
        VoiceId id = mixer.Play(Ramp(200, c.clipRate), {.pitch = c.pitch});
        std::vector<float> out = Left(mixer, 20);
        // Linear interpolation between ramp samples gives the position back.
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], i * c.step / 1000.0, 1e-5) << "frame " << i;
        }
        // Position is in seconds of the clip, not of the output: at 500 Hz, 20 output frames at
        // step 0.5 are 10 clip frames, or 0.02 s.
        EXPECT_NEAR(*mixer.Position(id), 20 * c.step / c.clipRate, 1e-9);
    }
}

TEST(MixerTest, SetPitchChangesTheStepFromHereOn) {
    Mixer mixer(1000);
    VoiceId id = mixer.Play(Ramp(200));
    Left(mixer, 10);
    mixer.SetPitch(id, 2.0f);
    std::vector<float> out = Left(mixer, 3);
    // The new pitch moves the next step, not the current place: the voice stands at 10, then reads
    // 12 and 14.
    EXPECT_NEAR(out[0], 0.010f, 1e-6);
    EXPECT_NEAR(out[1], 0.012f, 1e-6);
    EXPECT_NEAR(out[2], 0.014f, 1e-6);
    mixer.SetPitch(id, -3.0f);  // no playing backwards: stands still
    std::vector<float> still = Left(mixer, 2);
    EXPECT_FLOAT_EQ(still[0], still[1]);
}

TEST(MixerTest, PauseHoldsThePositionAndUnpauseGoesOn) {
    Mixer mixer(1000);
    VoiceId id = mixer.Play(Ramp(100));
    Left(mixer, 10);
    mixer.Pause(id);
    EXPECT_TRUE(mixer.IsPaused(id));
    EXPECT_FALSE(mixer.IsPlaying(id));
    for (float v : Left(mixer, 50)) EXPECT_EQ(v, 0.0f);
    // The 50 frames mixed during the pause did not count; only the 10 before it did.
    EXPECT_NEAR(*mixer.Position(id), 0.010, 1e-12);
    mixer.Unpause(id);
    EXPECT_TRUE(mixer.IsPlaying(id));
    std::vector<float> out = Left(mixer, 2);
    EXPECT_NEAR(out[0], 0.010f, 1e-6);
    EXPECT_NEAR(out[1], 0.011f, 1e-6);
}

TEST(MixerTest, StartingPausedWaitsAtTheBeginning) {
    Mixer mixer(1000);
    VoiceId id = mixer.Play(Ramp(100), {.paused = true});
    for (float v : Left(mixer, 5)) EXPECT_EQ(v, 0.0f);
    mixer.Unpause(id);
    EXPECT_NEAR(Left(mixer, 2)[1], 0.001f, 1e-6);
}

TEST(MixerTest, LoopWrapsAndInterpolatesAcrossTheSeam) {
    auto clip = AudioClip::FromSamples("four", 1000, 1, {0.1f, 0.2f, 0.3f, 0.4f});
    {
        Mixer mixer(1000);
        VoiceId id = mixer.Play(clip, {.loop = true});
        std::vector<float> out = Left(mixer, 10);
        const float expected[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
        for (size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
        EXPECT_TRUE(mixer.IsPlaying(id));
        // Ten frames through a loop of four end at 10 - 8 = frame 2.
        EXPECT_NEAR(*mixer.Position(id), 0.002, 1e-12);
    }
    {
        Mixer mixer(1000);
        mixer.Play(clip, {.pitch = 0.5f, .loop = true});
        std::vector<float> out = Left(mixer, 9);
        // Output frame 7 reads position 3.5, between 0.4 and, round the seam, 0.1.
        EXPECT_FLOAT_EQ(out[7], 0.25f);  // halfway from the last sample back to the first
        EXPECT_FLOAT_EQ(out[8], 0.1f);
    }
    {
        // A step longer than the whole clip still lands inside it.
        Mixer mixer(1000);
        VoiceId id = mixer.Play(clip, {.pitch = 9.0f, .loop = true});
        Left(mixer, 7);
        EXPECT_TRUE(mixer.IsPlaying(id));
        // Seven steps of 9 are 63 frames; 63 mod 4 leaves frame 3, or 0.003 s of 0.004. Taking off
        // the clip's length just once per step would run out of the clip.
        EXPECT_LT(*mixer.Position(id), clip->Length());
    }
}

TEST(MixerTest, NonLoopingVoiceEndsAndFreesItsSlot) {
    auto clip = AudioClip::FromSamples("four", 1000, 1, {0.1f, 0.2f, 0.3f, 0.4f});
    // One slot only, so that the second voice has to reuse the first one's.
    Mixer mixer(1000, 1);
    VoiceId first = mixer.Play(clip);
    EXPECT_EQ(mixer.Play(clip), kNoVoice);  // the one slot is taken
    std::vector<float> out = Left(mixer, 8);
    EXPECT_FLOAT_EQ(out[3], 0.4f);
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_FALSE(mixer.Position(first).has_value());
    EXPECT_EQ(mixer.ActiveVoices(), 0u);

    // The slot is free again; the old handle does not reach the new voice.
    VoiceId second = mixer.Play(clip, {.loop = true});
    ASSERT_NE(second, kNoVoice);
    EXPECT_NE(second, first);
    // A handle must stay dead after its voice ends, or an old owner would stop, pause or mute a
    // sound it did not start.
    mixer.Stop(first);
    mixer.Pause(first);
    mixer.SetVolume(first, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_FLOAT_EQ(Left(mixer, 1)[0], 0.1f);
}

TEST(MixerTest, VoiceEndingExactlyAtTheBufferEndIsFreed) {
    Mixer mixer(1000);
    VoiceId id = mixer.Play(Constant(0.3f, 16));
    Left(mixer, 16);
    // The voice has to be freed by the buffer that plays its last frame, not by the next one,
    // although no silence was mixed for it yet.
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(MixerTest, StopEndsAVoiceAtOnce) {
    Mixer mixer(1000);
    VoiceId a = mixer.Play(Constant(0.2f, 100), {.loop = true});
    VoiceId b = mixer.Play(Constant(0.1f, 100));
    mixer.Stop(a);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FLOAT_EQ(Left(mixer, 1)[0], 0.1f);
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(Left(mixer, 1)[0], 0.0f);
}

TEST(MixerTest, AdvanceRunsVoicesOnExactlyAsMixDoes) {
    // Twin mixers, one mixed and one only advanced, buffer after buffer:
    // every voice is at the very same place and ends on the same buffer.
    auto stereo = AudioClip::FromSamples("stereo", 1000, 2, std::vector<float>(2 * 250, 0.3f));
    // One voice for each way of moving on: plain, looping at an odd step, stereo and slow, silent,
    // paused, and standing still at pitch 0.
    auto setUp = [&](Mixer& m) {
        return std::vector<VoiceId>{m.Play(Ramp(300)),
                                    m.Play(Ramp(170), {.pitch = 1.37f, .loop = true}),
                                    m.Play(stereo, {.pitch = 0.61f}),
                                    m.Play(Constant(0.5f, 90), {.volume = 0.0f}),
                                    m.Play(Ramp(400), {.paused = true}),
                                    m.Play(Constant(0.2f, 123), {.pitch = 0.0f})};
    };
    Mixer mixed(1000), advanced(1000);
    std::vector<VoiceId> a = setUp(mixed), b = setUp(advanced);
    std::vector<float> out(2 * 33);
    // 30 buffers of 33 are 990 frames, enough for the slowest voice that ends: 250 / 0.61 is about
    // 410. No clip length is a multiple of 33 except the looping case's neighbours by chance, so
    // ends fall inside buffers.
    for (int buffer = 0; buffer < 30; ++buffer) {
        mixed.Mix(out.data(), 33);
        advanced.Advance(33);
        for (size_t v = 0; v < a.size(); ++v) {
            SCOPED_TRACE(testing::Message() << "voice " << v << ", buffer " << buffer);
            EXPECT_EQ(mixed.IsPlaying(a[v]), advanced.IsPlaying(b[v]));
            // Compared without tolerance: both mixers must do the same arithmetic, and after its
            // end both give an empty position.
            EXPECT_EQ(mixed.Position(a[v]), advanced.Position(b[v]));
        }
        EXPECT_EQ(mixed.ActiveVoices(), advanced.ActiveVoices());
    }
    EXPECT_EQ(advanced.ActiveVoices(), 3u);  // the loop, the paused one and the one standing still
}

TEST(MixerTest, VoicesAreSummedPerChannel) {
    Mixer mixer(1000);
    auto stereo = AudioClip::FromSamples("lr", 1000, 2, {0.3f, -0.2f, 0.3f, -0.2f});
    mixer.Play(Constant(0.2f, 10));
    mixer.Play(Constant(0.1f, 10), {.volume = 2.0f});
    mixer.Play(stereo);
    std::vector<float> out(4);
    mixer.Mix(out.data(), 2);
    // The sum is 0.7 on the left, under the soft clip's bend, so plain addition can be expected.
    EXPECT_FLOAT_EQ(out[0], 0.2f + 0.2f + 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.2f + 0.2f - 0.2f);
}

TEST(MixerTest, SfxParameterIsTheSfxBusGainInDecibels) {
    auto clip = Constant(0.4f, 100);
    // Two separate mixers, each with one voice, so that neither bus adds to the other's output.
    auto mixBoth = [&](float sfxDecibels, float* sfxOut, float* musicOut) {
        Mixer sfx(1000);
        EXPECT_TRUE(sfx.SetParameter("sfx", sfxDecibels));
        sfx.Play(clip, {.bus = AudioBus::Sfx});
        *sfxOut = Left(sfx, 1)[0];
        Mixer music(1000);
        music.SetParameter("sfx", sfxDecibels);
        music.Play(clip, {.bus = AudioBus::Music});
        *musicOut = Left(music, 1)[0];
    };
    struct Case {
        float decibels;
        float gain;
    };
    // -6.0206 dB is 10^(-6.0206 / 20) = 0.5. At -80 and below the gain is exactly 0 and not the
    // formula's 0.0001, while -79 still sounds; NaN counts as silence.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-80.0f, 0.0f}, Case{-95.0f, 0.0f},
          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{-79.0f, 1.122e-4f}}) {
        SCOPED_TRACE(c.decibels);
        float sfx = -1;
        float music = -1;
        mixBoth(c.decibels, &sfx, &music);
        // Tight enough to tell the cases apart: at -79 dB the output is about 4.5e-5, more than
        // the tolerance away from 0.
        EXPECT_NEAR(sfx, 0.4f * c.gain, 1e-5);
        EXPECT_FLOAT_EQ(music, 0.4f);  // the music bus does not follow "sfx"
    }
}

TEST(MixerTest, SfxParameterIsReadBackAndCappedAtTwentyDecibels) {
    Mixer mixer(1000);
    EXPECT_EQ(mixer.GetParameter("sfx"), 0.0f);
    EXPECT_TRUE(mixer.SetParameter("sfx", 20.4f));
    EXPECT_EQ(mixer.GetParameter("sfx"), 20.4f);
    // The parameter is kept as it was set, and only the gain is capped: 20 dB is a factor of 10,
    // where 20.4 would give about 10.5.
    EXPECT_FLOAT_EQ(Mixer::DecibelsToGain(20.4f), 10.0f);
    EXPECT_FALSE(mixer.SetParameter("master", 0.0f));
    EXPECT_FALSE(mixer.GetParameter("master").has_value());
    mixer.SetParameter("music", -80.0f);
    EXPECT_EQ(mixer.BusDecibels(AudioBus::Music), -80.0f);
}

TEST(MixerTest, SilentBusKeepsTimeSoVoicesStillEnd) {
    Mixer mixer(1000);
    mixer.SetParameter("sfx", -80.0f);
    VoiceId id = mixer.Play(Ramp(10));
    Left(mixer, 5);
    EXPECT_NEAR(*mixer.Position(id), 0.005, 1e-12);
    Left(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(id));
    mixer.SetParameter("sfx", 0.0f);
    // The clip ran out while the bus was silent, so opening the bus again must not bring it back.
    EXPECT_EQ(Left(mixer, 1)[0], 0.0f);
}

TEST(MixerTest, SoftClipPassesQuietLevelsAndBendsLoudOnesBelowOne) {
    // Up to 0.75 the curve returns its input bit for bit.
    for (float x : {0.0f, 0.3f, -0.5f, 0.75f, -0.75f}) EXPECT_EQ(Mixer::SoftClip(x), x);
    EXPECT_LT(Mixer::SoftClip(1.0f), 1.0f);
    float previous = Mixer::SoftClip(0.75f);
    for (float x = 0.8f; x < 40.0f; x *= 1.3f) {
        const float y = Mixer::SoftClip(x);
        // The curve may not fall as the input grows, or louder input would come out quieter.
        // Starting from its value at 0.75 also checks the join.
        EXPECT_GE(y, previous) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_EQ(Mixer::SoftClip(-x), -y);
        previous = y;
    }
    // Four loud voices together stay inside -1..1.
    Mixer mixer(1000);
    for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.9f, 10));
    // The plain sum is 3.6.
    const float v = Left(mixer, 1)[0];
    EXPECT_GT(v, 0.9f);
    EXPECT_LE(v, 1.0f);
}

TEST(MixerTest, BadRequestsDoNothing) {
    Mixer mixer(1000, 4);
    EXPECT_EQ(mixer.Play(nullptr), kNoVoice);
    // None of these handles was given out: the one Play so far got no clip and returned kNoVoice.
    for (VoiceId id : {kNoVoice, VoiceId{0x12345}, VoiceId{5}, VoiceId{0xFFFFFFFF}}) {
        mixer.Stop(id);
        mixer.Pause(id);
        mixer.Unpause(id);
        mixer.SetVolume(id, 1.0f);
        mixer.SetPitch(id, 1.0f);
        mixer.SetLoop(id, true);
        EXPECT_FALSE(mixer.IsPlaying(id));
        EXPECT_FALSE(mixer.IsPaused(id));
        EXPECT_FALSE(mixer.Position(id).has_value());
    }
    // An empty clip ends at once.
    VoiceId empty = mixer.Play(AudioClip::FromSamples("empty", 1000, 1, {}), {.loop = true});
    // Looping must not keep it alive, since a clip of no frames has nothing to wrap round to.
    EXPECT_EQ(Left(mixer, 3)[0], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(empty));
    // A negative or NaN volume is silence.
    mixer.Play(Constant(0.5f, 10), {.volume = -1.0f});
    mixer.Play(Constant(0.5f, 10), {.volume = std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(Left(mixer, 1)[0], 0.0f);
}

TEST(MixerTest, MixDoesNotAllocate) {
    Mixer mixer(48000, 32);
    auto mono = Constant(0.01f, 5000, 22050);
    auto stereo = AudioClip::FromSamples("s", 44100, 2, std::vector<float>(2000, 0.01f));
    // Fills all 32 slots, with pitches from 0.5 to 2.05, both channel counts and both clip rates.
    for (int i = 0; i < 32; ++i) {
        mixer.Play(i % 2 ? mono : stereo, {.pitch = 0.5f + 0.05f * i, .loop = i % 3 == 0});
    }
    std::vector<float> out(2 * 1024);
    // Read after the clips, voices and buffer are made, so that only Mix is measured. The 20480
    // frames outlast the voices that do not loop, so voices ending inside Mix are covered too.
    const size_t before = AllocationCount();
    for (int buffer = 0; buffer < 20; ++buffer) mixer.Mix(out.data(), 1024);
    EXPECT_EQ(AllocationCount(), before);
}

}  // namespace
}  // namespace glowwood
