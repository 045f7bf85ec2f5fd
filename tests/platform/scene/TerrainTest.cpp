/*
 * Checks how terrain written as rows of characters becomes collision loops and sprites. The scene
 * tests write a small JSON scene into a scratch asset folder, load or check it through a
 * TestWorld, and then look at the colliders, the sprites or the reported errors. The outline tests
 * need no files and hand rows straight to TerrainOutlines. Rows are listed from the top while y
 * grows upward, so the last row lies at y 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ChainCollider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/Terrain.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;
using Loops = std::vector<std::vector<glm::vec2>>;

// The random number in the folder's name keeps test processes that run side by side out of each
// other's scenes, which TearDown deletes.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("glowwood-terrain-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "scenes");
        w.UseAssets(root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    // `terrain` is pasted in as raw JSON, so it must be a whole object. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before a load reads it.
    void Scene(const std::string& terrain, const std::string& name = "T") {
        std::ofstream(root / "scenes" / (name + ".json"))
            << R"({"format": 1, "terrain": )" << terrain << "}";
    }
    fs::path root;
    TestWorld w;
};

TEST_F(TerrainTest, TheGroundIsOneChainAtTheOriginAndTheBlocksAreDrawn) {
    Scene(R"({"cell": 1, "origin": [-3, -2], "layer": 8, "palette": "forest",
              "rows": ["....##", "######", "######", "==...."]})");
    ASSERT_TRUE(w.world().LoadSceneNow("T"));
    EXPECT_TRUE(w.world().FindAll<BoxCollider>().empty());
    std::vector<ChainCollider*> chains = w.world().FindAll<ChainCollider>();
    ASSERT_EQ(chains.size(), 1u);
    GameObject& ground = chains[0]->gameObject();
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(ground.tag, "Ground");
    EXPECT_EQ(ground.layer, 8);
    EXPECT_EQ(ground.transform().position(), glm::vec3(-3, -2, 0));
    using P = glm::vec2;
    // Corners are relative to the object, which carries the origin: P{0, 0} lies at (-3, -2) in
    // the world. The ledge in the last row ends at x 2, the full rows above it at x 6, and the
    // pillar stands on x 4 to 6 up to y 4.
    EXPECT_EQ(chains[0]->loops(),
              (Loops{{P{0, 0}, P{2, 0}, P{2, 1}, P{6, 1}, P{6, 4}, P{4, 4}, P{4, 3}, P{0, 3}}}));
    // Drawn as blocks: the pillar top, the two full rows as one, the ledge. Blocks
    // at the grid's sides go on 12 cells past them.
    std::vector<glm::vec2> blocks;
    // Sizes are compared in the order found. The pillar top touches the right side, 2 + 12 = 14,
    // and the full rows touch both, 12 + 6 + 12 = 30. The ledge keeps its width of 2 although it
    // touches the left side.
    for (Sprite* s : w.world().FindAll<Sprite>())
        if (s->gameObject().name == "Ground" || s->gameObject().name == "Ledge")
            blocks.push_back(s->size);
    EXPECT_EQ(blocks, (std::vector<glm::vec2>{{14, 1}, {30, 2}, {2, 1}}));
}

// What the drawing puts on the ground, by name: counted for a small grid.
std::map<std::string, int> Pieces(World& world) {
    std::map<std::string, int> n;
    for (Sprite* s : world.FindAll<Sprite>()) ++n[s->gameObject().name];
    return n;
}

// Each unbroken run at one height is cut by itself, rounding up: the ten cells of "lake" make 4 +
// 4 + 2, three pieces. In "forest" the pillar's two cells and the four beside it make one piece
// each, and the ledge, being covered, makes none.
TEST_F(TerrainTest, EveryTopOpenToTheSkyGetsSoilAndALipInPiecesAndThePlainPaletteNoGrowth) {
    // `tops`: pieces of soil and lip, one for every four cells of a top.
    struct Case {
        const char* palette;
        std::vector<std::string> rows;
        int tops;
        bool growth;
    };
    const Case cases[] = {
        {"forest", {"....##", "######", "######", "==...."}, 2, true},
        {"cave", {"#........#", "##..##..##", "##########"}, 7, true},
        {"plain", {"....##", "######"}, 2, false},
        {"lake", {"..........", "##########"}, 3, true},
    };
    for (const Case& c : cases) {
        std::string rows;
        for (const std::string& r : c.rows) rows += (rows.empty() ? "\"" : ", \"") + r + "\"";
        Scene(std::string(R"({"palette": ")") + c.palette + R"(", "rows": [)" + rows + "]}",
              c.palette);
        ASSERT_TRUE(w.world().LoadSceneNow(c.palette)) << c.palette;
        std::map<std::string, int> n = Pieces(w.world());
        EXPECT_EQ(n["Lip"], c.tops) << c.palette;
        EXPECT_EQ(n["Soil"], c.tops) << c.palette;
        // Looking up a name that is not in the map yields 0, so kinds that were not drawn add
        // nothing.
        const int growths = n["Tuft"] + n["Moss"] + n["Pebble"] + n["Crystal"] + n["Glowing Cap"];
        EXPECT_EQ(growths > 0, c.growth) << c.palette;
    }
}

TEST_F(TerrainTest, TheSameCellsAreDrawnTheSameEveryTime) {
    Scene(R"({"palette": "forest", "rows": ["#..........#", "#...####...#", "############"]})");
    auto drawing = [&] {
        // ASSERT_TRUE would not compile here, because it returns without a value from a lambda
        // that has to return one.
        EXPECT_TRUE(w.world().LoadSceneNow("T"));
        std::vector<std::pair<std::string, glm::vec3>> out;
        for (Sprite* s : w.world().FindAll<Sprite>())
            out.push_back({s->gameObject().name, s->transform().position()});
        return out;
    };
    const auto first = drawing();
    // Without this, two empty drawings would pass as the same.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(drawing(), first);
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct OutlineCase {
    const char* name;
    std::vector<std::string> rows;
    float cell;
    Loops loops;
};

class Outlines : public ::testing::TestWithParam<OutlineCase> {};

// The comparison is exact, down to the order of the loops and the corner each starts from: the
// lowest, and the leftmost of those. Corners stand only where the outline turns, so the three
// cells of "#==" give four.
TEST_P(Outlines, RunRoundTheSolidCellsWithTheGroundOnTheLeft) {
    EXPECT_EQ(TerrainOutlines(GetParam().rows, GetParam().cell), GetParam().loops);
}

using P = glm::vec2;

// Cells missing from a short row count as air, and an empty row still takes up its height: in
// "apart_and_short_rows" the top cell lies at y 2 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Outlines,
    ::testing::Values(
        OutlineCase{"one_cell", {"#"}, 1, {{P{0, 0}, P{1, 0}, P{1, 1}, P{0, 1}}}},
        OutlineCase{"ledge_joins_ground", {"#=="}, 1, {{P{0, 0}, P{3, 0}, P{3, 1}, P{0, 1}}}},
        OutlineCase{
            "step", {"#.", "##"}, 1, {{P{0, 0}, P{2, 0}, P{2, 1}, P{1, 1}, P{1, 2}, P{0, 2}}}},
        OutlineCase{"cell_size",
                    {"#.", "##"},
                    0.5f,
                    {{P{0, 0}, P{1, 0}, P{1, 0.5f}, P{0.5f, 0.5f}, P{0.5f, 1}, P{0, 1}}}},
        // The hole runs clockwise: the ground round it is on its left.
        OutlineCase{"hole",
                    {"###", "#.#", "###"},
                    1,
                    {{P{0, 0}, P{3, 0}, P{3, 3}, P{0, 3}}, {P{1, 1}, P{1, 2}, P{2, 2}, P{2, 1}}}},
        OutlineCase{"corners_only_touch",
                    {".#", "#."},
                    1,
                    {{P{0, 0}, P{1, 0}, P{1, 1}, P{0, 1}}, {P{1, 1}, P{2, 1}, P{2, 2}, P{1, 2}}}},
        // Two pieces meeting at two corners round a cell of air: each keeps
        // its own outline, and together they close the air in.
        OutlineCase{"pieces_meeting_at_two_corners",
                    {"##.", "#.#", ".##"},
                    1,
                    {{P{1, 0}, P{3, 0}, P{3, 2}, P{2, 2}, P{2, 1}, P{1, 1}},
                     {P{0, 1}, P{1, 1}, P{1, 2}, P{2, 2}, P{2, 3}, P{0, 3}}}},
        OutlineCase{"apart_and_short_rows",
                    {"#", "", "#.#"},
                    1,
                    {{P{0, 0}, P{1, 0}, P{1, 1}, P{0, 1}},
                     {P{2, 0}, P{3, 0}, P{3, 1}, P{2, 1}},
                     {P{0, 2}, P{1, 2}, P{1, 3}, P{0, 3}}}},
        OutlineCase{"air", {"...", ""}, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both mistakes must come out of a single check. Rows and columns count from 0, so the 'x' in
// ".x#" is at row 1, column 1.
TEST_F(TerrainTest, BadRowsNameTheirPlace) {
    Scene(R"({"rows": ["..#", ".x#"], "palette": "moon"})");
    std::vector<std::string> errors = w.library()->CheckAll();
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("T.json: /terrain/rows/1: column 1: 'x'"), std::string::npos) << all;
    EXPECT_NE(all.find("/terrain/palette: no palette \"moon\""), std::string::npos) << all;
}

}  // namespace
}  // namespace glowwood
