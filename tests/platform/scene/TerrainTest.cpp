#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLibrary.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("glowwood-terrain-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "scenes");
        w.UseAssets(root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    void Scene(const std::string& terrain) {
        std::ofstream(root / "scenes/T.json") << R"({"format": 1, "terrain": )" << terrain << "}";
    }
    std::vector<BoxCollider*> Boxes() { return w.world().FindAll<BoxCollider>(); }
    fs::path root;
    TestWorld w;
};

TEST_F(TerrainTest, SolidCellsMergeIntoFewBoxesAtTheirPlace) {
    Scene(R"({"cell": 1, "origin": [-3, -2], "layer": 8, "palette": "forest",
              "rows": ["....##", "######", "######", "==...."]})");
    ASSERT_TRUE(w.world().LoadSceneNow("T"));
    std::vector<BoxCollider*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);  // the pillar top, the two full rows as one, the ledge
    EXPECT_EQ(boxes[1]->size, glm::vec2(6, 2));
    glm::vec3 p = boxes[1]->gameObject().transform().position();
    EXPECT_FLOAT_EQ(p.x, 0);   // -3 + 6 / 2
    EXPECT_FLOAT_EQ(p.y, 0);   // rows 1 and 2 of 4 above y = -2
    EXPECT_EQ(boxes[1]->gameObject().layer, 8);
    EXPECT_EQ(boxes[1]->gameObject().tag, "Ground");
    EXPECT_EQ(boxes[2]->size, glm::vec2(2, 1));
}

TEST_F(TerrainTest, ABoxThatWouldCutALongerRunBelowStopsAboveIt) {
    Scene(R"({"rows": ["##..", "####"]})");
    ASSERT_TRUE(w.world().LoadSceneNow("T"));
    std::vector<BoxCollider*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->size, glm::vec2(2, 1));
    EXPECT_EQ(boxes[1]->size, glm::vec2(4, 1));
}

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
