#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glowwood {

// Tells steady memory growth (a leak) from the ups and downs of a running
// game. It is given one figure (kilobytes) at even steps of game time over a
// stretch of play. The first quarter is warm-up: caches fill, the allocator
// and the sanitizer's quarantine grow to their working size. The baseline is
// the highest figure of the warm-up; the end is the lowest figure of the last
// quarter. Memory grows when the end lies above the baseline by more than
// the slack: `slackKb` plus `slackFraction` of the baseline. A leak raises
// even the lowest figures of the end; a peak while a big scene loads does
// neither.
class MemoryJudge {
public:
    struct Limits {
        int64_t slackKb = 0;
        double slackFraction = 0;
    };
    struct Verdict {
        bool judged = false;  // false: too few figures to tell (never "growing")
        bool growing = false;
        int64_t baselineKb = 0;
        int64_t endKb = 0;
        int64_t allowedKb = 0;  // the slack the end was held to
        int64_t peakKb = 0;
        int64_t lastKb = 0;
    };

    // Fewer figures than this give no verdict.
    static constexpr size_t kMinSamples = 8;

    explicit MemoryJudge(Limits limits) : limits_(limits) {}

    void Sample(int64_t kb) { samples_.push_back(kb); }
    void Clear() { samples_.clear(); }
    size_t samples() const { return samples_.size(); }

    Verdict Judge() const;

private:
    Limits limits_;
    std::vector<int64_t> samples_;
};

}  // namespace glowwood
