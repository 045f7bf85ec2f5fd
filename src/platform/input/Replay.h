#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace glowwood {

// A recorded run: the scene, the seed, the stored values it starts from and
// every frame's input. Plain text, one line per event (docs/replays.md).
struct Replay {
    static constexpr int kVersion = 1;

    std::string scene;
    uint64_t seed = 1;
    int64_t frames = 0;                 // how long the run lasts
    glm::vec2 screen{1280, 720};
    std::vector<std::pair<std::string, std::string>> strings;  // stored before the start
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::string> expectKeys;    // stored keys that must read "true" at the end
    std::vector<std::string> achievements;  // achievements that must be unlocked at the end
    int seeds = 1;                          // verify plays it at this many seeds, from `seed` on
    std::map<int64_t, std::vector<InputEvent>> events;  // by frame, from 0

    // A part of the run that begins when its scene is loaded (by the game: a
    // button, an animation event) rather than at a frame: its frames count
    // from the first frame run in that scene. With a seed, the random
    // generator is seeded with it just before that scene is built, as a run
    // that starts in the scene is; so a page's own replay plays the same way
    // inside a longer run.
    struct Section {
        std::string scene;
        std::optional<uint64_t> seed;
        std::map<int64_t, std::vector<InputEvent>> events;
    };
    std::vector<Section> sections;  // in order, after the first part (`events`)

    const std::vector<InputEvent>& At(int64_t frame) const;
    void Add(int64_t frame, InputEvent e) { events[frame].push_back(std::move(e)); }

    std::string ToText() const;
    // Parses a replay; false with "FILE:LINE: reason" in `error`.
    static bool Parse(const std::string& text, const std::string& file, Replay& out,
                      std::string* error);
    static bool Load(const std::filesystem::path& file, Replay& out, std::string* error);
    bool Save(const std::filesystem::path& file, std::string* error) const;
};

}  // namespace glowwood
