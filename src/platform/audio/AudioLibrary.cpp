#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"

namespace glowwood {

namespace fs = std::filesystem;

AudioLibrary::State& AudioLibrary::S() {
    static State state = [] {
        State s;
#ifdef GLOWWOOD_SOUND_DIR
        s.folders.emplace_back(GLOWWOOD_SOUND_DIR);
#endif
        s.folders.emplace_back(fs::path(GLOWWOOD_ASSET_DIR) / "sounds");
        return s;
    }();
    return state;
}

void AudioLibrary::SetFolders(std::vector<fs::path> folders) {
    S().folders = std::move(folders);
    S().cache.clear();
    S().namesLoaded = false;
}

void AudioLibrary::ClearCache() { S().cache.clear(); }

void AudioLibrary::LoadNames() {
    State& s = S();
    s.namesLoaded = true;
    s.names.clear();
    for (const fs::path& f : s.folders) {
        std::ifstream in(f / "clips.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') s.names.push_back(line);
        }
    }
    std::sort(s.names.begin(), s.names.end());
}

bool AudioLibrary::Known(const std::string& name) {
    if (!S().namesLoaded) LoadNames();
    return std::binary_search(S().names.begin(), S().names.end(), name);
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(const std::string& name) {
    State& s = S();
    if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    std::string firstError;
    for (const fs::path& f : s.folders) {
        // A name from a scene may be anything: one that is no file name
        // (too long, say) is a missing clip, not an error of the game.
        fs::path p = f / (name + ".wav");
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        std::string err;
        clip = AudioClip::Load(p.string(), &err);
        if (clip) break;
        if (firstError.empty()) firstError = err;
    }
    if (!clip)
        Log::Line(firstError.empty() ? "sound \"" + name + "\": no " + name + ".wav in the sound folders"
                                     : firstError);
    s.cache[name] = clip;  // a missing clip is reported once
    return clip;
}

std::shared_ptr<const AudioClip> ClipRef::Clip() const {
    return name.empty() ? nullptr : AudioLibrary::Get(name);
}

bool FieldCodec<ClipRef>::Read(const Json& j, ClipRef& out, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = ClipRef{};
        return true;
    }
    if (!j.is_string()) return false;
    out.name = j.get<std::string>();
    if (!AudioLibrary::Known(out.name))
        ctx.Error(path, "no sound clip named \"" + out.name + "\" (see assets/sounds/clips.txt)");
    else if (AudioLibrary::preload())
        AudioLibrary::Get(out.name);
    return true;
}

}  // namespace glowwood
