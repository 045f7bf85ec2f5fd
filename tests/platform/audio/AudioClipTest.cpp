/*
 * Checks the reading and writing of sound clips. Samples go out through WavWriter::Encode or Write
 * and come back through AudioClip::Parse or Load, while WavBuilder and the byte patches in BadWavs
 * supply other layouts and faults. A failure shows as a null or false result and as text in the
 * error string. Passing false as the last argument of Load or Parse asks for the length only, and
 * the tests hold both ways of reading to the same format and the same error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"

namespace glowwood {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores numbers; bits above the low 16 are dropped. 0xFFFE goes out as FE
// FF.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
    // The low half goes first, so 11025 (0x2B11) becomes 11 2B 00 00.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The tag must have at least four characters; its terminator is not written.
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file put together by hand, for the layouts our writer never makes.
struct WavBuilder {
    // 1 is integer PCM and 3 is float. In an extensible file this code moves to the sub-format,
    // and the main tag becomes 0xFFFE.
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    bool extensible = false;
    Bytes extraChunkBeforeData;  // body of a "LIST" chunk, if not empty
    // Bytes as they stand in the file; Build does not check that they fill whole frames, so a test
    // can ask for a bad length.
    Bytes data;

    // Leaves the builder unchanged, so a test can alter one field and build again.
    Bytes Build() const {
        Bytes b;
        PutTag(b, "RIFF");
        Put32(b, 0);  // readers must not depend on it
        PutTag(b, "WAVE");
        PutTag(b, "fmt ");
        // The extensible body is the 16 plain bytes, a 2-byte extension size and the 22 bytes it
        // announces.
        Put32(b, extensible ? 40 : 16);
        Put16(b, extensible ? 0xFFFE : tag);
        Put16(b, channels);
        Put32(b, rate);
        // Multiplying before dividing keeps this exact: 11025 * 2 * 8 / 8 is 22050 bytes a second,
        // with a block of 2 bytes.
        Put32(b, rate * channels * bits / 8);
        Put16(b, channels * bits / 8);
        Put16(b, bits);
        if (extensible) {
            // Counts what follows: 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
            Put16(b, 22);
            Put16(b, bits);
            Put32(b, 0);
            Put16(b, tag);  // sub-format GUID starts with the format tag
            for (int i = 0; i < 14; ++i) b.push_back(0);
        }
        if (!extraChunkBeforeData.empty()) {
            PutTag(b, "LIST");
            Put32(b, static_cast<uint32_t>(extraChunkBeforeData.size()));
            for (uint8_t c : extraChunkBeforeData) b.push_back(c);
            // Chunks start at even offsets, and the pad byte is not in the chunk's size. A body of
            // 3 bytes is written as size 3 and 4 bytes, so a reader that skips only 3 misses the
            // "data" tag by one.
            if (extraChunkBeforeData.size() % 2) b.push_back(0);
        }
        PutTag(b, "data");
        Put32(b, static_cast<uint32_t>(data.size()));
        for (uint8_t c : data) b.push_back(c);
        return b;
    }
};

TEST(AudioClipTest, SixteenBitRoundTripThroughTheWriterIsExact) {
    // Every value a 16-bit file can hold comes back exactly; others to within
    // half a step; out-of-range values clip.
    const std::vector<float> written = {0.0f, 0.5f,  -0.5f, -1.0f, 0.25f, 1.0f,
                                        2.0f, -3.0f, 0.1f,  -0.7f, 1e-6f, 32767.0f / 32768};
    // The largest 16-bit value is 32767, so 1.0 and 2.0 both come back as 32767/32768, while -3.0
    // stops at -1.0. 1e-6 is under half a step and rounds to 0.
    const std::vector<float> expected = {
        0.0f,  0.5f, -0.5f, -1.0f, 0.25f,           32767.0f / 32768, 32767.0f / 32768,
        -1.0f, 0.1f, -0.7f, 0.0f,  32767.0f / 32768};
    // The same 12 samples make 12 mono frames or 6 stereo ones.
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        Bytes bytes = WavWriter::Encode(written, channels, 22050);
        std::string error;
        auto clip = AudioClip::Parse(bytes, "sounds/tone.wav", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Name(), "tone");
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Channels(), channels);
        EXPECT_EQ(clip->Frames(), written.size() / channels);
        EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(written.size() / channels) / 22050);
        ASSERT_EQ(clip->Samples().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(clip->Samples()[i], expected[i], 0.5f / 32768) << "sample " << i;
        }
        if (channels == 2) {
            // Samples are interleaved: frame 1, channel 0 is index 1 * 2 + 0 = 2.
            EXPECT_FLOAT_EQ(clip->Sample(1, 0), expected[2]);
            EXPECT_FLOAT_EQ(clip->Sample(1, 1), expected[3]);
        }
    }
}

TEST(AudioClipTest, WritesAndLoadsAFileReplacingTheOldOne) {
    const auto dir = std::filesystem::temp_directory_path() / "glowwood_audioclip_test";
    // Leftovers of an earlier run would upset the count of directory entries below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "jump1.wav").string();
    std::string error;
    ASSERT_TRUE(WavWriter::Write(path, std::vector<float>{0.5f, 0.5f}, 1, 44100, &error)) << error;
    ASSERT_TRUE(WavWriter::Write(path, std::vector<float>{0.25f, -0.25f, 0.0f}, 1, 8000, &error))
        << error;
    // The second write replaced the first and left no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    auto clip = AudioClip::Load(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "jump1");
    EXPECT_EQ(clip->SampleRate(), 8000);
    // Quarters are whole multiples of 1/32768, so exact comparison holds.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.25f, -0.25f, 0.0f}));
    EXPECT_TRUE(clip->hasSamples());

    // For its length only: the same format and length, no samples.
    auto length = AudioClip::Load(path, &error, false);
    ASSERT_TRUE(length) << error;
    EXPECT_EQ(length->Name(), "jump1");
    EXPECT_EQ(length->SampleRate(), 8000);
    EXPECT_EQ(length->Channels(), 1);
    EXPECT_EQ(length->Frames(), 3u);
    EXPECT_TRUE(length->Samples().empty());
    EXPECT_FALSE(length->hasSamples());
    std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, WriteIntoAMissingFolderFailsNamingTheFile) {
    std::string error;
    const std::string path = "/nonexistent-folder-glowwood/x.wav";
    EXPECT_FALSE(WavWriter::Write(path, std::vector<float>{0.0f}, 1, 8000, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(AudioClipTest, ReadsEightBitExtensibleAndSkipsOtherChunks) {
    WavBuilder w;
    w.channels = 2;
    w.bits = 8;
    w.rate = 11025;
    w.data = {128, 0, 255, 192};               // (0, -1), (+127/128, +0.5)
    w.extraChunkBeforeData = {'a', 'b', 'c'};  // odd size: padded
    for (bool extensible : {false, true}) {
        SCOPED_TRACE(extensible);
        w.extensible = extensible;
        std::string error;
        auto clip = AudioClip::Parse(w.Build(), "eight.wav", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->SampleRate(), 11025);
        EXPECT_EQ(clip->Frames(), 2u);
        // Eight-bit samples are unsigned around 128: 192 gives (192 - 128) / 128 = 0.5, and 0
        // gives -1.
        EXPECT_EQ(clip->Samples(), (std::vector<float>{0.0f, -1.0f, 127.0f / 128, 0.5f}));
    }
}

// One faulty input: a label for the test trace, the bytes, and a fragment the error text must
// contain.
struct BadWav {
    const char* what;
    Bytes bytes;
    const char* message;
};

// Four mono samples: a 44-byte header and 8 bytes of data. The patches by offset in BadWavs rely
// on this layout.
Bytes Good16() {
    return WavWriter::Encode(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, 1, 8000);
}

// Overwrites two bytes, low byte first, in its own copy. The offset must leave room for both.
Bytes With(Bytes b, size_t offset, uint16_t value) {
    b[offset] = value & 0xFF;
    b[offset + 1] = value >> 8;
    return b;
}

std::vector<BadWav> BadWavs() {
    Bytes truncated = Good16();
    // The data chunk still claims 8 bytes, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    Bytes oddFrame = Good16();
    oddFrame[40] = 7;  // data size 7: three and a half 16-bit frames
    // Cutting the file to the claimed size leaves the half frame as the only fault.
    oddFrame.resize(44 + 7);
    WavBuilder noData;
    noData.data = {};
    Bytes noDataBytes = noData.Build();
    // Takes off the 4-byte tag and the 4-byte size, so the file ends right after the fmt chunk.
    noDataBytes.resize(noDataBytes.size() - 8);  // drop the empty data chunk
    Bytes noFormat = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                      'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   2};
    WavBuilder floats;
    floats.tag = 3;
    floats.bits = 16;  // claims float samples
    floats.data = {0, 0};
    WavBuilder extensibleFloat;
    extensibleFloat.tag = 3;
    extensibleFloat.extensible = true;
    extensibleFloat.bits = 16;
    extensibleFloat.data = {0, 0};
    WavBuilder threeChannels;
    threeChannels.channels = 3;
    threeChannels.data = {0, 0, 0};
    // The patched offsets are fields of the plain header: 24 to 27 the sample rate, hence two
    // patches to zero it, 32 the block size (2 would be right for 16-bit mono) and 34 the bits per
    // sample. Patching offset 8 turns "WAVE" into "AVVE".
    return {
        {"empty file", {}, "not a WAV or Ogg Vorbis file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a WAV or Ogg Vorbis file"},
        {"RIFF but not WAVE", With(Good16(), 8, 'A' | ('V' << 8)), "not a WAV or Ogg Vorbis file"},
        {"data cut short", truncated, "truncated: data chunk at byte 36"},
        {"data ends inside a frame", oddFrame, "truncated: data chunk at byte 36 ends inside"},
        {"no data chunk", noDataBytes, "no data chunk"},
        {"no fmt chunk", noFormat, "no fmt chunk"},
        {"24-bit samples", With(Good16(), 34, 24), "unsupported format: 24-bit"},
        {"float samples", floats.Build(), "unsupported format: sample encoding 3"},
        {"extensible float", extensibleFloat.Build(), "unsupported format: sample encoding 3"},
        {"three channels", threeChannels.Build(), "unsupported format: 3 channels"},
        {"zero sample rate", With(With(Good16(), 24, 0), 26, 0), "bad sample rate 0"},
        {"block size off", With(Good16(), 32, 4), "bad block size 4"},
    };
}

TEST(AudioClipTest, BadFilesGiveOneLineNamingTheFileAndTheFault) {
    for (const BadWav& bad : BadWavs()) {
        SCOPED_TRACE(bad.what);
        std::string error;
        EXPECT_EQ(AudioClip::Parse(bad.bytes, "assets/sounds/broken.wav", &error), nullptr);
        // rfind from position 0 can only match at the start, so this is a test for the prefix.
        EXPECT_EQ(error.rfind("assets/sounds/broken.wav: ", 0), 0u) << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Read for its length only, it is refused the same way.
        std::string lengthError;
        EXPECT_EQ(AudioClip::Parse(bad.bytes, "assets/sounds/broken.wav", &lengthError, false),
                  nullptr);
        EXPECT_EQ(lengthError, error);
    }
}

TEST(AudioClipTest, MissingFileNamesItAndNullErrorIsAllowed) {
    std::string error;
    EXPECT_EQ(AudioClip::Load("/no/such/dir/missing.wav", &error), nullptr);
    EXPECT_NE(error.find("/no/such/dir/missing.wav: cannot open"), std::string::npos) << error;
    // A caller that does not want the text may pass null, for a missing file as for bad bytes.
    EXPECT_EQ(AudioClip::Load("/no/such/dir/missing.wav", nullptr), nullptr);
    std::string lengthError;
    EXPECT_EQ(AudioClip::Load("/no/such/dir/missing.wav", &lengthError, false), nullptr);
    EXPECT_EQ(lengthError, error);
    EXPECT_EQ(AudioClip::Parse(Bytes{}, "x.wav", nullptr), nullptr);
}

TEST(AudioClipTest, FromSamplesChecksItsShape) {
    std::string error;
    auto clip = AudioClip::FromSamples("beep", 1000, 2, {0.1f, 0.2f, 0.3f, 0.4f}, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frames(), 2u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.002);
    // Three samples cannot be shared out evenly over two channels.
    EXPECT_FALSE(AudioClip::FromSamples("odd", 1000, 2, {0.1f, 0.2f, 0.3f}, &error));
    EXPECT_NE(error.find("not a whole number"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::FromSamples("three", 1000, 3, {0.1f, 0.2f, 0.3f}, &error));
    EXPECT_FALSE(AudioClip::FromSamples("norate", 0, 1, {0.1f}, &error));
}

}  // namespace
}  // namespace glowwood
