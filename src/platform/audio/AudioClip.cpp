#include "platform/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace glowwood {

namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& source, const std::string& what) {
    if (error) *error = source + ": " + what;
    return false;
}

std::string StemOf(const std::string& source) {
    return std::filesystem::path(source).stem().string();
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Reads the "fmt " chunk at `offset` (its body, `size` bytes long).
std::optional<Format> ReadFormat(const uint8_t* body, uint32_t size, size_t offset,
                                 const std::string& source, std::string* error) {
    const std::string where = "fmt chunk at byte " + std::to_string(offset);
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
    if (rate == 0 || rate > 1000000) {
        Fail(error, source, "bad sample rate " + std::to_string(rate) + " in " + where);
        return std::nullopt;
    }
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

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / channels),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {}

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
    if (samples.size() % channels != 0) {
        Fail(error, name,
             std::to_string(samples.size()) + " samples is not a whole number of " +
                 std::to_string(channels) + "-channel frames");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error,
                                           bool samples) {
#if !defined(__EMSCRIPTEN__)
    if (!samples) {
        // The file mapped, not read: only the pages of its chunk headers are
        // touched.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            size_t size = static_cast<size_t>(st.st_size);
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            ::close(fd);
            if (mapped != MAP_FAILED) {
                auto clip = Parse({static_cast<const uint8_t*>(mapped), size}, path, error, false);
                ::munmap(mapped, size);
                return clip;
            }
        } else if (fd >= 0) {
            ::close(fd);
        }
        // Else read it as usual, which tells what is wrong.
    }
#endif
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, std::string("cannot open (") + std::strerror(errno) + ")");
        return nullptr;
    }
    // One read of the whole file: music clips are megabytes.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), size);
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
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        Fail(error, source, "not a WAV file (no RIFF/WAVE header at byte 0)");
        return nullptr;
    }

    std::optional<Format> format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t dataOffset = 0;
    size_t offset = 12;
    while (offset + 8 <= size) {
        const uint8_t* chunk = p + offset;
        uint32_t chunkSize = U32(chunk + 4);
        size_t available = size - offset - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
        if (chunkSize > available) {
            std::string name = isData ? "data" : isFormat ? "fmt" : "a";
            Fail(error, source,
                 "truncated: " + name + " chunk at byte " + std::to_string(offset) + " holds " +
                     std::to_string(chunkSize) + " bytes, only " + std::to_string(available) +
                     " present");
            return nullptr;
        }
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
    if (dataSize % frameBytes != 0) {
        Fail(error, source,
             "truncated: data chunk at byte " + std::to_string(dataOffset) +
                 " ends inside a frame (" + std::to_string(dataSize) + " bytes, frames of " +
                 std::to_string(frameBytes) + ")");
        return nullptr;
    }
    const size_t count = dataSize / bytesPerSample;
    if (!withSamples)
        return std::shared_ptr<AudioClip>(new AudioClip(
            StemOf(source), format->sampleRate, format->channels, count / format->channels));
    std::vector<float> samples(count);
    if (format->bits == 8) {
        for (size_t i = 0; i < count; ++i) samples[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
    } else {
        for (size_t i = 0; i < count; ++i) {
            samples[i] = static_cast<int16_t>(U16(data + 2 * i)) / 32768.0f;
        }
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(StemOf(source), format->sampleRate, format->channels, std::move(samples)));
}

}  // namespace glowwood
