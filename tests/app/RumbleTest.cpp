#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/Rumble.h"

namespace glowwood {
namespace {

TEST(RumbleWatch, ShakesOnEachLostHeartAndHardestOnTheLast) {
    using S = std::optional<RumbleWatch::Shake>;
    const S none;
    struct Step {
        std::optional<int> hearts;
        S shake;
    };
    // A page: hit twice, picks up a heart, dies, respawns; then no character
    // (a menu) and a new page that starts with fewer hearts than the last had.
    const std::vector<Step> steps = {{3, none},
                                     {3, none},
                                     {2, RumbleWatch::kHit},
                                     {1, RumbleWatch::kHit},
                                     {2, none},
                                     {0, RumbleWatch::kDeath},
                                     {0, none},
                                     {3, none},
                                     {std::nullopt, none},
                                     {1, none},
                                     {-1, RumbleWatch::kDeath}};
    RumbleWatch watch;
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(watch.Frame(steps[i].hearts), steps[i].shake) << "step " << i;
}

}  // namespace
}  // namespace glowwood
