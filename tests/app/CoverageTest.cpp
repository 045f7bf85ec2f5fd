// What `glowwood verify --coverage` finds unused, on a small asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Coverage.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own under the temp directory, its name ending in a random number
// so that two runs at once do not share files. SetUp fills it, a test may add to it with Write,
// and TearDown deletes it.
class CoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("glowwood-coverage-" + std::to_string(std::random_device{}()));
        for (const char* d : {"scenes", "templates", "animations", "sounds"})
            fs::create_directories(root / d);
        // One clip name per line. The first test counts lamp as heard and leaves portal unheard,
        // so only portal is a clip gap.
        Write("sounds/clips.txt", "lamp\nportal\n");
        // A portal's interaction on a button, a lamp whose animation plays its sound, a
        // template holding a hint.
        Write("scenes/Page.json", R"({"format": 1, "objects": [
            {"id": "portal", "components": [{"type": "Portal"}]},
            {"id": "use", "components": [{"type": "UIButton", "onClick": [
                {"target": "@portal", "component": "Portal", "op": "InteractionPressDown"}]}]},
            {"id": "lamp", "components": [{"type": "Animator", "controller": "Blink"},
                                          {"type": "PlayingSfxInAnimation"}]},
            {"id": "hint", "template": "Hint"}]})");
        Write("templates/Hint.json",
              R"({"format": 1, "object": {"id": "root", "components": [{"type": "Clue"}]}})");
        // The only binding of PlaySfxInAnimationIndex0 is this clip's event, not a button. Index1
        // is bound nowhere, which makes the pair show that animation events count as uses.
        Write("animations/Blink.json", R"({"format": 1, "layers": [{"name": "Base",
            "states": [{"name": "On", "clip": "on"}]}], "clips": {"on": {"length": 1,
            "events": [{"time": 0, "op": "PlaySfxInAnimationIndex0"}]}}})");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so it is closed and the text is on disk when the statement
        // ends. It does not create folders: rel must lie in root or in one SetUp made.
        std::ofstream(root / rel) << text;
    }
    bool Has(const std::vector<CoverageGap>& gaps, const std::string& kind,
             const std::string& name) {
        return std::any_of(gaps.begin(), gaps.end(),
                           [&](const CoverageGap& g) { return g.kind == kind && g.name == name; });
    }

    TestWorld w;  // every class registered
    fs::path root;
};

TEST_F(CoverageTest, FindsWhatNoSceneHoldsNothingBindsAndNoRunHeard) {
    RunsSeen seen;
    // What a run reported. The clip menu is not in clips.txt: being heard without being listed
    // must not make it a gap.
    seen.Add(nlohmann::json::parse(R"({"clips": ["lamp", "menu"], "achievements": ["Novice"]})"));
    std::vector<CoverageGap> gaps = FindCoverageGaps(root, seen);
    struct Case {
        const char* kind;
        const char* name;
        bool gap;
    };
    // Clue is held only by the Hint template, so it passes only if templates are searched too.
    // Sprite is in none of the files here and still must not be reported, while Spider, just as
    // absent, must be.
    for (Case c :
         {Case{"behaviour", "Portal", false}, Case{"behaviour", "Clue", false},
          Case{"behaviour", "PlayingSfxInAnimation", false}, Case{"behaviour", "Spider", true},
          Case{"behaviour", "GameClear", true}, Case{"op", "Portal.InteractionPressDown", false},
          Case{"op", "PlayingSfxInAnimation.PlaySfxInAnimationIndex0", false},
          Case{"op", "PlayingSfxInAnimation.PlaySfxInAnimationIndex1", true},
          Case{"op", "Skip.UnabledCanvas", true}, Case{"clip", "lamp", false},
          Case{"clip", "portal", true}, Case{"clip", "menu", false},
          Case{"achievement", "Novice", false}, Case{"achievement", "Expert", true},
          Case{"behaviour", "UIButton", false}, Case{"behaviour", "Sprite", false}}) {
        EXPECT_EQ(Has(gaps, c.kind, c.name), c.gap) << c.kind << " " << c.name;
    }
}

TEST_F(CoverageTest, TheAllowListNeedsAKindANameAndAReason) {
    Write("coverage-allowed.txt",
          "# comment line\n"
          "\n"
          "behaviour Spider   # the test's spider\n"
          "op Skip.UnabledCanvas\n"
          "thing Portal  # no such kind\n"
          "clip portal extra  # two names\n");
    std::vector<std::string> problems;
    std::vector<AllowedGap> allowed = ReadAllowedGaps(root / "coverage-allowed.txt", problems);
    // An ASSERT, because the lines below index allowed[0], which an empty list does not have.
    ASSERT_EQ(allowed.size(), 1u);
    EXPECT_EQ(allowed[0].kind, "behaviour");
    EXPECT_EQ(allowed[0].name, "Spider");
    EXPECT_EQ(allowed[0].reason, "the test's spider");
    // Comment and blank lines count: the entry stands third in the file, after one of each.
    EXPECT_EQ(allowed[0].line, 3);
    const std::string file = (root / "coverage-allowed.txt").string();
    // The whole list is compared, so the problems must come in file order, each starting with the
    // path as it was passed in.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            file + ":4: op Skip.UnabledCanvas has no reason (\"# why\")",
                            file + ":5: \"thing\" is not behaviour, op, clip or achievement",
                            file + ":6: expected \"clip NAME  # why\""}));
}

}  // namespace
}  // namespace glowwood
