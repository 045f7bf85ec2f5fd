/*
 * Checks how the game's data folder is chosen: Candidates lists folders from a binary's path
 * alone, and Find lets an asked folder win over the GLOWWOOD_ASSETS variable, which in turn wins
 * over the build tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/DataDir.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, CandidatesAreBesideTheBinaryThenTheInstalledFolder) {
    struct Case {
        const char* exe;
        std::vector<fs::path> want;
    };
    // An empty path gives no candidates at all, not folders relative to the working directory.
    for (const Case& c :
         {Case{"/usr/bin/glowwood", {"/usr/bin/data", "/usr/data", "/usr/share/glowwood"}},
          Case{"/home/a/gw/build/dev/tests/test_app",
               {"/home/a/gw/build/dev/tests/data", "/home/a/gw/build/dev/data",
                "/home/a/gw/build/dev/share/glowwood"}},
          Case{"/opt/gw/bin/glowwood",
               {"/opt/gw/bin/data", "/opt/gw/data", "/opt/gw/share/glowwood"}},
          Case{"", {}}}) {
        EXPECT_EQ(DataDir::Candidates(c.exe), c.want) << c.exe;
    }
}

TEST(DataDir, AnAskedFolderWinsAndTheBuildTreeIsFoundBesideTheTests) {
    EXPECT_EQ(DataDir::Find("/some/where", nullptr), fs::path("/some/where"));
    // This test binary lives in build/<preset>/tests; the build's data/ is one up.
    const fs::path found = DataDir::Find("", nullptr);
    // The first parent_path drops the binary's name and the second drops tests.
    EXPECT_EQ(found, DataDir::Executable().parent_path().parent_path() / "data");
    EXPECT_TRUE(fs::is_directory(found / "scenes"));
    EXPECT_EQ(DataDir::Default(), found);

    // The variable belongs to the whole process, so it is set only after the build tree checks and
    // unset at the end; left behind, it would steer later Find calls.
    ASSERT_EQ(setenv("GLOWWOOD_ASSETS", "/from/the/environment", 1), 0);
    EXPECT_EQ(DataDir::Find("", nullptr), fs::path("/from/the/environment"));
    EXPECT_EQ(DataDir::Find("/asked", nullptr), fs::path("/asked"));
    unsetenv("GLOWWOOD_ASSETS");
}

}  // namespace
}  // namespace glowwood
