#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sfxgen/GeneratedClip.h"

namespace glowwood {

// Every clip the game plays, by name, with the recipe that makes it. The
// names are the ones the behaviours pass to the sound-effect players and the
// clips that scenes put on their own audio sources; assets/sounds/clips.txt
// lists the same names so that scene checks can find a clip for each.
class SoundBank {
public:
    enum class Kind {
        Effect,  // one-shot sound effect, mono
        Loop,    // sound effect made to loop (gears, motors), mono
        Music,   // looping music, stereo (one mono layer)
        Jingle,  // one-shot music, stereo
    };

    struct Entry {
        std::string_view name;
        Kind kind;
        GeneratedClip (*make)(int take);
        int take;
        std::string_view use;  // where the game plays it
    };

    static std::span<const Entry> Entries();
    static std::vector<std::string> Names();
    static const Entry* Find(std::string_view name);

    // Makes one clip in memory. Returns false and sets `error` for a name that
    // is not in the table or a recipe that fails.
    static bool Generate(std::string_view name, GeneratedClip* out, std::string* error);
    // Makes one clip and writes it as `dir`/<name>.ogg (Ogg Vorbis).
    static bool WriteClip(std::string_view name, const std::string& dir, std::string* error);
    // Makes every clip into `dir` (created if missing), using a few threads.
    // Stops at the first failure.
    static bool WriteAll(const std::string& dir, std::string* error);
};

}  // namespace glowwood
