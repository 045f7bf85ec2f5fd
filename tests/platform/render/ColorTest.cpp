/*
 * Checks that a colour holds out-of-range channels untouched and limits them to bytes only in
 * ToRGBA8.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Color.h"

namespace glowwood {
namespace {

TEST(ColorTest, KeepsValuesAsSetAndClampsOnlyWhenConverted) {
    const Color bright{255, 2, -1, 0.5f};
    EXPECT_EQ(bright, (Color{255, 2, -1, 0.5f}));
    EXPECT_EQ(bright.r, 255.0f);
    EXPECT_NE(bright, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(bright.ToRGBA8(), (std::array<std::uint8_t, 4>{255, 255, 0, 128}));
    // 0.2 * 255 gives 51, and a NaN alpha has to come out as 0.
    EXPECT_EQ((Color{0.2f, 1, 0, std::nanf("")}.ToRGBA8()),
              (std::array<std::uint8_t, 4>{51, 255, 0, 0}));
    EXPECT_EQ(Color{}, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace glowwood
