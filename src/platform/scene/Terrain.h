#pragma once

namespace glowwood {

class SceneLibrary;

// Lets scenes draw their ground as rows of characters:
//
//   "terrain": { "cell": 1, "origin": [-20, -6], "palette": "forest", "layer": 8,
//                "rows": ["........####", "############"] }
//
// `#` is solid ground, `=` a wooden ledge, `.` or a space is air; the first row
// is the top one and `origin` is the bottom-left corner of the last row. Solid
// cells are merged into a few rectangles (whole runs of a row, stacked while
// the rows below repeat the run), each one box collider, with
// the ground drawn apart from them (TerrainArt.h): soil, a lip of grass (moss,
// frost, flagstones) along every top open to the sky, tufts, stones and rims.
// A character made of boxes does not snag on merged ground.
void RegisterTerrainSection(SceneLibrary& library);

}  // namespace glowwood
