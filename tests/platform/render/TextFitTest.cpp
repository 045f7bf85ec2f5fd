#include <gtest/gtest.h>

#include "platform/render/TextFit.h"
#include "platform/render/TextRaster.h"

namespace glowwood {
namespace {

// Boxes are given in multiples of the text's own size at the wanted size,
// so the cases hold for any font metrics.
TEST(TextFit, WrapsFirstThenShrinksAndNeverBelowHalf) {
    TextRaster raster;
    std::string error;
    const int one = raster.Measure("Start over", 40, true, &error);
    const int line = raster.LineHeight(40, true, &error);
    ASSERT_GT(one, 0) << error;
    const int word = raster.Measure("Achievements", 40, true, &error);

    struct Case {
        const char* text;
        float boxW, boxH;
        int lines, pixelSize;  // 0: below 40, at 20 or above
        bool fits;
    };
    const Case cases[] = {
        // Room enough: as asked.
        {"Start over", one + 4.0f, line + 4.0f, 1, 40, true},
        // Too narrow for one line, tall enough for two: wrapped at full size.
        {"Start over", one * 0.7f, line * 2.2f, 2, 40, true},
        // One word too wide: it shrinks and stays one line.
        {"Achievements", word * 0.8f, line * 1.1f, 1, 0, true},
        // Nothing fits even at half size: half size, and said so.
        {"Achievements", word * 0.3f, line * 1.1f, 1, 20, false},
        // No box: as asked.
        {"Start over", 0, 0, 1, 40, true},
        // Explicit lines are kept.
        {"a\nb", 200, line * 2.2f, 2, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.boxW));
        TextFitResult r;
        ASSERT_TRUE(FitText(raster, c.text, 40, true, true, c.boxW, c.boxH, r, &error)) << error;
        EXPECT_EQ(static_cast<int>(r.lines.size()), c.lines);
        EXPECT_EQ(r.fits, c.fits);
        if (c.pixelSize) {
            EXPECT_EQ(r.pixelSize, c.pixelSize);
        } else {
            EXPECT_LT(r.pixelSize, 40);
            EXPECT_GE(r.pixelSize, 20);
        }
        if (c.fits && c.boxW > 0) {
            EXPECT_LE(r.blockWidth, c.boxW + 0.5f);
            EXPECT_LE(r.blockHeight, c.boxH + 0.5f);
        }
    }
}

TEST(TextFit, WithoutWrappingALongLineShrinks) {
    TextRaster raster;
    std::string error;
    const int one = raster.Measure("Start over", 40, false, &error);
    const int line = raster.LineHeight(40, false, &error);
    TextFitResult r;
    ASSERT_TRUE(
        FitText(raster, "Start over", 40, false, false, one * 0.7f, line * 3.0f, r, &error));
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.fits);
    EXPECT_LT(r.pixelSize, 40);
}

}  // namespace
}  // namespace glowwood
