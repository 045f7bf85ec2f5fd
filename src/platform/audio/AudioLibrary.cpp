/*
 * Finds sound clips by name in a list of folders and keeps each result, found or missing, in a
 * cache held by one static State. A lookup tries the cache, then a background read already
 * started, and last reads the file itself. The names in clips.txt decide what scenes may use and
 * what ReadAhead starts, while Get tries a name whether it is listed or not. Background results
 * enter the cache when Get collects them.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <fstream>

#include "platform/core/DataDir.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonFile.h"

namespace glowwood {

namespace fs = std::filesystem;

AudioLibrary::State& AudioLibrary::S() {
    static State state = [] {
        State s;
        if (!DataDir::Default().empty()) s.folders.emplace_back(DataDir::Default() / "sounds");
        return s;
    }();
    return state;
}

void AudioLibrary::SetFolders(std::vector<fs::path> folders) {
    S().pending.clear();  // waits for reads still running
    S().folders = std::move(folders);
    S().cache.clear();
    // The name lists belong to the folders, so the next Known reads them again.
    S().namesLoaded = false;
}

void AudioLibrary::ClearCache() {
    S().pending.clear();
    S().cache.clear();
}

void AudioLibrary::LoadNames() {
    State& s = S();
    // Set before reading, so folders without a clips.txt are not tried again on every lookup.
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
    // Known searches by halves, which needs this order; a name listed in two folders does not
    // disturb it.
    std::sort(s.names.begin(), s.names.end());
}

bool AudioLibrary::Known(const std::string& name) {
    if (!S().namesLoaded) LoadNames();
    return std::binary_search(S().names.begin(), S().names.end(), name);
}

AudioLibrary::Loaded AudioLibrary::Read(const std::vector<fs::path>& folders,
                                        const std::string& name, bool samples) {
    Loaded out;
    // Folder order wins over extension: a .wav in the first folder is taken before an .ogg in the
    // second. A file that fails to load does not end the search, and the first error is kept.
    for (const fs::path& f : folders) {
        // A name from a scene may be anything: one that is no file name
        // (too long, say) is a missing clip, not an error of the game.
        for (const char* extension : {".ogg", ".wav"}) {
            fs::path p = f / (name + extension);
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            std::string err;
            out.clip = AudioClip::Load(p.string(), &err, samples);
            if (out.clip) return out;
            if (out.error.empty()) out.error = err;
        }
    }
    return out;
}

std::shared_ptr<const AudioClip> AudioLibrary::Keep(const std::string& name, Loaded loaded) {
    if (!loaded.clip)
        Log::Line(loaded.error.empty() ? "sound \"" + Excerpt(name) + "\": no " + Excerpt(name) +
                                             ".ogg in the sound folders"
                                       : loaded.error);
    S().cache[name] = loaded.clip;  // a missing clip is reported once
    return loaded.clip;
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(const std::string& name) {
    State& s = S();
    if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
    if (auto it = s.pending.find(name); it != s.pending.end()) {
        // get() empties the future, so its entry must go; from here on the cache answers for this
        // name.
        Loaded loaded = it->second.get();
        s.pending.erase(it);
        return Keep(name, std::move(loaded));
    }
    return Keep(name, Read(s.folders, name, s.samples));
}

void AudioLibrary::ReadAhead(const std::vector<std::string>& names) {
    State& s = S();
    for (const std::string& name : names) {
        if (!Known(name) || s.cache.count(name) || s.pending.count(name)) continue;
        // std::async copies the folders and the name, so the read depends neither on the State nor
        // on the caller's vector.
        s.pending.emplace(name, std::async(kReadAheadLaunch, Read, s.folders, name, s.samples));
    }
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
    // An unknown name is reported but still counts as read: the field keeps it and the result is
    // true.
    if (!AudioLibrary::Known(out.name))
        ctx.Error(path, "no sound clip named \"" + out.name + "\" (see assets/sounds/clips.txt)");
    else if (AudioLibrary::preload())
        AudioLibrary::Get(out.name);
    return true;
}

}  // namespace glowwood
