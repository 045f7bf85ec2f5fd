/*
 * Turns a source's play, stop and pause calls into calls on the world's mixer, through the voice
 * handle the source keeps. Play copies the fields into a new voice and remembers what it sent;
 * AudioSystem::Present later compares the fields with those values and forwards changes. The
 * handle stays set after a clip ends by itself, and the mixer then treats it as stale. The
 * AudioMixer functions reach the current world's mixer without a source.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace glowwood {

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

AudioSystem& AudioSource::System() const { return world().System<AudioSystem>(); }

void AudioSource::OnEnable() {
    System().Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A source on an object that goes inactive falls silent.
    if (voice_ != kNoVoice) Stop();
    if (AudioSystem* s = world().FindSystem<AudioSystem>()) s->Remove(this);
}

void AudioSource::Play() {
    AudioSystem& sys = System();
    // Ending the old voice first frees its slot, so a restart finds room even when every other
    // slot is taken.
    if (voice_ != kNoVoice) sys.mixer().Stop(voice_);
    voice_ = kNoVoice;
    paused_ = false;
    VoiceSettings v;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    v.bus = music ? AudioBus::Music : AudioBus::Sfx;
    voice_ = sys.mixer().Play(clip.Clip(), v);
    sentVolume_ = volume;
    sentPitch_ = pitch;
    sentLoop_ = loop;
    // Recorded even when no voice was started, as with an empty clip name or a full mixer.
    sys.Record(AudioEvent::Kind::Play, *this);
}

void AudioSource::Stop() {
    AudioSystem* sys = world().FindSystem<AudioSystem>();
    if (!sys) return;
    if (voice_ != kNoVoice) sys->mixer().Stop(voice_);
    voice_ = kNoVoice;
    paused_ = false;
    sys->Record(AudioEvent::Kind::Stop, *this);
}

void AudioSource::Pause() {
    AudioSystem& sys = System();
    if (voice_ != kNoVoice) sys.mixer().Pause(voice_);
    // Without a voice there is nothing to hold, so the source does not count as paused, though the
    // event is recorded.
    paused_ = voice_ != kNoVoice;
    sys.Record(AudioEvent::Kind::Pause, *this);
}

void AudioSource::UnPause() {
    AudioSystem& sys = System();
    if (voice_ != kNoVoice) sys.mixer().Unpause(voice_);
    paused_ = false;
    sys.Record(AudioEvent::Kind::Unpause, *this);
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = world().FindSystem<AudioSystem>();
    // A clip that ran out leaves a stale handle here, for which the mixer answers false.
    return sys && voice_ != kNoVoice && sys->mixer().IsPlaying(voice_);
}

namespace {
AudioSystem* CurrentAudio() {
    World* w = World::CurrentOrNull();
    return w ? &w->System<AudioSystem>() : nullptr;
}
}  // namespace

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    AudioSystem* a = CurrentAudio();
    return a && a->mixer().SetParameter(name, decibels);
}

bool AudioMixer::SetVolume(std::string_view name, float volume) {
    AudioSystem* a = CurrentAudio();
    // Checked before the choice below, which would take any name but sfx for music.
    if (!a || (name != "sfx" && name != "music")) return false;
    a->mixer().SetBusVolume(name == "sfx" ? AudioBus::Sfx : AudioBus::Music, volume);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) {
    AudioSystem* a = CurrentAudio();
    if (!a) return false;
    std::optional<float> v = a->mixer().GetParameter(name);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace glowwood
