/*
 * Keeps the list of enabled sources, forwards their changed fields to the mixer and records sound
 * events. Sources add and remove themselves; the list holds plain pointers, so a source must be
 * removed before it is destroyed. Present sends the changes and, when no device pulls sound, also
 * moves the mixer's time forward.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glowwood {

const char* AudioEventName(AudioEvent::Kind k) {
    switch (k) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::Unpause: return "unpause";
        case AudioEvent::Kind::Volume: return "volume";
    }
    return "?";
}

AudioSystem::AudioSystem(World& world) : WorldSystem(world), mixer_(kSampleRate, 96) {}

void AudioSystem::Record(AudioEvent::Kind kind, const AudioSource& s) {
    // At 8192 events the oldest 4096 go in one move, so the rest are not shifted again for each
    // new event.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
    events_.push_back(AudioEvent{kind, s.gameObject().name, s.clip.name, s.volume, Time::frameCount});
    if (kind == AudioEvent::Kind::Play && !s.clip.name.empty()) played_.insert(s.clip.name);
}

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::Present() {
    // Changes to a playing source's fields are followed here, once a frame.
    for (AudioSource* s : sources_) {
        if (s->voice_ == kNoVoice) continue;
        if (s->volume != s->sentVolume_) {
            mixer_.SetVolume(s->voice_, s->volume);
            s->sentVolume_ = s->volume;
            Record(AudioEvent::Kind::Volume, *s);
        }
        if (s->pitch != s->sentPitch_) {
            mixer_.SetPitch(s->voice_, s->pitch);
            s->sentPitch_ = s->pitch;
        }
        if (s->loop != s->sentLoop_) {
            mixer_.SetLoop(s->voice_, s->loop);
            s->sentLoop_ = s->loop;
        }
    }
    if (device_) return;
    // Without a device, run the mixer forward by the frame's real time.
    owed_ += Time::unscaledDelta * kSampleRate;
    // Whole frames are run and the fraction is carried over: a frame of 10.1 ms owes 484.8, runs
    // 484 and leaves 0.8, so the next one of that length runs 485.
    size_t frames = static_cast<size_t>(owed_);
    owed_ -= static_cast<double>(frames);
    // With no voices the whole frames are dropped, so a sound started later does not skip ahead.
    if (frames == 0 || mixer_.ActiveVoices() == 0) return;
    mixer_.Advance(frames);
}

}  // namespace glowwood
