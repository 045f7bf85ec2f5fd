#include "platform/scene/Terrain.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TerrainArt.h"

namespace glowwood {

namespace {

constexpr double kMaxCell = 100;


// Sets one registered field of a component from a JSON value.
void Set(Behaviour& b, const TypeInfo& type, const char* field, const Json& value, ReadContext& ctx,
         const std::string& path) {
    const FieldInfo* f = type.Field(field);
    if (!f || !f->read(b, value, ctx, path)) return;
    if (f->check)
        if (std::string why = f->check(b); !why.empty()) ctx.Error(path, why);
}

Behaviour* Add(GameObject& o, const char* typeName, ReadContext& ctx, const std::string& path) {
    const TypeInfo* t = Registry::Global().Find(typeName);
    if (!t) {
        ctx.Error(path, std::string("terrain needs the component ") + typeName);
        return nullptr;
    }
    return &o.AttachComponent(t->make());
}

void Build(const Json& j, World& world, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Error(path, "expected {\"cell\", \"origin\", \"rows\", ...}");
        return;
    }
    for (auto& [k, v] : j.items())
        if (k != "cell" && k != "origin" && k != "palette" && k != "layer" && k != "rows" && k != "tag")
            ctx.Error(path + "/" + k, "unknown terrain key \"" + k + "\"");
    float cell = 1;
    if (j.contains("cell")) {
        // Large enough for any level, small enough that no block's size
        // overflows.
        if (!j["cell"].is_number() || !(j["cell"].get<double>() > 0) ||
            j["cell"].get<double>() > kMaxCell)
            ctx.Error(path + "/cell", "expected a cell size above 0 and at most 100, found " +
                                          JsonKind(j["cell"]));
        else
            cell = j["cell"].get<float>();
    }
    glm::vec2 origin(0);
    if (j.contains("origin") && !FieldCodec<glm::vec2>::Read(j["origin"], origin, ctx, path))
        ctx.Error(path + "/origin", "expected [x, y]");
    int layer = 0;
    if (j.contains("layer")) {
        if (!JsonInt(j["layer"], layer) || layer < 0 || layer > 31) {
            ctx.Error(path + "/layer", "expected a layer number 0 to 31");
            layer = 0;
        }
    }
    std::string tag = j.contains("tag") && j["tag"].is_string() ? j["tag"].get<std::string>() : "Ground";
    std::string paletteName =
        j.contains("palette") && j["palette"].is_string() ? j["palette"].get<std::string>() : "plain";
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
    for (auto& r : rows) r.resize(width, '.');
    const int nRows = static_cast<int>(rows.size());
    auto solid = [&](int r, int c) {
        return r >= 0 && r < nRows && c >= 0 && c < static_cast<int>(width) &&
               (rows[r][c] == '#' || rows[r][c] == '=');
    };

    // Merge: whole runs of a row, stacked downwards while the run repeats.
    std::vector<std::vector<bool>> used(nRows, std::vector<bool>(width, false));
    std::vector<TerrainBlock> rects;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < static_cast<int>(width);) {
            if (!solid(r, c) || used[r][c]) {
                ++c;
                continue;
            }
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
                if (solid(rr, end + 1) && rows[rr][end + 1] == kind && !used[rr][end + 1]) return false;
                return true;
            };
            int bottom = r;
            while (bottom + 1 < nRows && sameRun(bottom + 1)) ++bottom;
            for (int rr = r; rr <= bottom; ++rr)
                for (int k = c; k <= end; ++k) used[rr][k] = true;
            rects.push_back({c, r, end - c + 1, bottom - r + 1, kind});
            c = end + 1;
        }
    }

    GameObject& root = world.CreateObject("Terrain");
    root.id = "terrain";
    auto place = [&](GameObject& o, float col, float rowFromTop, float w, float h) {
        // Centre of a block whose top-left cell is (col, rowFromTop).
        float x = origin.x + (col + w / 2) * cell;
        float y = origin.y + (static_cast<float>(nRows) - rowFromTop - h / 2) * cell;
        o.transform().SetLocalPosition({x, y, 0});
    };
    const TypeInfo* boxType = Registry::Global().Find("BoxCollider");
    int n = 0;
    for (const TerrainBlock& rc : rects) {
        GameObject& o = world.CreateObject("Ground" + std::to_string(n++), &root);
        o.tag = tag;
        o.layer = layer;
        place(o, static_cast<float>(rc.col), static_cast<float>(rc.row), static_cast<float>(rc.w),
              static_cast<float>(rc.h));
        Json size = {rc.w * cell, rc.h * cell};
        if (Behaviour* box = Add(o, "BoxCollider", ctx, path)) Set(*box, *boxType, "size", size, ctx, path);
    }
    // The drawing: sprites only, apart from the colliders.
    GameObject& art = world.CreateObject("Ground Art", &root);
    TerrainCells cells{rows, origin, cell};
    DrawTerrain(world, art, cells, rects, paletteName, ctx, path);
}

}  // namespace

void RegisterTerrainSection(SceneLibrary& library) { library.SetSectionBuilder("terrain", Build); }

}  // namespace glowwood
