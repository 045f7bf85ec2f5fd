#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace glowwood {

// A sound held in memory as float samples in -1..1, one (mono) or two (stereo,
// interleaved left/right) channels, at the sample rate it was made at. Clips
// are immutable once made and shared between the voices that play them.
class AudioClip {
public:
    // Loads a RIFF WAV file: integer PCM with 8- or 16-bit samples, mono or
    // stereo, any sample rate. The clip is named after the file without its
    // folder and extension ("assets/sounds/jump1.wav" gives "jump1"). On failure
    // returns null and, if `error` is given, sets it to one line naming the
    // file and what is wrong with it.
    // With `samples` false the file is checked the same way but only its
    // format and length are kept (for runs nobody hears): the clip has no
    // samples, and its data is not read.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error,
                                           bool samples = true);

    // The same from the bytes of a WAV file; `source` names the file in errors
    // and gives the clip its name as in Load.
    static std::shared_ptr<AudioClip> Parse(std::span<const uint8_t> bytes,
                                            const std::string& source, std::string* error,
                                            bool samples = true);

    // A clip from samples already in memory (interleaved when stereo). Returns
    // null (and sets `error`) for a channel count other than 1 or 2, a sample
    // rate that is not positive, or a sample count that is not a whole number
    // of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples,
                                                  std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Number of frames (one sample per channel each).
    size_t Frames() const { return frames_; }
    double Length() const { return static_cast<double>(frames_) / sampleRate_; }
    // All samples, interleaved when stereo; none for a clip loaded for its
    // length only.
    const std::vector<float>& Samples() const { return samples_; }
    bool hasSamples() const { return samples_.size() == frames_ * static_cast<size_t>(channels_); }
    float Sample(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, int channels, size_t frames);

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    size_t frames_ = 0;
    std::vector<float> samples_;
};

}  // namespace glowwood
