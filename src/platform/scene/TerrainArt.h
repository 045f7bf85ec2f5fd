#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Reflection.h"

namespace glowwood {

class GameObject;
class World;

// The ground's cells as a terrain section gives them: rows top first, `#`
// ground, `=` a wooden ledge, anything else air; every row of the same width.
struct TerrainCells {
    std::vector<std::string> rows;
    glm::vec2 origin{0, 0};  // bottom-left corner of the last row
    float cell = 1;

    int Rows() const { return static_cast<int>(rows.size()); }
    int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    char At(int row, int col) const;
    bool Solid(int row, int col) const { return At(row, col) == '#' || At(row, col) == '=' ; }
    bool Ground(int row, int col) const { return At(row, col) == '#'; }
};

// The palettes a terrain may name ("forest", "cave", "lake", "ruins", "night",
// "plain"), in that order.
const std::vector<std::string>& TerrainPalettes();

// Draws the ground of `cells` under `parent`, sprites only (the colliders are
// the terrain's own business): the body of every merged block, a soil band
// and a lip of grass (moss, sand, moss on flagstones, frost) along every top
// open to the sky, tufts, stones, roots or crystals, dark rims on the faces
// and planks for the ledges. `blocks` are the merged blocks (column, row from
// the top, width, height in cells). Everything placed is a pure function of
// the cells, so a page looks the same every time it loads.
struct TerrainBlock {
    int col, row, w, h;
    char kind;
};
void DrawTerrain(World& world, GameObject& parent, const TerrainCells& cells,
                 const std::vector<TerrainBlock>& blocks, const std::string& palette,
                 ReadContext& ctx, const std::string& path);

}  // namespace glowwood
