#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace glowwood {

// The group a voice is mixed in. The mixer's exposed parameter "sfx" is the
// gain of the Sfx bus in decibels; "music" is that of the Music bus.
enum class AudioBus : uint8_t { Sfx, Music };

// A handle to one playing voice. Handles are small numbers (the slot and how
// often it has been reused), never 0; a handle to a voice that has ended is
// stale and every operation on it does nothing.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
    float volume = 1.0f;  // linear gain, 0 and up (above 1 is louder than the clip)
    float pitch = 1.0f;   // playback rate factor, 0 and up; 2 is an octave up and twice as fast
    bool loop = false;
    bool paused = false;  // start held at the beginning
    AudioBus bus = AudioBus::Sfx;
};

// Sums voices into a stereo float stream at one output rate. Pure software:
// the audio device (or the headless backend) calls Mix for every buffer it
// needs. Mix never allocates; all voice slots are made up front.
//
// Not thread-safe: a backend that mixes on the device's thread holds the device
// lock around Mix and around every other call.
class Mixer {
public:
    static constexpr float kSilenceDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    explicit Mixer(int sampleRate = 48000, size_t maxVoices = 64);

    int SampleRate() const { return sampleRate_; }
    size_t MaxVoices() const { return slots_.size(); }
    // Voices that have not ended (playing or paused).
    size_t ActiveVoices() const;

    // Starts `clip` from its beginning in a free slot. Returns kNoVoice for a
    // null clip or when every slot is taken.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {});
    // Ends the voice and frees its slot.
    void Stop(VoiceId id);
    void StopAll();
    // Holds the voice where it is; Unpause goes on from there.
    void Pause(VoiceId id);
    void Unpause(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);

    // True while the voice has not ended and is not paused.
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Playback position within the clip in seconds, or nullopt for a stale id.
    std::optional<double> Position(VoiceId id) const;

    // Gain of a bus in decibels; kSilenceDecibels and below are silence, values
    // above kMaxDecibels count as kMaxDecibels.
    void SetBusDecibels(AudioBus bus, float decibels);
    float BusDecibels(AudioBus bus) const { return busDecibels_[Index(bus)]; }
    // The exposed parameters by name: "sfx" and "music". Returns false for any
    // other name.
    bool SetParameter(std::string_view name, float decibels);
    // The player's volume of a bus (0 to 1), over its gain in decibels.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return busVolume_[Index(bus)]; }
    std::optional<float> GetParameter(std::string_view name) const;

    // Writes `frames` stereo frames (left, right, left, ...) to `out`: the sum
    // of all playing voices, soft-clipped so that loud sums bend smoothly
    // towards ±1 instead of wrapping or cracking. Levels up to kSoftClipKnee
    // pass unchanged. Advances every playing voice; a non-looping voice that
    // reaches its end frees its slot.
    void Mix(float* out, size_t frames);

    static constexpr float kSoftClipKnee = 0.75f;
    static float SoftClip(float x);
    static float DecibelsToGain(float decibels);

private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;  // kept after the end until reused or stopped
        double position = 0;                    // in clip frames
        float volume = 1;
        float pitch = 1;
        uint16_t generation = 1;
        bool active = false;
        bool paused = false;
        bool loop = false;
        AudioBus bus = AudioBus::Sfx;
    };

    static size_t Index(AudioBus bus) { return static_cast<size_t>(bus); }
    Slot* Find(VoiceId id);
    const Slot* Find(VoiceId id) const;
    static void End(Slot& slot);
    void MixVoice(Slot& slot, float* out, size_t frames);

    int sampleRate_;
    std::vector<Slot> slots_;
    float busDecibels_[2] = {0.0f, 0.0f};
    float busGain_[2] = {1.0f, 1.0f};
    float busVolume_[2] = {1.0f, 1.0f};
};

}  // namespace glowwood
