#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;  // the Ogg Vorbis decoder (stb_vorbis)

namespace glowwood {

// A sound as float samples in -1..1, one (mono) or two (stereo, interleaved
// left/right) channels, at the sample rate it was made at. Clips are immutable
// once made and shared between the voices that play them.
//
// A short clip holds all its samples. A long Ogg Vorbis clip (music: longer
// than kStreamSeconds) holds only its compressed file and its first frame; each
// voice that plays it decodes it in small chunks as it goes (ClipStream).
class AudioClip {
public:
    static constexpr double kStreamSeconds = 5.0;

    // Loads a sound file: Ogg Vorbis, or RIFF WAV with integer PCM of 8- or
    // 16-bit samples; mono or stereo, any sample rate. The clip is named after
    // the file without its folder and extension ("assets/sounds/jump1.ogg" gives
    // "jump1"). On failure returns null and, if `error` is given, sets it to one
    // line naming the file and what is wrong with it.
    // With `samples` false only its format and length are read and kept (for
    // runs nobody hears): the clip has no samples. A WAV file is checked the
    // same way; an Ogg Vorbis file is read from its pages (the identification
    // header and the last page's granule position), its decoder never set up,
    // so damage inside its packets shows only when it is played.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error,
                                           bool samples = true);

    // The same from the bytes of a file; `source` names the file in errors and
    // gives the clip its name as in Load.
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
    // All samples, interleaved when stereo (empty for a streamed clip).
    const std::vector<float>& Samples() const { return samples_; }
    // Whether the clip holds all its samples (not streamed, nor kept for its
    // length only).
    bool hasSamples() const { return samples_.size() == frames_ * static_cast<size_t>(channels_); }
    float Sample(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

    // Whether voices decode this clip as they play it.
    bool Streamed() const { return !encoded_.empty(); }
    // A streamed clip's Ogg Vorbis file.
    std::span<const uint8_t> Encoded() const { return encoded_; }
    // The first frame (one sample per channel), for the seam of a loop.
    std::span<const float> Head() const {
        return Streamed() ? std::span<const float>(head_, static_cast<size_t>(channels_))
                          : std::span<const float>(samples_.data(), frames_ ? channels_ : 0);
    }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static std::shared_ptr<AudioClip> ParseOgg(std::span<const uint8_t> bytes,
                                               const std::string& source, std::string* error,
                                               bool samples);
    // A clip of `frames` frames that holds no samples.
    static std::shared_ptr<AudioClip> LengthOnly(std::string name, int sampleRate, int channels,
                                                 size_t frames);

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    size_t frames_ = 0;
    std::vector<float> samples_;
    std::vector<uint8_t> encoded_;
    float head_[2] = {0, 0};
};

// One voice's decoder of a streamed clip: reads its frames in order from the
// start, and seeks. Made on the game's thread (it allocates); reading and
// seeking allocate nothing, so the mixer may call them.
class ClipStream {
public:
    explicit ClipStream(std::shared_ptr<const AudioClip> clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    bool ok() const { return decoder_ != nullptr; }
    // Decodes up to `frames` frames into `out` (interleaved); 0 at the end.
    size_t Read(float* out, size_t frames);
    // The next Read starts at this frame.
    bool Seek(size_t frame);

private:
    std::shared_ptr<const AudioClip> clip_;  // keeps the file's bytes alive
    struct stb_vorbis* decoder_ = nullptr;
};

}  // namespace glowwood
