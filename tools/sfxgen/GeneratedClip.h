#pragma once
#include <vector>

namespace glowwood {

// What a recipe of the sound generator makes: float samples (interleaved
// when stereo) ready for the WAV writer.
struct GeneratedClip {
    std::vector<float> samples;
    int channels = 1;
    int sampleRate = 22050;
};

}  // namespace glowwood
