#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/World.h"
#include "platform/input/Replay.h"

namespace glowwood {

// Runs a world without a window: a fixed frame time of 1/60 s and input from
// a replay, so the same replay always gives the same run.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit HeadlessRunner(World& world) : world_(world) {}

    // Runs `frames` frames (or until the game quits); replay frame i feeds
    // frame i, and a part of the replay that waits for a scene feeds the
    // frames from the load of that scene on. `afterFrame` sees each frame's
    // number once it has run.
    int64_t Run(int64_t frames, const Replay* replay,
                const std::function<void(int64_t)>& afterFrame = {});

private:
    World& world_;
};

}  // namespace glowwood
