#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace glowwood {

// The sound device: 48 kHz stereo float samples, fed from the main thread.
// Each frame Pump() asks the mixer for as many frames as keep about 60 ms
// queued in SDL (SDL_QueueAudio; no callback thread). Without a device the
// game runs silently. A device that goes away (unplugged headphones, a sound
// server restarting) is closed; the default device is opened again when one
// is added, or tried every kRetrySeconds, and the sound goes on from there.
class SdlAudio {
public:
    // Fills `frames` interleaved stereo frames (2 floats each); the buffer
    // arrives zeroed.
    using Mixer = std::function<void(float* samples, size_t frames)>;

    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr double kQueueSeconds = 0.06;
    static constexpr double kRetrySeconds = 2.0;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device; false (after one log line) when there is none.
    bool Open(Mixer mixer);
    bool IsOpen() const { return device_ != 0; }
    // Tops the queue up from the mixer (and, without a device, tries to open
    // one again now and then).
    void Pump();
    // Muted, the mixer still runs (the game's sound keeps its time) but the
    // device plays silence: the window has lost the player.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // What a device event means for the device in use.
    enum class Change { None, Lost, Added };
    static Change Classify(const SDL_Event& e, SDL_AudioDeviceID device);
    // Follows a device going away and coming back; true when it was about sound.
    bool HandleEvent(const SDL_Event& e);

    // The frames to mix when `queued` frames are still waiting at `rate`.
    static size_t FramesToQueue(size_t queued, int rate);

private:
    bool OpenDevice();
    void Close();

    SDL_AudioDeviceID device_ = 0;
    int rate_ = kRate;
    Mixer mixer_;
    std::vector<float> buffer_;  // reused every frame
    bool subsystem_ = false;
    bool muted_ = false;
    bool wanted_ = false;  // Open was asked for: a lost device is opened again
    uint64_t lastTry_ = 0;
};

}  // namespace glowwood
