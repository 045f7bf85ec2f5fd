#pragma once
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class AudioSystem;

// Plays one clip at a time from its object. Volume, pitch and loop are read
// when it plays and followed every frame while it plays. Sound goes on while
// the game's time scale is 0: pausing sound is the game's own decision.
class AudioSource : public Behaviour {
public:
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // plays each time the object becomes active
    bool music = false;        // mixed on the music bus (else the sound-effect bus)

    // From the start (a playing source restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    static void Describe(Schema<AudioSource>& s);

    // The clip is read when the source is created, not in the middle of play.
    void OnCreate() override { clip.Clip(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }

private:
    friend class AudioSystem;
    AudioSystem& System() const;
    VoiceId voice_ = kNoVoice;
    bool paused_ = false;
    float sentVolume_ = -1, sentPitch_ = -1;
    bool sentLoop_ = false;
};

// The exposed mixer parameters ("sfx", "music") in decibels, as the game's
// settings set them.
class AudioMixer {
public:
    static bool SetFloat(std::string_view name, float decibels);
    static bool GetFloat(std::string_view name, float& out);
    // The player's volume (0 to 1) of "sfx" or "music", over the parameter.
    static bool SetVolume(std::string_view name, float volume);
};

}  // namespace glowwood
