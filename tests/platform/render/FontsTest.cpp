/*
 * Checks where the regular and bold font paths come from: a file in the folder given to SetFolder
 * wins, and a face lacking there falls back to what Match finds. The folder setting outlasts a
 * single test, so the fixture resets it before deleting its temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/render/Fonts.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("glowwood-fonts-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        Fonts::SetFolder({});
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(FontsTest, TheDataFoldersOwnFontsComeFirstThenFontconfig) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no fontconfig; its fonts are packaged";
#endif
    const std::string system = Fonts::Match("DejaVu Sans", false);
    if (system.empty())
        GTEST_SKIP() << "fontconfig knows no font (Debian package fonts-dejavu-core)";
    EXPECT_EQ(fs::path(system).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fs::path(Fonts::Match("DejaVu Sans", true)).filename(), "DejaVuSans-Bold.ttf");

    // Only the regular face shipped: the bold one still comes from the system.
    std::ofstream(dir / Fonts::kRegularFile) << "font";
    Fonts::SetFolder(dir);
    // The file holds only the text "font", so the path is chosen without the contents being a
    // usable font.
    EXPECT_EQ(Fonts::Regular(), (dir / Fonts::kRegularFile).string());
    EXPECT_EQ(Fonts::Bold(), Fonts::Match("DejaVu Sans", true));
    // A folder that does not exist is no error.
    Fonts::SetFolder(dir / "missing");
    EXPECT_EQ(Fonts::Regular(), system);
}

}  // namespace
}  // namespace glowwood
