/*
 * Mixes voices in software from a fixed array of slots. Play fills the first free slot and returns
 * a handle made of slot number and generation; calls that take a handle go through Find, which
 * rejects it once the voice has ended. Mix clears the buffer, lets MixVoice add each running voice
 * at its own rate and gain, and soft-clips the sum.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

namespace {

constexpr size_t kMaxSlots = 0xFFFF;

// Slot index 4 in generation 3 gives 0x00030005. The plus one keeps a handle from equalling
// kNoVoice, and kMaxSlots keeps it within the low 16 bits.
VoiceId MakeId(size_t index, uint16_t generation) {
    return (static_cast<VoiceId>(generation) << 16) | static_cast<VoiceId>(index + 1);
}

// Clamps to 0 and up; NaN becomes 0.
float NonNegative(float x) {
    return x > 0.0f ? x : 0.0f;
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
    // The new generation makes handles to the ended voice stale; it skips 0 when it wraps, from
    // 65535 to 1. The clip stays in the slot, so a voice that ends while mixing frees no sample
    // memory there.
    if (++slot.generation == 0) slot.generation = 1;
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return kNoVoice;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.active) continue;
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
    }
}

void Mixer::StopAll() {
    for (Slot& slot : slots_) {
        if (slot.active) End(slot);
        slot.clip.reset();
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
    // Kept as given, so GetParameter returns 30 for a bus set to 30, although its gain stops at
    // that of 20.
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
    // tanh stays within 1, so the result does too: with the knee at 0.75, an input of 1 gives 0.75
    // + 0.25 * tanh(1), about 0.94.
    float bent = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return std::copysign(bent, x);
}

void Mixer::MixVoice(Slot& slot, float* out, size_t frames) {
    const AudioClip& clip = *slot.clip;
    const size_t n = clip.Frames();
    const double length = static_cast<double>(n);
    // An empty clip ends at once; fmod by a length of 0 would make the position NaN.
    if (n == 0) {
        End(slot);
        return;
    }
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz moves by 0.5, so
    // every second output frame falls between two clip frames.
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
            // One subtraction would not do, as a long step can pass several loops: 346 in a clip
            // of 100 frames becomes 46.
            pos = std::fmod(pos, length);
        }
        slot.position = pos;
        return;
    }

    const float* s = clip.Samples().data();
    const bool loop = slot.loop;
    if (clip.Channels() == 1) {
        for (size_t i = 0; i < frames; ++i) {
            // Must come before the read, since pos may lie past the last frame. When the voice
            // ends here, the rest of the buffer gets nothing from it.
            if (pos >= length) {
                if (!loop) {
                    End(slot);
                    return;
                }
                pos = std::fmod(pos, length);
            }
            const size_t i0 = static_cast<size_t>(pos);
            const float t = static_cast<float>(pos - static_cast<double>(i0));
            const float a = s[i0];
            // The last frame blends into the first when looping and into silence otherwise. With a
            // = 0.4, b = 0.8 and t = 0.25 the value before gain is 0.5.
            const float b = i0 + 1 < n ? s[i0 + 1] : (loop ? s[0] : 0.0f);
            const float v = (a + (b - a) * t) * gain;
            out[2 * i] += v;
            out[2 * i + 1] += v;
            pos += step;
        }
    } else {
        for (size_t i = 0; i < frames; ++i) {
            if (pos >= length) {
                if (!loop) {
                    End(slot);
                    return;
                }
                pos = std::fmod(pos, length);
            }
            const size_t i0 = static_cast<size_t>(pos);
            const float t = static_cast<float>(pos - static_cast<double>(i0));
            // Samples are interleaved left, right, so frame i0 starts at 2 * i0. A null b stands
            // for the silence after the last frame.
            const float* a = s + 2 * i0;
            const float* b = i0 + 1 < n ? a + 2 : (loop ? s : nullptr);
            const float bl = b ? b[0] : 0.0f;
            const float br = b ? b[1] : 0.0f;
            out[2 * i] += (a[0] + (bl - a[0]) * t) * gain;
            out[2 * i + 1] += (a[1] + (br - a[1]) * t) * gain;
            pos += step;
        }
    }
    // Catches a voice that reached its end on the last output frame, so it counts as ended now and
    // not one buffer later.
    if (pos >= length) {
        if (!loop) {
            End(slot);
            return;
        }
        pos = std::fmod(pos, length);
    }
    slot.position = pos;
}

void Mixer::Mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Slot& slot : slots_) {
        if (slot.active && !slot.paused) MixVoice(slot, out, frames);
    }
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

}  // namespace glowwood
