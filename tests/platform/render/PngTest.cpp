/*
 * Writes small images with WritePng and reads them back through libpng's own reader, so the result
 * is judged by the library and not by project code. PngTest gives a test an empty directory and
 * deletes it afterwards, which lets the tests check the files left behind as well as the pixels.
 * They also check that a link lying beside the picture is left alone, and that a failed write
 * names its path and keeps the older file.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/Png.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("glowwood_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name in the path keeps the tests of this fixture apart. Clearing first
        // removes what an interrupted run may have left there.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Reads a PNG back with libpng itself, as RGBA8.
    static bool Read(const fs::path& path, std::vector<std::uint8_t>& rgba, int& w, int& h) {
        png_image image{};
        // libpng refuses the structure without its version. The format is set between the two read
        // calls because it decides both the conversion to RGBA and the value of PNG_IMAGE_SIZE.
        // The row stride of 0 below means tightly packed rows.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        w = static_cast<int>(image.width);
        h = static_cast<int>(image.height);
        return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    }

    fs::path dir_;
};

TEST_F(PngTest, WrittenImageReadsBackPixelForPixel) {
    const int w = 5, h = 3;
    std::vector<std::uint8_t> rgba(w * h * 4);
    // 37 is odd, so the 60 bytes wrap at 256 without repeating: 11, 48, and at i = 7 the value 270
    // becomes 14. A swapped channel or row therefore shows up.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const fs::path path = dir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), rgba, w, h, &error)) << error;

    std::vector<std::uint8_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(Read(path, back, bw, bh));
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
    EXPECT_EQ(back, rgba);
    // The image must be the only entry in the directory: no temporary file stays behind.
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), path);
}

// A link planted where the picture's temporary file used to be written is not
// followed: what it points to stays as it was.
TEST_F(PngTest, APlantedLinkIsNotFollowed) {
    const fs::path victim = dir_ / "victim.txt", path = dir_ / "shot.png";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // WritePng runs.
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, path.string() + ".tmp");
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), rgba, 4, 4, &error)) << error;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // The link itself must survive too, and a readable picture must still appear beside it.
    EXPECT_TRUE(fs::is_symlink(path.string() + ".tmp"));
    std::vector<std::uint8_t> back;
    int w = 0, h = 0;
    EXPECT_TRUE(Read(path, back, w, h));
}

TEST_F(PngTest, FailuresNameTheFileAndKeepAnOlderImage) {
    const fs::path path = dir_ / "keep.png";
    {
        // The enclosing block closes this stream before WritePng is called.
        std::ofstream old(path, std::ios::binary);
        old << "older screenshot";
    }
    // A 4x4 picture of 4 bytes a pixel takes 64 bytes and 10 are given, hence the number looked
    // for in the message. A width of 0 must be refused as well.
    const std::vector<std::uint8_t> tooSmall(10);
    std::string error;
    EXPECT_FALSE(WritePng(path.string(), tooSmall, 4, 4, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("needs 64"), std::string::npos) << error;
    EXPECT_FALSE(WritePng(path.string(), tooSmall, 0, 4, &error));

    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older screenshot");

    const fs::path missing = dir_ / "no" / "such" / "dir" / "x.png";
    const std::vector<std::uint8_t> pixel(4, 255);
    EXPECT_FALSE(WritePng(missing.string(), pixel, 1, 1, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_FALSE(WritePng(missing.string(), pixel, 1, 1, nullptr));  // no error string: no crash
}

}  // namespace
}  // namespace glowwood
