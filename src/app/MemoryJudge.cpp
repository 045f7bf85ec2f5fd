/*
 * Judges growth by setting the highest early figure against the lowest late one, and fills in only
 * peak and last while there are too few.
 */
#include "app/MemoryJudge.h"

#include <algorithm>

namespace glowwood {

MemoryJudge::Verdict MemoryJudge::Judge() const {
    Verdict v;
    if (samples_.empty()) return v;
    v.peakKb = *std::max_element(samples_.begin(), samples_.end());
    v.lastKb = samples_.back();
    if (samples_.size() < kMinSamples) return v;
    // Rounds down: of 10 figures, the first 2 are compared with the last 2.
    const size_t quarter = samples_.size() / 4;
    v.baselineKb = *std::max_element(samples_.begin(), samples_.begin() + quarter);
    v.endKb = *std::min_element(samples_.end() - quarter, samples_.end());
    v.allowedKb = limits_.slackKb +
                  static_cast<int64_t>(limits_.slackFraction * static_cast<double>(v.baselineKb));
    v.judged = true;
    v.growing = v.endKb - v.baselineKb > v.allowedKb;
    return v;
}

}  // namespace glowwood
