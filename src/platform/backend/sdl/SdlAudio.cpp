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

size_t SdlAudio::FramesToQueue(size_t queued, int rate) {
    const auto target = static_cast<size_t>(std::lround(kQueueSeconds * rate));
    return queued >= target ? 0 : target - queued;
}

bool SdlAudio::Open(Mixer mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Line(std::string("audio: no sound device, running silently (") + SDL_GetError() + ")");
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Line(std::string("audio: no sound device, running silently (") + SDL_GetError() + ")");
        return false;
    }
    rate_ = have.freq > 0 ? have.freq : kRate;
    mixer_ = std::move(mixer);
    Pump();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Pump() {
    if (!device_) return;
    const size_t frameBytes = sizeof(float) * kChannels;
    const size_t frames = FramesToQueue(SDL_GetQueuedAudioSize(device_) / frameBytes, rate_);
    if (frames == 0) return;
    buffer_.assign(frames * kChannels, 0.0f);
    if (mixer_) mixer_(buffer_.data(), frames);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * frameBytes));
}

}  // namespace glowwood
