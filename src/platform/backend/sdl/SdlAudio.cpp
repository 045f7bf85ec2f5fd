/*
 * Keeps a short queue of sound filled from the caller's thread and follows the output device as it
 * comes and goes. Open stores the mixer and tries for a device; each Pump then measures the queue,
 * has the mixer fill the gap and queues the result. A `device_` of 0 means there is no sound, and
 * while `wanted_` is set both Pump and HandleEvent may open a device again.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace glowwood {

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// At 48000 Hz the target is 0.06 * 48000 = 2880 frames: 2000 queued asks for 880, and 2880 or more
// asks for none.
size_t SdlAudio::FramesToQueue(size_t queued, int rate) {
    const auto target = static_cast<size_t>(std::lround(kQueueSeconds * rate));
    return queued >= target ? 0 : target - queued;
}

bool SdlAudio::Open(Mixer mixer) {
    mixer_ = std::move(mixer);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Line(std::string("audio: no sound device, running silently (") + SDL_GetError() + ")");
        return false;
    }
    subsystem_ = true;
    // Set before the first try, so that a start without a device is still retried later.
    wanted_ = true;
    if (OpenDevice()) return true;
    Log::Line(std::string("audio: no sound device, running silently (") + SDL_GetError() + ")");
    return false;
}

bool SdlAudio::OpenDevice() {
    // Noted before the attempt, so a failed open also waits kRetrySeconds before Pump tries again.
    lastTry_ = SDL_GetTicks64();
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    rate_ = have.freq > 0 ? have.freq : kRate;
    // SDL opens devices paused, so the queue is filled before playing starts. When Pump itself
    // called OpenDevice, this inner call finds `device_` set and goes no deeper.
    Pump();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Leaves `wanted_` set, which lets a later Pump or device event open one again.
void SdlAudio::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

SdlAudio::Change SdlAudio::Classify(const SDL_Event& e, SDL_AudioDeviceID device) {
    if (e.type != SDL_AUDIODEVICEADDED && e.type != SDL_AUDIODEVICEREMOVED) return Change::None;
    if (e.adevice.iscapture) return Change::None;  // microphones are not ours
    if (e.type == SDL_AUDIODEVICEADDED) return Change::Added;
    // For a removal, `which` is the id of the open device that went away.
    return device != 0 && e.adevice.which == device ? Change::Lost : Change::None;
}

bool SdlAudio::HandleEvent(const SDL_Event& e) {
    switch (Classify(e, device_)) {
        case Change::None:
            return e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED;
        case Change::Lost:
            Log::Note("audio: the sound device went away; the sound comes back with a device");
            Close();
            return true;
        case Change::Added:
            if (wanted_ && !device_ && OpenDevice()) Log::Note("audio: sound device back");
            return true;
    }
    return false;
}

void SdlAudio::Pump() {
    if (!device_) {
        // No event tells of every device coming back (a sound server that
        // restarts): try again now and then.
        if (wanted_ && SDL_GetTicks64() - lastTry_ >= static_cast<uint64_t>(kRetrySeconds * 1000) &&
            OpenDevice())
            Log::Note("audio: sound device back");
        return;
    }
    const size_t frameBytes = sizeof(float) * kChannels;
    const size_t frames = FramesToQueue(SDL_GetQueuedAudioSize(device_) / frameBytes, rate_);
    if (frames == 0) return;
    buffer_.assign(frames * kChannels, 0.0f);
    if (mixer_) mixer_(buffer_.data(), frames);
    if (muted_) std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * frameBytes));
}

}  // namespace glowwood
