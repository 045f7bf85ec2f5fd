/*
 * Feeds made-up memory figures, in KB, to a MemoryJudge and checks its verdict. One test runs
 * seven shapes of 120 figures through a fresh judge each, the other stops one figure short of the
 * minimum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/MemoryJudge.h"

namespace glowwood {
namespace {

constexpr MemoryJudge::Limits kLimits{4 * 1024, 0.05};  // 4 MB + 5 %

TEST(MemoryJudge, TellsSteadyGrowthFromWarmUpAndPeaks) {
    const int64_t base = 100 * 1024;  // 100 MB: the slack is 9 MB
    struct Case {
        const char* what;
        std::function<int64_t(int i)> kb;  // figure i of 120
        bool growing;
    };
    // Against a slack of 9216 KB, the leak climbs 119 * 200 = 23800 KB and the step 12288 KB,
    // while the slow growth reaches only 4760 KB. The peak is far over the slack but lasts one
    // figure.
    const Case cases[] = {
        {"flat with noise", [&](int i) { return base + (i * 37 % 11) * 100; }, false},
        {"caches fill during warm-up, then flat",
         [&](int i) { return i < 20 ? base + i * 1024 : base + 20 * 1024; }, false},
        {"a big scene's peak near the end",
         [&](int i) { return i == 110 ? base + 64 * 1024 : base; }, false},
        {"a leak of 200 KB per figure", [&](int i) { return base + i * 200; }, true},
        {"a step up that stays, past the slack",
         [&](int i) { return i < 60 ? base : base + 12 * 1024; }, true},
        {"slow growth inside the slack", [&](int i) { return base + i * 40; }, false},
        {"shrinking", [&](int i) { return base - i * 100; }, false},
    };
    for (const Case& c : cases) {
        MemoryJudge judge(kLimits);
        for (int i = 0; i < 120; ++i) judge.Sample(c.kb(i));
        MemoryJudge::Verdict v = judge.Judge();
        EXPECT_TRUE(v.judged) << c.what;
        EXPECT_EQ(v.growing, c.growing) << c.what << ": baseline " << v.baselineKb << ", end "
                                        << v.endKb << ", allowed " << v.allowedKb;
        EXPECT_EQ(v.lastKb, c.kb(119)) << c.what;
    }
}

TEST(MemoryJudge, TooFewFiguresGiveNoVerdict) {
    MemoryJudge judge(kLimits);
    // The figures rise steeply (1 MB, 101 MB, 401 MB), so only their number can hold back the
    // verdict. As they keep rising, the last is also the peak.
    for (size_t i = 0; i + 1 < MemoryJudge::kMinSamples; ++i)
        judge.Sample(static_cast<int64_t>(1024 * (1 + i * i * 100)));
    MemoryJudge::Verdict v = judge.Judge();
    EXPECT_FALSE(v.judged);
    EXPECT_FALSE(v.growing);
    EXPECT_EQ(v.peakKb, v.lastKb);
}

}  // namespace
}  // namespace glowwood
