#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace glowwood {

// What `--timing` reports at the end of a run, for bench/run: each frame's
// wall and CPU time (the whole process's CPU, every thread), when the first
// frame was done (CLOCK_MONOTONIC, so that the caller can tell the time from
// starting the process), and the peak resident memory.
class FrameTimer {
public:
    // Right before the first frame.
    void Start();
    // After each frame (in a window, once it is shown).
    void FrameDone();
    // One line: "timing {...}" with frames, game_s (frames x frameSeconds),
    // wall_s and cpu_s of the frames, the frame percentiles in ms, the first
    // frame's time and the peak resident memory in KB.
    std::string Line(double frameSeconds) const;

    int64_t frames() const { return static_cast<int64_t>(cpuMs_.size()); }
    // The physics steps of the run, for the line: how many, their wall time
    // in all and the longest one.
    void SetPhysics(int64_t steps, double totalMs, double longestMs) {
        physicsSteps_ = steps;
        physicsMs_ = totalMs;
        physicsLongestMs_ = longestMs;
    }

private:
    std::vector<float> cpuMs_;
    std::vector<float> wallMs_;
    double startWall_ = 0, startCpu_ = 0;
    double lastWall_ = 0, lastCpu_ = 0;
    double firstFrameAt_ = 0;  // CLOCK_MONOTONIC seconds
    double startedAt_ = 0;     // CLOCK_MONOTONIC seconds at Start
    int64_t physicsSteps_ = -1;  // not given
    double physicsMs_ = 0, physicsLongestMs_ = 0;
};

}  // namespace glowwood
