#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace glowwood {

// The sound device: 48 kHz stereo float samples, fed from the main thread.
// Each frame Pump() asks the mixer for as many frames as keep about 60 ms
// queued in SDL (SDL_QueueAudio; no callback thread). Without a device the
// game runs silently.
class SdlAudio {
public:
    // Fills `frames` interleaved stereo frames (2 floats each); the buffer
    // arrives zeroed.
    using Mixer = std::function<void(float* samples, size_t frames)>;

    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr double kQueueSeconds = 0.06;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device; false (after one log line) when there is none.
    bool Open(Mixer mixer);
    bool IsOpen() const { return device_ != 0; }
    // Tops the queue up from the mixer.
    void Pump();

    // The frames to mix when `queued` frames are still waiting at `rate`.
    static size_t FramesToQueue(size_t queued, int rate);

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = kRate;
    Mixer mixer_;
    std::vector<float> buffer_;  // reused every frame
    bool subsystem_ = false;
};

}  // namespace glowwood
