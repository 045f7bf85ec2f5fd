/*
 * Turns a scene's "terrain" section, a list of text rows, into game objects.
 * RegisterTerrainSection hands Build to the scene library. Build checks the section, pads the rows
 * to one width and merges solid cells into rectangles; TerrainOutlines traces the same rows into
 * closed loops for the collider, and DrawTerrain gets the rectangles. Collider and drawing are
 * worked out separately, so a change to which characters are solid must be made in both `solid`
 * lambdas and in Build's character check. Rows count down from the top in Build, while outline
 * corners count up from the bottom row.
 */
#include "platform/scene/Terrain.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TerrainArt.h"

namespace glowwood {

namespace {

// The error text in Build spells this limit out as well, so the two change together.
constexpr double kMaxCell = 100;


// Sets one registered field of a component from a JSON value.
void Set(Behaviour& b, const TypeInfo& type, const char* field, const Json& value, ReadContext& ctx,
         const std::string& path) {
    // The check runs only after a successful read, because it looks at the value now stored in the
    // component.
    const FieldInfo* f = type.Field(field);
    if (!f || !f->read(b, value, ctx, path)) return;
    if (f->check)
        if (std::string why = f->check(b); !why.empty()) ctx.Error(path, why);
}

// Attaches a component by its registered name. An unregistered name is reported and gives null, so
// the caller must test the result before setting fields.
Behaviour* Add(GameObject& o, const char* typeName, ReadContext& ctx, const std::string& path) {
    const TypeInfo* t = Registry::Global().Find(typeName);
    if (!t) {
        std::string why = "terrain needs the component ";
        why += typeName;
        ctx.Error(path, why);
        return nullptr;
    }
    return &o.AttachComponent(t->make());
}

// A bad cell, origin, layer or palette is reported and the build goes on with a fallback, so one
// pass can report several problems. Malformed rows end it instead, before any object has been
// created.
void Build(const Json& j, World& world, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Error(path, "expected {\"cell\", \"origin\", \"rows\", ...}");
        return;
    }
    // A new key has to be added to this list as well as read below, or scenes using it report an
    // error.
    for (auto& [k, v] : j.items())
        if (k != "cell" && k != "origin" && k != "palette" && k != "layer" && k != "rows" &&
            k != "tag")
            ctx.Error(path + "/" + k, "unknown terrain key \"" + k + "\"");
    float cell = 1;
    if (j.contains("cell")) {
        // Large enough for any level, small enough that no block's size
        // overflows.
        if (!j["cell"].is_number() || !(j["cell"].get<double>() > 0) ||
            j["cell"].get<double>() > kMaxCell)
            ctx.Error(path + "/cell",
                      "expected a cell size above 0 and at most 100, found " + JsonKind(j["cell"]));
        else
            cell = j["cell"].get<float>();
    }
    glm::vec2 origin(0);
    if (j.contains("origin") && !FieldCodec<glm::vec2>::Read(j["origin"], origin, ctx, path))
        ctx.Error(path + "/origin", "expected [x, y]");
    int layer = 0;
    if (j.contains("layer")) {
        // A number such as 40 has already been read into `layer` when the range test refuses it,
        // hence the reset to 0.
        if (!JsonInt(j["layer"], layer) || layer < 0 || layer > 31) {
            ctx.Error(path + "/layer", "expected a layer number 0 to 31");
            layer = 0;
        }
    }
    std::string tag =
        j.contains("tag") && j["tag"].is_string() ? j["tag"].get<std::string>() : "Ground";
    std::string paletteName = j.contains("palette") && j["palette"].is_string()
                                  ? j["palette"].get<std::string>()
                                  : "plain";
    const std::vector<std::string>& palettes = TerrainPalettes();
    if (std::find(palettes.begin(), palettes.end(), paletteName) == palettes.end()) {
        std::string names;
        for (const std::string& p : palettes) names += (names.empty() ? "" : ", ") + p;
        ctx.Error(path + "/palette", "no palette \"" + paletteName + "\" (" + names + ")");
        paletteName = "plain";
    }
    if (!j.contains("rows") || !j["rows"].is_array()) {
        ctx.Error(path + "/rows", "expected a list of text rows");
        return;
    }
    std::vector<std::string> rows;
    size_t width = 0;
    for (size_t r = 0; r < j["rows"].size(); ++r) {
        const Json& row = j["rows"][r];
        if (!row.is_string()) {
            ctx.Error(path + "/rows/" + std::to_string(r), "expected a text row");
            return;
        }
        std::string s = row.get<std::string>();
        for (size_t c = 0; c < s.size(); ++c)
            if (s[c] != '#' && s[c] != '=' && s[c] != '.' && s[c] != ' ') {
                ctx.Error(path + "/rows/" + std::to_string(r),
                          "column " + std::to_string(c) + ": '" + s[c] +
                              "' is not ground '#', ledge '=' or air '.'");
                return;
            }
        width = std::max(width, s.size());
        rows.push_back(std::move(s));
    }
    // Short rows are filled with air on the right, so "##" over "#" becomes "##" over "#.". The
    // merge below indexes every row up to `width` and relies on this.
    for (auto& r : rows) r.resize(width, '.');
    const int nRows = static_cast<int>(rows.size());
    // The bounds are tested before the cell is read, which lets the merge probe one cell past
    // either end of a run.
    auto solid = [&](int r, int c) {
        return r >= 0 && r < nRows && c >= 0 && c < static_cast<int>(width) &&
               (rows[r][c] == '#' || rows[r][c] == '=');
    };

    // Merge: whole runs of a row, stacked downwards while the run repeats.
    std::vector<std::vector<bool>> used(nRows, std::vector<bool>(width, false));
    // Rows "##", "##", "###" give two blocks: columns 0 to 1 over the first two rows, then the
    // whole third row, whose run is longer and so is not cut.
    std::vector<TerrainBlock> rects;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < static_cast<int>(width);) {
            if (!solid(r, c) || used[r][c]) {
                ++c;
                continue;
            }
            // A block holds one kind only: ground '#' next to ledge '=' starts a new block.
            char kind = rows[r][c];
            int end = c;
            while (end + 1 < static_cast<int>(width) && solid(r, end + 1) && !used[r][end + 1] &&
                   rows[r][end + 1] == kind)
                ++end;
            auto sameRun = [&](int rr) {
                for (int k = c; k <= end; ++k)
                    if (!solid(rr, k) || used[rr][k] || rows[rr][k] != kind) return false;
                // The run must end where it ends above, or the merged box would
                // cut a longer run below in two.
                if (solid(rr, c - 1) && rows[rr][c - 1] == kind && !used[rr][c - 1]) return false;
                if (solid(rr, end + 1) && rows[rr][end + 1] == kind && !used[rr][end + 1])
                    return false;
                return true;
            };
            int bottom = r;
            while (bottom + 1 < nRows && sameRun(bottom + 1)) ++bottom;
            // Marks the block's cells so that the scan of the lower rows passes over them.
            for (int rr = r; rr <= bottom; ++rr)
                for (int k = c; k <= end; ++k) used[rr][k] = true;
            // Left column, top row, width and height in cells, then the kind.
            rects.push_back({c, r, end - c + 1, bottom - r + 1, kind});
            c = end + 1;
        }
    }

    GameObject& root = world.CreateObject("Terrain");
    root.id = "terrain";
    // The ground itself: the outlines of the solid cells, as one collider.
    std::vector<std::vector<glm::vec2>> outlines = TerrainOutlines(rows, cell);
    // With no solid cell there is no Ground object; the root and the art object are still made.
    if (!outlines.empty()) {
        GameObject& ground = world.CreateObject("Ground", &root);
        ground.tag = tag;
        ground.layer = layer;
        // Outline points are measured from the grid's bottom left corner, so this puts that corner
        // at `origin`. The art receives the origin through its cells instead.
        ground.transform().SetLocalPosition({origin.x, origin.y, 0});
        // The loops are packed as JSON because Set goes through the field's registered reader and
        // check.
        Json loops = Json::array();
        for (const auto& outline : outlines) {
            Json points = Json::array();
            for (glm::vec2 p : outline) points.push_back({p.x, p.y});
            loops.push_back(std::move(points));
        }
        // A non-null result also proves the type is registered, so the second lookup can be
        // dereferenced.
        if (Behaviour* chain = Add(ground, "ChainCollider", ctx, path))
            Set(*chain, *Registry::Global().Find("ChainCollider"), "loops", loops, ctx, path);
    }
    // The drawing: sprites only, apart from the collider.
    GameObject& art = world.CreateObject("Ground Art", &root);
    TerrainCells cells{rows, origin, cell};
    DrawTerrain(world, art, cells, rects, paletteName, ctx, path);
}

}  // namespace

// Has to run before a scene with a "terrain" section is built, or Build is not reached.
void RegisterTerrainSection(SceneLibrary& library) {
    library.SetSectionBuilder("terrain", Build);
}

// Collects the open sides of solid cells as directed edges, joins them into loops and keeps only
// the turning corners, scaled by `cell`. Solid ground lies left of each edge, so outer outlines
// run counterclockwise and holes clockwise. One lone cell of size 1 gives (0,0), (1,0), (1,1),
// (0,1). Rows may differ in length; no rows give no loops.
std::vector<std::vector<glm::vec2>> TerrainOutlines(const std::vector<std::string>& rows,
                                                    float cell) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const std::string& r : rows) w = std::max(w, static_cast<int>(r.size()));
    // Cell (x, y), y counted from the bottom row up.
    auto solid = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        // With three rows, y = 0 reads rows[2], the bottom one.
        const std::string& r = rows[static_cast<size_t>(h - 1 - y)];
        return x < static_cast<int>(r.size()) && (r[x] == '#' || r[x] == '=');
    };
    // Every side of a solid cell open to air, as an edge between grid
    // corners with the cell on its left.
    struct Edge {
        glm::ivec2 from, to;
        bool used;
    };
    std::vector<Edge> edges;
    // A grid w cells wide has w + 1 corners per line: for w = 2, corner (1,1) has index 4.
    const int stride = w + 1;
    auto corner = [stride](glm::ivec2 p) { return static_cast<size_t>(p.y * stride + p.x); };
    // The edges leaving each corner: two where two cells meet at a corner only.
    std::vector<std::array<int, 2>> leaving(static_cast<size_t>(stride * (h + 1)), {-1, -1});
    auto add = [&](glm::ivec2 from, glm::ivec2 to) {
        auto& out = leaving[corner(from)];
        // The slots hold indices into `edges`, with -1 for free, so the index is taken before the
        // push.
        out[out[0] < 0 ? 0 : 1] = static_cast<int>(edges.size());
        edges.push_back({from, to, false});
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A side shared by two solid cells adds no edge, which is what joins neighbours into
            // one outline.
            if (!solid(x, y)) continue;
            if (!solid(x, y - 1)) add({x, y}, {x + 1, y});
            if (!solid(x + 1, y)) add({x + 1, y}, {x + 1, y + 1});
            if (!solid(x, y + 1)) add({x + 1, y + 1}, {x, y + 1});
            if (!solid(x - 1, y)) add({x, y + 1}, {x, y});
        }

    std::vector<std::vector<glm::ivec2>> loops;
    // Each edge not yet walked starts another loop, so separate islands and holes each get their
    // own.
    for (size_t first = 0; first < edges.size(); ++first) {
        if (edges[first].used) continue;
        std::vector<glm::ivec2> loop;
        size_t e = first;
        // Every corner has as many edges arriving as leaving, so the walk
        // comes back to its first edge; the bound only guards against a fault.
        for (size_t guard = 0; guard <= edges.size(); ++guard) {
            edges[e].used = true;
            loop.push_back(edges[e].from);
            glm::ivec2 dir = edges[e].to - edges[e].from;
            const auto& out = leaving[corner(edges[e].to)];
            // Where two cells meet at a corner only, turn left: each keeps
            // its own outline.
            size_t next = static_cast<size_t>(out[0]);
            // Heading right, (1,0), the left turn is (0,1). If the first edge is not that turn,
            // the second one is.
            if (out[1] >= 0 && edges[next].to - edges[next].from != glm::ivec2(-dir.y, dir.x))
                next = static_cast<size_t>(out[1]);
            if (next == first) break;
            e = next;
        }
        // Only the corners where the outline turns.
        std::vector<glm::ivec2> turns;
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            // At a corner on a straight side both steps are equal and it is dropped: two cells
            // side by side go from six corners to four.
            glm::ivec2 in = loop[i] - loop[(i + n - 1) % n];
            glm::ivec2 out = loop[(i + 1) % n] - loop[i];
            if (in != out) turns.push_back(loop[i]);
        }
        // Start at the lowest corner, the leftmost of those.
        auto lowest = std::min_element(turns.begin(), turns.end(), [](glm::ivec2 a, glm::ivec2 b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        // Rotating changes the starting corner but keeps the direction around the loop.
        std::rotate(turns.begin(), lowest, turns.end());
        loops.push_back(std::move(turns));
    }
    // Compares first corners, so it depends on each loop already starting at its lowest one.
    std::stable_sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
        return a[0].y != b[0].y ? a[0].y < b[0].y : a[0].x < b[0].x;
    });
    std::vector<std::vector<glm::vec2>> out;
    for (const auto& loop : loops) {
        std::vector<glm::vec2> points;
        // Corners stay whole numbers until here, which keeps the comparisons above exact.
        for (glm::ivec2 p : loop) points.push_back(glm::vec2(p) * cell);
        out.push_back(std::move(points));
    }
    return out;
}

}  // namespace glowwood
