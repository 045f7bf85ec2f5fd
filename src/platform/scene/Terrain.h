#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace glowwood {

class SceneLibrary;

// Lets scenes draw their ground as rows of characters:
//
//   "terrain": { "cell": 1, "origin": [-20, -6], "palette": "forest", "layer": 8,
//                "rows": ["........####", "############"] }
//
// `#` is solid ground, `=` a wooden ledge, `.` or a space is air; the first row
// is the top one and `origin` is the bottom-left corner of the last row.
// The ground is one ChainCollider on an object "Ground" at `origin`: the
// outline of every connected run of solid cells is one loop (TerrainOutlines),
// so boxes slide over it without catching on the joints between cells. It is
// drawn apart from the collider (TerrainArt.h) as a few blocks (whole runs of a
// row, stacked while the rows below repeat the run) with a soil band and a lip
// of grass (moss, frost, flagstones) along every top open to the sky, tufts,
// stones and rims.
void RegisterTerrainSection(SceneLibrary& library);

// The outlines of the solid cells ('#' and '=') of `rows` (the first row the
// top one, rows padded with air to the longest): one closed loop round every
// run of solid cells joined by their sides, and one round every hole of air
// in it, with the solid side on the left (counter-clockwise round ground,
// clockwise round a hole). Cells that touch only at a corner are not joined there.
// Points are in units of `cell` from the bottom-left corner of the last row,
// only at the corners where an outline turns. Each loop starts at its lowest
// point (the leftmost of them), and the loops are in that order.
std::vector<std::vector<glm::vec2>> TerrainOutlines(const std::vector<std::string>& rows,
                                                    float cell);

}  // namespace glowwood
