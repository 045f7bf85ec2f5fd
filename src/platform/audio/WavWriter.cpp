#include "platform/audio/WavWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Files.h"

namespace glowwood {

namespace {

// Little-endian writes into a buffer already sized for them.
uint8_t* Put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    return at + 2;
}

uint8_t* Put32(uint8_t* at, uint32_t v) {
    return Put16(Put16(at, v & 0xFFFF), v >> 16);
}

uint8_t* PutTag(uint8_t* at, const char* tag) {
    std::memcpy(at, tag, 4);
    return at + 4;
}

int16_t ToPcm16(float x) {
    // Scale by 32768 so that the loader's /32768 gives back exactly the value
    // for every sample that a 16-bit file can hold; +1.0 clips to 32767.
    float scaled = std::nearbyint(x * 32768.0f);
    if (!(scaled > -32768.0f)) return -32768;  // also NaN
    if (scaled > 32767.0f) return 32767;
    return static_cast<int16_t>(scaled);
}

}  // namespace

std::vector<uint8_t> WavWriter::Encode(std::span<const float> samples, int channels,
                                       int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    uint8_t* at = out.data();
    at = PutTag(at, "RIFF");
    at = Put32(at, 36 + dataBytes);
    at = PutTag(at, "WAVE");
    at = PutTag(at, "fmt ");
    at = Put32(at, 16);
    at = Put16(at, 1);  // integer PCM
    at = Put16(at, static_cast<uint32_t>(channels));
    at = Put32(at, static_cast<uint32_t>(sampleRate));
    at = Put32(at, static_cast<uint32_t>(sampleRate * channels * 2));
    at = Put16(at, static_cast<uint32_t>(channels * 2));
    at = Put16(at, 16);
    at = PutTag(at, "data");
    at = Put32(at, dataBytes);
    for (float s : samples) at = Put16(at, static_cast<uint16_t>(ToPcm16(s)));
    return out;
}

bool WavWriter::Write(const std::string& path, std::span<const float> samples, int channels,
                      int sampleRate, std::string* error) {
    if (channels != 1 && channels != 2) {
        if (error) *error = path + ": cannot write " + std::to_string(channels) + " channels";
        return false;
    }
    return WriteFile(path, Encode(samples, channels, sampleRate), error);
}

bool WavWriter::WriteFile(const std::string& path, std::span<const uint8_t> bytes,
                          std::string* error) {
    // A new file of our own (never through a planted link), renamed over it.
    return WriteFileReplacing(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace glowwood
