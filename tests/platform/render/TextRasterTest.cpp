/*
 * Checks how text is drawn into RGBA bitmaps, cached and handed out as textures, for the most part
 * with the real font files. Each fixture test starts with a new TextRaster and is skipped where
 * either font is missing; the error test stands outside the fixture and runs regardless. Pointers
 * and texture ids are compared directly: the same one twice means the stored entry was used again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Fonts.h"
#include "platform/render/TextRaster.h"

namespace glowwood {
namespace {

class TextRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Fonts::Regular()) || !std::filesystem::exists(Fonts::Bold())) {
            GTEST_SKIP() << "DejaVu fonts missing (Debian package fonts-dejavu-core)";
        }
    }
    TextRaster text;
};

// Counts the pixels with some alpha, four bytes to a pixel. A covered pixel whose red is not 255
// is reported as a failure without stopping the count.
int CoveredPixels(const TextBitmap& b) {
    int covered = 0;
    for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
        if (b.rgba[i + 3] > 0) {
            ++covered;
            EXPECT_EQ(b.rgba[i], 255);  // white glyphs: the tint colours them
        }
    }
    return covered;
}

TEST_F(TextRasterTest, RendersALineOfTheFontsHeight) {
    std::string error;
    const int line = text.LineHeight(32, false, &error);
    ASSERT_GT(line, 0) << error;
    EXPECT_GE(line, 32);
    EXPECT_LE(line, 48);

    // This pointer is read again after the bold text is rendered, so adding to the cache must not
    // move or drop an earlier bitmap.
    const TextBitmap* bitmap = text.Render("Glowwood 123", 32, false, &error);
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(bitmap->height, line);
    // Twelve characters at 8 pixels, a quarter of the size, make the lower bound of 96.
    EXPECT_GT(bitmap->width, 6 * 16);
    EXPECT_EQ(bitmap->rgba.size(), static_cast<std::size_t>(bitmap->width * bitmap->height * 4));
    EXPECT_GT(CoveredPixels(*bitmap), bitmap->width * bitmap->height / 10);

    const TextBitmap* bold = text.Render("Glowwood 123", 32, true, &error);
    ASSERT_NE(bold, nullptr) << error;
    EXPECT_GT(CoveredPixels(*bold), CoveredPixels(*bitmap));

    const TextBitmap* twoLines = text.Render("Play\nAgain", 32, false, &error);
    ASSERT_NE(twoLines, nullptr) << error;
    EXPECT_GE(twoLines->height, 2 * line - 4);

    // Empty text is no error: it has no width but keeps the height of a line.
    const TextBitmap* empty = text.Render("", 20, false, &error);
    ASSERT_NE(empty, nullptr) << error;
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(empty->height, text.LineHeight(20, false, &error));
}

TEST_F(TextRasterTest, CachesByTextSizeAndWeight) {
    std::string error;
    const TextBitmap* a = text.Render("Score", 24, false, &error);
    EXPECT_EQ(text.Render("Score", 24, false, &error), a);
    EXPECT_NE(text.Render("Score", 24, true, &error), a);
    EXPECT_NE(text.Render("Score", 25, false, &error), a);
    EXPECT_NE(text.Render("Score!", 24, false, &error), a);
    // Repeating the first request added nothing; the four entries differ in weight, size or text.
    EXPECT_EQ(text.CachedCount(), 4);
}

TEST_F(TextRasterTest, TexturesAreUploadedOnceAndReleasedWhenTextGoesUnused) {
    DrawList list;
    std::string error;
    const TextureId label = text.Texture(list, "Pause", 30, true, &error);
    ASSERT_NE(label, 0u) << error;
    const TextureId counter = text.Texture(list, "12", 30, false, &error);
    // The counter is not asked for again, so its idle frames pass kKeepFrames, while the label is
    // asked for before each EndFrame and stays.
    for (int frame = 0; frame < TextRaster::kKeepFrames + 5; ++frame) {
        EXPECT_EQ(text.Texture(list, "Pause", 30, true, &error), label);  // drawn every frame
        text.EndFrame(list);
    }
    EXPECT_NE(list.FindTexture(label), nullptr);
    EXPECT_EQ(list.FindTexture(counter), nullptr);
    EXPECT_EQ(text.CachedCount(), 1);
    EXPECT_EQ(list.TextureCount(), 1);
    EXPECT_EQ(text.Texture(list, "", 30, false, &error), 0u);

    text.Clear(&list);
    EXPECT_EQ(list.TextureCount(), 0);
}

TEST(TextRasterErrorsTest, MissingFontAndBadSizesGiveOneClearLine) {
    TextRaster text("/nonexistent/fonts/Nope.ttf", "/nonexistent/fonts/NopeBold.ttf");
    std::string error;
    EXPECT_EQ(text.Render("Hi", 20, false, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/fonts/Nope.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A height has no null to return, so failure is 0, and the bold weight names its own file.
    EXPECT_EQ(text.LineHeight(20, true, &error), 0);
    EXPECT_NE(error.find("NopeBold.ttf"), std::string::npos) << error;

    TextRaster fine;
    EXPECT_EQ(fine.Render("Hi", 0, false, &error), nullptr);
    EXPECT_NE(error.find("size 0"), std::string::npos) << error;
    EXPECT_EQ(fine.Render("Hi", TextRaster::kMaxSize + 1, false, &error), nullptr);
}

}  // namespace
}  // namespace glowwood
