#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The game's clips by name: NAME.wav in the sound folders (the generated
// sounds of the build first). The names the game may use are listed in
// assets/sounds/clips.txt, so scenes can be checked without the files.
class AudioLibrary {
public:
    static void SetFolders(std::vector<std::filesystem::path> folders);
    // The clip, loaded on first use; null (one log line, once) when missing.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    // Whether scenes may name this clip.
    static bool Known(const std::string& name);
    static void ClearCache();
    // Whether scenes read their clips while they load (on by default, so
    // that no frame of play waits for a file; the scene checker turns it off).
    static void SetPreload(bool on) { S().preload = on; }
    static bool preload() { return S().preload; }

private:
    struct State {
        std::vector<std::filesystem::path> folders;
        std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
        std::vector<std::string> names;
        bool namesLoaded = false;
        bool preload = true;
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
