#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace glowwood {

class AudioSource;

// Everything that happened to sound, in order, so tests (and headless runs)
// can see what the game played.
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Unpause, Volume };
    Kind kind;
    std::string object;  // the source's object name
    std::string clip;
    float volume = 0;
    int64_t frame = 0;
};
const char* AudioEventName(AudioEvent::Kind k);

// The world's sound: the sources, the software mixer and the record of
// events. With an audio device attached the device pulls mixed sound; without
// one the mixer is still run forward in time so that clips end as they would.
class AudioSystem : public WorldSystem {
public:
    static constexpr int kSampleRate = 48000;
    // The record keeps the latest events only: a long session (a fade sets
    // the volume every frame) would otherwise grow it without end. Past this
    // many, the older half is dropped.
    static constexpr size_t kMaxEvents = 8192;

    explicit AudioSystem(World& world);
    int Order() const override { return 100; }
    void Present() override;

    Mixer& mixer() { return mixer_; }
    // The latest events, oldest first (at most kMaxEvents).
    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Every clip that has started playing since the world was made, however
    // long ago (the event record keeps the latest only).
    const std::set<std::string>& clipsPlayed() const { return played_; }
    void Record(AudioEvent::Kind kind, const AudioSource& s);

    // The window's device pulls mixed sound through this.
    void MixInto(float* stereo, size_t frames) { mixer_.Mix(stereo, frames); }
    void SetDeviceAttached(bool on) { device_ = on; }

    void Add(AudioSource* s);
    void Remove(AudioSource* s);

private:
    Mixer mixer_;
    std::vector<AudioEvent> events_;
    std::set<std::string> played_;
    std::vector<AudioSource*> sources_;
    double owed_ = 0;
    bool device_ = false;
};

}  // namespace glowwood
