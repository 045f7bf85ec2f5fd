#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

namespace {

constexpr size_t kMaxSlots = 0xFFFF;

VoiceId MakeId(size_t index, uint16_t generation) {
    return (static_cast<VoiceId>(generation) << 16) | static_cast<VoiceId>(index + 1);
}

// Clamps to 0 and up; NaN becomes 0.
float NonNegative(float x) {
    return x > 0.0f ? x : 0.0f;
}

// The frames of a clip held whole.
template <int Channels>
struct Whole {
    const float* samples;
    void Hold(size_t) const {}
    const float* At(size_t i) const { return samples + i * Channels; }
};

// The frames of a streamed clip, through the voice's window.
struct Streamed {
    ClipWindow& window;
    size_t frames;
    void Hold(size_t i) const { window.Hold(i, frames); }
    const float* At(size_t i) const { return window.At(i); }
};

// Sums `frames` output frames of a voice at `pos` (in clip frames, moving by
// `step`) into `out`, reading the clip's frames through `source` and the
// first frame `head` across a loop's seam; linear interpolation between
// neighbouring frames. False once a voice that does not loop has ended.
// With Sum false only the voice's time runs on, frame by frame as it would
// mixed (`source`, `head` and `out` are not read).
template <int Channels, class Source, bool Sum = true>
bool SumFrames(const Source& source, const float* head, size_t n, bool loop, double step,
               float gain, double& pos, float* out, size_t frames) {
    const double length = static_cast<double>(n);
    for (size_t i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!loop) return false;
            pos = std::fmod(pos, length);
        }
        if constexpr (Sum) {
            const size_t i0 = static_cast<size_t>(pos);
            source.Hold(i0);
            const float t = static_cast<float>(pos - static_cast<double>(i0));
            const float* a = source.At(i0);
            const float* b = i0 + 1 < n ? source.At(i0 + 1) : (loop ? head : nullptr);
            const float bl = b ? b[0] : 0.0f;
            if constexpr (Channels == 1) {
                const float v = (a[0] + (bl - a[0]) * t) * gain;
                out[2 * i] += v;
                out[2 * i + 1] += v;
            } else {
                const float br = b ? b[1] : 0.0f;
                out[2 * i] += (a[0] + (bl - a[0]) * t) * gain;
                out[2 * i + 1] += (a[1] + (br - a[1]) * t) * gain;
            }
        }
        pos += step;
    }
    if (pos >= length) {
        if (!loop) return false;
        pos = std::fmod(pos, length);
    }
    return true;
}

}  // namespace

Mixer::Mixer(int sampleRate, size_t maxVoices)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      slots_(std::clamp<size_t>(maxVoices, 1, kMaxSlots)) {}

size_t Mixer::ActiveVoices() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

Mixer::Slot* Mixer::Find(VoiceId id) {
    size_t index = (id & 0xFFFF);
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (!slot.active || slot.generation != (id >> 16)) return nullptr;
    return &slot;
}

const Mixer::Slot* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

void Mixer::End(Slot& slot) {
    slot.active = false;
    if (++slot.generation == 0) slot.generation = 1;
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return kNoVoice;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.active) continue;
        // A streamed clip gets its own decoder, made here on the game's thread.
        slot.window = clip->Streamed() ? std::make_unique<ClipWindow>(clip) : nullptr;
        slot.clip = std::move(clip);
        slot.position = 0;
        slot.volume = NonNegative(settings.volume);
        slot.pitch = NonNegative(settings.pitch);
        slot.loop = settings.loop;
        slot.paused = settings.paused;
        slot.bus = settings.bus;
        slot.active = true;
        return MakeId(i, slot.generation);
    }
    return kNoVoice;
}

void Mixer::Stop(VoiceId id) {
    if (Slot* slot = Find(id)) {
        End(*slot);
        slot->clip.reset();
        slot->window.reset();
    }
}

void Mixer::StopAll() {
    for (Slot& slot : slots_) {
        if (slot.active) End(slot);
        slot.clip.reset();
        slot.window.reset();
    }
}

void Mixer::Pause(VoiceId id) {
    if (Slot* slot = Find(id)) slot->paused = true;
}

void Mixer::Unpause(VoiceId id) {
    if (Slot* slot = Find(id)) slot->paused = false;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    if (Slot* slot = Find(id)) slot->volume = NonNegative(volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    if (Slot* slot = Find(id)) slot->pitch = NonNegative(pitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    if (Slot* slot = Find(id)) slot->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
    const Slot* slot = Find(id);
    return slot && !slot->paused;
}

bool Mixer::IsPaused(VoiceId id) const {
    const Slot* slot = Find(id);
    return slot && slot->paused;
}

std::optional<double> Mixer::Position(VoiceId id) const {
    const Slot* slot = Find(id);
    if (!slot) return std::nullopt;
    return slot->position / slot->clip->SampleRate();
}

float Mixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;  // also NaN
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

void Mixer::SetBusDecibels(AudioBus bus, float decibels) {
    busDecibels_[Index(bus)] = decibels;
    busGain_[Index(bus)] = DecibelsToGain(decibels);
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
    busVolume_[Index(bus)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool Mixer::SetParameter(std::string_view name, float decibels) {
    if (name == "sfx") {
        SetBusDecibels(AudioBus::Sfx, decibels);
    } else if (name == "music") {
        SetBusDecibels(AudioBus::Music, decibels);
    } else {
        return false;
    }
    return true;
}

std::optional<float> Mixer::GetParameter(std::string_view name) const {
    if (name == "sfx") return BusDecibels(AudioBus::Sfx);
    if (name == "music") return BusDecibels(AudioBus::Music);
    return std::nullopt;
}

float Mixer::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    // Past the knee the curve keeps its slope of 1 and bends towards 1.
    constexpr float room = 1.0f - kSoftClipKnee;
    float bent = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return std::copysign(bent, x);
}

template <bool kSum>
void Mixer::MixVoice(Slot& slot, float* out, size_t frames) {
    const AudioClip& clip = *slot.clip;
    const size_t n = clip.Frames();
    const double length = static_cast<double>(n);
    if (n == 0) {
        End(slot);
        return;
    }
    const double step = static_cast<double>(slot.pitch) * clip.SampleRate() / sampleRate_;
    const float gain = slot.volume * busGain_[Index(slot.bus)] * busVolume_[Index(slot.bus)];
    double pos = slot.position;

    if (gain == 0.0f || step == 0.0) {
        // Silent or standing still: keep time without summing anything.
        pos += step * static_cast<double>(frames);
        if (pos >= length) {
            if (!slot.loop) {
                End(slot);
                return;
            }
            pos = std::fmod(pos, length);
        }
        slot.position = pos;
        return;
    }

    // Where nobody listens, or for a clip kept for its length only, the
    // voice's time runs on without a sample read.
    const bool going = !kSum || (!slot.window && !clip.hasSamples())
                           ? SumFrames<1, Whole<1>, false>(Whole<1>{nullptr}, nullptr, n, slot.loop,
                                                           step, gain, pos, out, frames)
                       : slot.window
                           ? clip.Channels() == 1
                                 ? SumFrames<1>(Streamed{*slot.window, n}, clip.Head().data(), n,
                                                slot.loop, step, gain, pos, out, frames)
                                 : SumFrames<2>(Streamed{*slot.window, n}, clip.Head().data(), n,
                                                slot.loop, step, gain, pos, out, frames)
                       : clip.Channels() == 1
                           ? SumFrames<1>(Whole<1>{clip.Samples().data()}, clip.Samples().data(), n,
                                          slot.loop, step, gain, pos, out, frames)
                           : SumFrames<2>(Whole<2>{clip.Samples().data()}, clip.Samples().data(), n,
                                          slot.loop, step, gain, pos, out, frames);
    if (!going) {
        End(slot);
        return;
    }
    slot.position = pos;
}

ClipWindow::ClipWindow(std::shared_ptr<const AudioClip> clip)
    : decoder(clip), samples((kFrames + 1) * clip->Channels()), channels(clip->Channels()) {}

const float* ClipWindow::At(size_t i) const {
    static constexpr float kSilence[2] = {0.0f, 0.0f};
    return i >= first && i < first + count ? &samples[(i - first) * channels] : kSilence;
}

void ClipWindow::Hold(size_t i, size_t clipFrames) {
    const size_t end = first + count;
    if (i >= first && (i + 1 < end || (i < end && i + 1 >= clipFrames))) return;
    if (i >= first && i < end) {
        // Frame i is the window's last: keep it and decode what follows.
        std::copy_n(&samples[(i - first) * channels], channels, samples.begin());
        count = 1;
    } else {
        // Back to the start of a loop, or on after a stretch kept silent.
        decoder.Seek(i);
        count = 0;
    }
    first = i;
    const size_t room = samples.size() / channels;
    while (count < room) {
        const size_t got = decoder.Read(&samples[count * channels], room - count);
        if (got == 0) break;
        count += got;
    }
}

void Mixer::Mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Slot& slot : slots_) {
        if (slot.active && !slot.paused) MixVoice<true>(slot, out, frames);
    }
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

void Mixer::Advance(size_t frames) {
    for (Slot& slot : slots_)
        if (slot.active && !slot.paused) MixVoice<false>(slot, nullptr, frames);
}

}  // namespace glowwood
