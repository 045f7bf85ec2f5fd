#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glowwood {

// Writes float samples (-1..1, interleaved when stereo) as a 16-bit PCM RIFF
// WAV file. Values outside -1..1 are clipped.
class WavWriter {
public:
    // The bytes of the whole file.
    static std::vector<uint8_t> Encode(std::span<const float> samples, int channels,
                                       int sampleRate);

    // Writes the file next to `path` under a temporary name and renames it over
    // `path`, so a reader never sees half a file and a failed write leaves the
    // old file as it was. On failure returns false and sets `error` (if given)
    // to one line naming the file.
    static bool Write(const std::string& path, std::span<const float> samples, int channels,
                      int sampleRate, std::string* error);

    // Writes any file's bytes the same way (under a temporary name, renamed
    // over `path` once whole); the sound generator's Ogg files go through it.
    static bool WriteFile(const std::string& path, std::span<const uint8_t> bytes,
                          std::string* error);
};

}  // namespace glowwood
