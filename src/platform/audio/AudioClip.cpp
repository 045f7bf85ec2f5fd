/*
 * Turns sound files and raw samples into clips, and decodes the long ones while they play. Load
 * reads a file's bytes and hands them to Parse, which walks the chunks of a WAV file itself and
 * passes an Ogg stream to ParseOgg. That one decodes a short stream whole, keeps a long one
 * compressed with its first frame, or reads just the pages when only the length is wanted. A
 * ClipStream then opens its own decoder on the compressed bytes of the shared clip, so voices do
 * not disturb each other's position. A failed load gives null and one line of text.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace glowwood {

namespace {

constexpr uint16_t kFormatPcm = 0x0001;
// With this tag the real encoding stands in the chunk's extension, where ReadFormat looks it up.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Put together byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters: 34 12 in hex gives 0x1234.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The result is false in each case, so a bool check can report and return in one statement.
bool Fail(std::string* error, const std::string& source, const std::string& what) {
    if (error) *error = source + ": " + what;
    return false;
}

std::string StemOf(const std::string& source) {
    return std::filesystem::path(source).stem().string();
}

// After ReadFormat succeeds, channels is 1 or 2, bits is 8 or 16 and sampleRate is 1 to 1000000;
// Parse divides by these without checking again.
struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Reads the "fmt " chunk at `offset` (its body, `size` bytes long).
std::optional<Format> ReadFormat(const uint8_t* body, uint32_t size, size_t offset,
                                 const std::string& source, std::string* error) {
    const std::string where = "fmt chunk at byte " + std::to_string(offset);
    // The last field read below is the sample width in bytes 14 and 15. Parse has already made
    // sure that `size` bytes are present.
    if (size < 16) {
        Fail(error, source, where + " is " + std::to_string(size) + " bytes, needs at least 16");
        return std::nullopt;
    }
    uint16_t tag = U16(body);
    Format f;
    f.channels = U16(body + 2);
    uint32_t rate = U32(body + 4);
    uint16_t blockAlign = U16(body + 12);
    f.bits = U16(body + 14);
    if (tag == kFormatExtensible) {
        // Guards the read at byte 24, which a plain 16-byte chunk does not have.
        if (size < 40) {
            Fail(error, source, where + ": extensible format without its 40-byte extension");
            return std::nullopt;
        }
        tag = U16(body + 24);  // the first two bytes of the sub-format GUID
    }
    if (tag != kFormatPcm) {
        Fail(error, source,
             "unsupported format: sample encoding " + std::to_string(tag) + " in " + where +
                 " (only integer PCM is read)");
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) {
        Fail(error, source,
             "unsupported format: " + std::to_string(f.channels) + " channels in " + where +
                 " (only mono and stereo are read)");
        return std::nullopt;
    }
    if (f.bits != 8 && f.bits != 16) {
        Fail(error, source,
             "unsupported format: " + std::to_string(f.bits) + "-bit samples in " + where +
                 " (only 8- and 16-bit are read)");
        return std::nullopt;
    }
    // The upper bound also keeps the later cast to int from going negative.
    if (rate == 0 || rate > 1000000) {
        Fail(error, source, "bad sample rate " + std::to_string(rate) + " in " + where);
        return std::nullopt;
    }
    // Parse works out its frame size from channels and bits, so the file has to agree: 16-bit
    // stereo needs 2 * 16 / 8 = 4.
    if (blockAlign != f.channels * f.bits / 8) {
        Fail(error, source,
             "bad block size " + std::to_string(blockAlign) + " in " + where + " (expected " +
                 std::to_string(f.channels * f.bits / 8) + ")");
        return std::nullopt;
    }
    f.sampleRate = static_cast<int>(rate);
    return f;
}

}  // namespace

// Members are initialised in the order the class declares them, so frames_ takes its count before
// samples_ moves the vector away. A channel count of 0 would divide by zero; callers check it
// first.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / channels),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples, std::string* error) {
    if (channels != 1 && channels != 2) {
        Fail(error, name, std::to_string(channels) + " channels (a clip is mono or stereo)");
        return nullptr;
    }
    if (sampleRate <= 0) {
        Fail(error, name, "sample rate " + std::to_string(sampleRate) + " is not positive");
        return nullptr;
    }
    // Five samples in stereo would leave half a frame. The channel check above has to come first,
    // since this divides by it.
    if (samples.size() % channels != 0) {
        Fail(error, name,
             std::to_string(samples.size()) + " samples is not a whole number of " +
                 std::to_string(channels) + "-channel frames");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

// The constructor counts 0 frames from the empty vector, so the real count is put in afterwards.
// With frames above 0 and no samples, hasSamples is false.
std::shared_ptr<AudioClip> AudioClip::LengthOnly(std::string name, int sampleRate, int channels,
                                                 size_t frames) {
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, channels, {}));
    clip->frames_ = frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error,
                                           bool samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, std::string("cannot open (") + std::strerror(errno) + ")");
        return nullptr;
    }
    // One read of the whole file: music clips are megabytes.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A size of 0, or the -1 of a failed tellg, leaves the buffer empty, and Parse turns that down
    // for want of a header.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read counts as an error too, so Parse does not get a buffer whose tail is only
    // zeros.
    if (in.bad() || (size > 0 && in.gcount() != size)) {
        Fail(error, path, "read error");
        return nullptr;
    }
    return Parse(bytes, path, error, samples);
}

std::shared_ptr<AudioClip> AudioClip::Parse(std::span<const uint8_t> bytes,
                                            const std::string& source, std::string* error,
                                            bool withSamples) {
    const size_t size = bytes.size();
    const uint8_t* p = bytes.data();
    if (size >= 4 && std::memcmp(p, "OggS", 4) == 0)
        return ParseOgg(bytes, source, error, withSamples);
    // Bytes 4 to 7, the RIFF size, are not looked at; the chunk lengths are held against the real
    // byte count instead.
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        Fail(error, source,
             "not a WAV or Ogg Vorbis file (no RIFF/WAVE or OggS header at byte 0)");
        return nullptr;
    }

    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t dataOffset = 0;
    size_t offset = 12;
    // Fewer than 8 bytes left over cannot hold a chunk header and are ignored. A 5-byte chunk at
    // 12 takes 8 + 5 + 1 bytes, so the next one starts at 26.
    while (offset + 8 <= size) {
        const uint8_t* chunk = p + offset;
        uint32_t chunkSize = U32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        size_t available = size - offset - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
        // Checked for unknown chunks as well, before a body is read or skipped.
        if (chunkSize > available) {
            std::string name = isData ? "data" : isFormat ? "fmt" : "a";
            Fail(error, source,
                 "truncated: " + name + " chunk at byte " + std::to_string(offset) + " holds " +
                     std::to_string(chunkSize) + " bytes, only " + std::to_string(available) +
                     " present");
            return nullptr;
        }
        // The first chunk of each kind counts and later ones are skipped. The data is only
        // remembered here, so it may come before its format.
        if (isFormat && !format) {
            format = ReadFormat(chunk + 8, chunkSize, offset, source, error);
            if (!format) return nullptr;
        } else if (isData && !data) {
            data = chunk + 8;
            dataSize = chunkSize;
            dataOffset = offset;
        }
        // Chunks are padded to an even length.
        offset += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!format) {
        Fail(error, source, "not a usable WAV file: no fmt chunk");
        return nullptr;
    }
    if (!data) {
        Fail(error, source, "truncated: no data chunk after byte 12");
        return nullptr;
    }

    const int bytesPerSample = format->bits / 8;
    const size_t frameBytes = static_cast<size_t>(bytesPerSample) * format->channels;
    // With 4-byte frames, 10 bytes of data are refused rather than cut down to 8.
    if (dataSize % frameBytes != 0) {
        Fail(error, source,
             "truncated: data chunk at byte " + std::to_string(dataOffset) +
                 " ends inside a frame (" + std::to_string(dataSize) + " bytes, frames of " +
                 std::to_string(frameBytes) + ")");
        return nullptr;
    }
    // Counts samples over both channels: 8 bytes of 16-bit stereo are 4 samples, or 2 frames.
    const size_t count = dataSize / bytesPerSample;
    if (!withSamples)
        return LengthOnly(StemOf(source), format->sampleRate, format->channels,
                          count / format->channels);
    std::vector<float> samples(count);
    if (format->bits == 8) {
        // 8-bit WAV samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992.
        for (size_t i = 0; i < count; ++i) samples[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
    } else {
        for (size_t i = 0; i < count; ++i) {
            // The cast brings back the sign: 0x8000 is -32768 and gives exactly -1, while the
            // largest value, 32767, stays just below 1.
            samples[i] = static_cast<int16_t>(U16(data + 2 * i)) / 32768.0f;
        }
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(StemOf(source), format->sampleRate, format->channels, std::move(samples)));
}

namespace {

// stb_vorbis's error codes in words.
const char* VorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_unexpected_eof:
            return "the file ends too early";
        // These share one phrase; ParseOgg adds the number that tells them apart.
        case VORBIS_invalid_setup:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_bad_packet_type:
        case VORBIS_incorrect_stream_serial_number:
        case VORBIS_continued_packet_flag_invalid:
        case VORBIS_missing_capture_pattern:
            return "a damaged Ogg Vorbis stream";
        case VORBIS_ogg_skeleton_not_supported:
            return "an Ogg stream that is not Vorbis";
        default:
            return "not a readable Ogg Vorbis stream";
    }
}

// The format and length of an Ogg Vorbis stream read from its pages alone,
// nothing decoded: channels and rate from the identification header on the
// first page, the frames from the granule position of the last page that has
// one (as stb_vorbis reads the length). Opening the decoder instead would set
// up its codebooks, most of what reading a page's clips for their lengths
// cost a headless run. False, with why, where the pages are not those of one.
bool OggPagesLength(std::span<const uint8_t> b, int* channels, int* rate, uint64_t* frames,
                    const char** why) {
    const size_t n = b.size();
    // A page: "OggS", version 0, flags, granule (8), serial, sequence, CRC,
    // the count of segments and their sizes, then the body.
    auto pageEnd = [&](size_t at, size_t* body) -> size_t {
        // 0 means that no whole page starts at `at`, which no real end can be, as a page is at
        // least 27 bytes long. Each length is tested before the bytes behind it are read.
        if (at + 27 > n || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return 0;
        const size_t header = 27 + b[at + 26];
        if (at + header > n) return 0;
        size_t size = 0;
        // Two segments of 255 and 10 bytes make a header of 29 and a body of 265, so the page ends
        // 294 bytes after its start.
        for (size_t i = 0; i < b[at + 26]; ++i) size += b[at + 27 + i];
        if (at + header + size > n) return 0;
        *body = at + header;
        return at + header + size;
    };
    size_t body = 0;
    const size_t first = pageEnd(0, &body);
    if (first == 0) {
        *why = "the file ends too early";
        return false;
    }
    // The identification header: type 1, "vorbis", version 0, channels, rate.
    if (first - body < 30 || b[body] != 1 || std::memcmp(&b[body + 1], "vorbis", 6) != 0) {
        *why = "an Ogg stream that is not Vorbis";
        return false;
    }
    // The 30 bytes checked above cover this version field and the channels and rate read after it.
    if (U32(&b[body + 7]) != 0) {
        *why = "not a readable Ogg Vorbis stream";
        return false;
    }
    *channels = b[body + 11];
    *rate = static_cast<int>(U32(&b[body + 12]));
    // The last whole page with a granule position (-1: no packet ends on it).
    for (size_t at = n >= 27 ? n - 27 : 0;; --at) {
        // Pages have no fixed length and no link backwards, so each byte position is tried from
        // the end. A last page that was cut short does not match, and the one before it gives the
        // length.
        size_t unused = 0;
        if (pageEnd(at, &unused) != 0) {
            const uint64_t granule = static_cast<uint64_t>(U32(&b[at + 6])) |
                                     (static_cast<uint64_t>(U32(&b[at + 10])) << 32);
            if (granule != UINT64_MAX) {
                *frames = granule;
                return true;
            }
        }
        // Tested before the decrement, since an unsigned 0 would wrap round to a huge position.
        if (at == 0) break;
    }
    *frames = 0;
    // No granule position was found. That still counts as success here, and ParseOgg refuses the 0
    // frames.
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::ParseOgg(std::span<const uint8_t> bytes,
                                               const std::string& source, std::string* error,
                                               bool withSamples) {
    // stb_vorbis takes the length as an int, and ClipStream later makes the same cast on the kept
    // bytes.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Fail(error, source, "an Ogg Vorbis file of over 2 GB");
        return nullptr;
    }
    auto formatOk = [&](int channels, int rate) {
        if (channels != 1 && channels != 2)
            return Fail(error, source,
                        "unsupported format: " + std::to_string(channels) +
                            " channels (only mono and stereo are read)");
        // A rate too large for an int arrives here as a negative number and is caught by the first
        // test.
        if (rate <= 0 || rate > 1000000)
            return Fail(error, source, "bad sample rate " + std::to_string(rate));
        return true;
    };
    // For its length only, the pages tell it.
    if (!withSamples) {
        int channels = 0;
        int rate = 0;
        uint64_t frames = 0;
        const char* why = nullptr;
        if (!OggPagesLength(bytes, &channels, &rate, &frames, &why)) {
            Fail(error, source, why);
            return nullptr;
        }
        if (!formatOk(channels, rate)) return nullptr;
        // The frame count has to fit in 32 bits, as it does in the unsigned length used for
        // decoding below.
        if (frames == 0 || frames > UINT32_MAX) {
            Fail(error, source, "an Ogg Vorbis file without sound");
            return nullptr;
        }
        return LengthOnly(StemOf(source), rate, channels, static_cast<size_t>(frames));
    }
    int code = 0;
    stb_vorbis* v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!v) {
        // Formatted in a buffer: g++ 12 at -O2 warns falsely about the same
        // message joined with std::string's operator+.
        char why[128];
        std::snprintf(why, sizeof why, "%s (stb_vorbis error %d)", VorbisError(code), code);
        Fail(error, source, why);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned length = stb_vorbis_stream_length_in_samples(v);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    // From here on each return goes through this, which closes the decoder. The clip owns its own
    // copy of what it needs by then.
    auto done = [&](std::shared_ptr<AudioClip> clip) {
        stb_vorbis_close(v);
        return clip;
    };
    if (!formatOk(channels, rate)) return done(nullptr);
    // At 44100 Hz the limit is 220500 frames: a clip of exactly that length is decoded whole, one
    // frame more and it is streamed.
    const bool stream = length > kStreamSeconds * rate;
    std::vector<float> samples;
    // Only a reservation; the number of frames in a short clip comes from what the loop really
    // decodes.
    if (!stream) samples.reserve(static_cast<size_t>(length) * channels);
    float chunk[4096];
    float head[2] = {0, 0};
    size_t frames = 0;
    // A short clip is decoded whole; a long one only to its first frame (its
    // length is in the stream's last page).
    for (;;) {
        // The size passed in counts floats but the result counts frames: 2048 floats for mono or
        // 4096 for stereo, so at most 2048 frames either way.
        const int got = stb_vorbis_get_samples_float_interleaved(
            v, channels, chunk, static_cast<int>(std::size(chunk)) / 2 * channels);
        if (got <= 0) break;
        // Taken from the first chunk alone, while no frames have been counted yet.
        if (frames == 0)
            for (int c = 0; c < channels; ++c) head[c] = chunk[c];
        frames += static_cast<size_t>(got);
        if (stream) break;
        samples.insert(samples.end(), chunk, chunk + got * channels);
    }
    // Reached with a valid header but nothing decoded; a long stream must yield its first frame as
    // well.
    if (frames == 0) {
        Fail(error, source, "an Ogg Vorbis file without sound");
        return done(nullptr);
    }
    if (!stream) {
        return done(std::shared_ptr<AudioClip>(
            new AudioClip(StemOf(source), rate, channels, std::move(samples))));
    }
    auto clip = LengthOnly(StemOf(source), rate, channels, length);
    // Holding these bytes is what makes Streamed true, so a clip kept for its length only is never
    // taken for a streamed one.
    clip->encoded_.assign(bytes.begin(), bytes.end());
    clip->head_[0] = head[0];
    clip->head_[1] = head[1];
    return done(clip);
}

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    // Without a streamed clip decoder_ stays null: ok is false, Read gives 0 and Seek fails. The
    // test uses clip_, as the parameter has been moved from.
    if (!clip_ || !clip_->Streamed()) return;
    const std::span<const uint8_t> bytes = clip_->Encoded();
    int code = 0;
    // The decoder reads straight from the clip's bytes rather than from a copy, so clip_ has to
    // outlive it.
    decoder_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
}

ClipStream::~ClipStream() {
    // Runs before the members are destroyed, so the bytes are still there while the decoder
    // closes.
    if (decoder_) stb_vorbis_close(decoder_);
}

// `out` needs room for frames * channels floats.
size_t ClipStream::Read(float* out, size_t frames) {
    if (!decoder_ || frames == 0) return 0;
    const int channels = clip_->Channels();
    // Half the int range, so that the product with two channels still fits in an int.
    const size_t most = static_cast<size_t>(INT32_MAX) / 2;
    const int got = stb_vorbis_get_samples_float_interleaved(
        decoder_, channels, out, static_cast<int>(std::min(frames, most) * channels));
    // A negative result would turn into a huge count in size_t, so it is reported as 0.
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool ClipStream::Seek(size_t frame) {
    if (!decoder_) return false;
    // The start has its own call, which needs no search through the pages.
    if (frame == 0) return stb_vorbis_seek_start(decoder_) != 0;
    return stb_vorbis_seek(decoder_, static_cast<unsigned>(frame)) != 0;
}

}  // namespace glowwood
