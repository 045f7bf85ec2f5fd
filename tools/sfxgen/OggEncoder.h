#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glowwood {

// Ogg Vorbis files of the generated sounds, made with libvorbisenc. The same
// samples and serial number always give the same bytes.
class OggEncoder {
public:
    // Vorbis's quality scale (-0.1 to 1); 0.4 is oggenc's "-q 4".
    static constexpr float kQuality = 0.4f;

    // The whole file of `samples` (-1..1, interleaved when stereo). Empty, with
    // one line in `error`, when the encoder refuses the shape.
    static std::vector<std::uint8_t> Encode(std::span<const float> samples, int channels,
                                            int sampleRate, int serial, std::string* error);
};

}  // namespace glowwood
