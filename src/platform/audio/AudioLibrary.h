#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The game's clips by name: NAME.ogg (or NAME.wav) in the sound folders (the
// data folder's sounds/, where the build puts the generated clips). The names the game may use are
// listed in assets/sounds/clips.txt, so scenes can be checked without the files.
class AudioLibrary {
public:
    static void SetFolders(std::vector<std::filesystem::path> folders);
    static const std::vector<std::filesystem::path>& folders() { return S().folders; }
    // The clip, loaded on first use; null (one log line, once) when missing.
    // A clip being read ahead is waited for.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    // Starts reading these clips on background threads (one each), so that a
    // scene that is about to load finds its music read and no frame waits for
    // the files. Names not listed in clips.txt, already read or being read are
    // skipped. Only the game's thread calls the library; the background reads
    // touch nothing but their own file.
    static void ReadAhead(const std::vector<std::string>& names);
    // Whether scenes may name this clip.
    static bool Known(const std::string& name);
    static void ClearCache();
    // Whether scenes read their clips while they load (on by default, so
    // that no frame of play waits for a file; the scene checker turns it off).
    static void SetPreload(bool on) { S().preload = on; }
    static bool preload() { return S().preload; }
    // Whether clips are read with their samples (on by default). A run that
    // nobody hears (headless) turns it off: each clip's format and length are
    // all its sounds need to keep time (Mixer::Advance).
    static void SetSamples(bool on) { S().samples = on; }
    static bool samples() { return S().samples; }

private:
    struct Loaded {
        std::shared_ptr<const AudioClip> clip;
        std::string error;  // the first folder's complaint, or empty when there is no file
    };
    static Loaded Read(const std::vector<std::filesystem::path>& folders, const std::string& name,
                       bool samples);
    static std::shared_ptr<const AudioClip> Keep(const std::string& name, Loaded loaded);

    struct State {
        std::vector<std::filesystem::path> folders;
        std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
        std::unordered_map<std::string, std::future<Loaded>> pending;
        std::vector<std::string> names;
        bool namesLoaded = false;
        bool preload = true;
        bool samples = true;
    };
    static State& S();
    static void LoadNames();
};

// A clip as a scene names it.
struct ClipRef {
    std::string name;
    std::shared_ptr<const AudioClip> Clip() const;
    bool empty() const { return name.empty(); }
};

template <>
struct FieldCodec<ClipRef> {
    static constexpr const char* kExpected = "the name of a sound clip";
    static bool Read(const Json& j, ClipRef& out, ReadContext& ctx, const std::string& path);
};

}  // namespace glowwood
