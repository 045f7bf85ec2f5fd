/*
 * Measures the wall and CPU time of each frame and writes the figures as one line of JSON. Start
 * reads both clocks, each FrameDone stores the time since the reading before it, and Line works
 * out the percentiles from the stored frames. Without Start the first frame would be measured from
 * zero.
 */
#include "app/FrameTimer.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace glowwood {

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The value below which `q` of the frames fall (nearest rank).
double Percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding just under 1 rounds up: for 5 frames and q 0.5, 2.5 becomes 3.499999 and so rank 3,
    // the middle one. A full 1 would push exact products one rank too far. The clamp keeps the
    // index inside the list.
    size_t rank = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::string Figures(const std::vector<float>& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"p50\": %.4f, \"p99\": %.4f, \"max\": %.4f}",
                  Percentile(v, 0.5), Percentile(v, 0.99), Percentile(v, 1.0));
    return buf;
}

}  // namespace

void FrameTimer::Start() {
    startedAt_ = Seconds(CLOCK_MONOTONIC);
    startWall_ = lastWall_ = startedAt_;
    startCpu_ = lastCpu_ = Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameTimer::FrameDone() {
    double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    // Has to come before the push_back below, since an empty list is what marks the first frame.
    if (cpuMs_.empty()) firstFrameAt_ = wall;
    wallMs_.push_back(static_cast<float>((wall - lastWall_) * 1e3));
    cpuMs_.push_back(static_cast<float>((cpu - lastCpu_) * 1e3));
    lastWall_ = wall;
    lastCpu_ = cpu;
}

std::string FrameTimer::Line(double frameSeconds) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char head[400];
    std::snprintf(head, sizeof head,
                  "timing {\"frames\": %lld, \"game_s\": %.6f, \"wall_s\": %.6f, \"cpu_s\": %.6f, "
                  "\"first_frame_at\": %.6f, \"started_at\": %.6f, \"peak_rss_kb\": %ld, ",
                  static_cast<long long>(frames()), static_cast<double>(frames()) * frameSeconds,
                  lastWall_ - startWall_, lastCpu_ - startCpu_, firstFrameAt_, startedAt_,
                  usage.ru_maxrss);
    std::string physics;
    // The count stays -1 until SetPhysics is called; then 0 steps are still reported, while a run
    // without figures has no "physics" entry.
    if (physicsSteps_ >= 0) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      ", \"physics\": {\"steps\": %lld, \"wall_ms\": %.4f, \"longest_ms\": %.4f}",
                      static_cast<long long>(physicsSteps_), physicsMs_, physicsLongestMs_);
        physics = buf;
    }
    return std::string(head) + "\"frame_cpu_ms\": " + Figures(cpuMs_) +
           ", \"frame_wall_ms\": " + Figures(wallMs_) + physics + "}";
}

}  // namespace glowwood
