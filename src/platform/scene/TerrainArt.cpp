/*
 * Turns a grid of ground and ledge cells into child sprites, with no part in collision.
 * DrawTerrain picks a palette and then makes three passes: the merged blocks give bodies and
 * planks, while the side and bottom faces and the open tops are found again from the cells
 * themselves. Dresser works out what goes where in world units, and Painter turns each shape into
 * an object by setting Sprite and Light fields through reflection. Variation comes from hashing
 * cell positions, so the same input gives the same picture. Sort orders from -10 for bodies up to
 * -6 for glowing parts settle what covers what.
 */
#include "platform/scene/TerrainArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/World.h"

namespace glowwood {

namespace {

using Rgb = std::array<float, 3>;

// What grows on (or lies along) the tops of a palette's ground.
enum class Growth { Grass, Crystals, Reeds, Flagstones, Frost, None };

// The table below fills these by position, and all the colours share one type, so two swapped
// entries would still compile. Keep the order of the fields and of the rows' values in step. Some
// colours serve twice: `rim` also tints strata, stalactites and the outline of pebbles, and `root`
// also draws the joints between flagstones.
struct Palette {
    const char* name;
    Rgb ground;     // the body
    Rgb soil;       // the band under the top
    Rgb top;        // grass, moss, frost...
    Rgb topDark;    // the darker blades, the drips
    Rgb rim;        // the faces' dark edges
    Rgb stone;      // stones in the soil and on the top
    Rgb root;       // roots, cracks
    Rgb ledge;      // planks
    Rgb ledgeDark;  // their seams and outline
    Rgb glow;       // glowing plants and crystals
    Growth growth;
};

// One look per chapter, and a neutral one for test scenes. The colours are the
// lit ones: a page's ambient darkness dims them where no light falls.
constexpr Palette kPalettes[] = {
    {"forest", {0.22f, 0.28f, 0.2f}, {0.3f, 0.33f, 0.22f}, {0.46f, 0.74f, 0.36f},
     {0.31f, 0.55f, 0.28f}, {0.13f, 0.17f, 0.12f}, {0.4f, 0.42f, 0.35f}, {0.25f, 0.18f, 0.12f},
     {0.56f, 0.42f, 0.27f}, {0.33f, 0.23f, 0.14f}, {0.55f, 1.0f, 0.78f}, Growth::Grass},
    {"cave", {0.26f, 0.23f, 0.35f}, {0.33f, 0.29f, 0.43f}, {0.6f, 0.55f, 0.76f},
     {0.45f, 0.41f, 0.61f}, {0.15f, 0.13f, 0.21f}, {0.4f, 0.36f, 0.5f}, {0.18f, 0.16f, 0.26f},
     {0.46f, 0.37f, 0.3f}, {0.28f, 0.21f, 0.17f}, {0.45f, 0.9f, 1.0f}, Growth::Crystals},
    {"lake", {0.2f, 0.31f, 0.33f}, {0.5f, 0.45f, 0.32f}, {0.52f, 0.78f, 0.63f},
     {0.36f, 0.61f, 0.51f}, {0.11f, 0.19f, 0.21f}, {0.44f, 0.5f, 0.5f}, {0.17f, 0.24f, 0.22f},
     {0.51f, 0.42f, 0.32f}, {0.3f, 0.25f, 0.19f}, {0.7f, 0.95f, 1.0f}, Growth::Reeds},
    {"ruins", {0.36f, 0.31f, 0.25f}, {0.45f, 0.4f, 0.31f}, {0.58f, 0.66f, 0.37f},
     {0.43f, 0.51f, 0.28f}, {0.22f, 0.19f, 0.15f}, {0.5f, 0.45f, 0.36f}, {0.24f, 0.2f, 0.16f},
     {0.45f, 0.38f, 0.29f}, {0.27f, 0.23f, 0.18f}, {1.0f, 0.76f, 0.45f}, Growth::Flagstones},
    {"night", {0.16f, 0.18f, 0.3f}, {0.21f, 0.24f, 0.39f}, {0.45f, 0.55f, 0.88f},
     {0.32f, 0.41f, 0.72f}, {0.09f, 0.1f, 0.18f}, {0.26f, 0.3f, 0.44f}, {0.12f, 0.12f, 0.2f},
     {0.33f, 0.31f, 0.43f}, {0.2f, 0.19f, 0.27f}, {0.6f, 0.78f, 1.0f}, Growth::Frost},
    {"plain", {0.33f, 0.36f, 0.4f}, {0.38f, 0.41f, 0.46f}, {0.6f, 0.64f, 0.7f},
     {0.48f, 0.52f, 0.58f}, {0.22f, 0.24f, 0.28f}, {0.42f, 0.45f, 0.5f}, {0.26f, 0.28f, 0.31f},
     {0.48f, 0.42f, 0.33f}, {0.3f, 0.26f, 0.2f}, {1.0f, 1.0f, 1.0f}, Growth::None},
};

// The match is exact, capitals included. The result points into the constant table, so it stays
// valid and nobody has to free it.
const Palette* FindPalette(const std::string& name) {
    for (const Palette& p : kPalettes)
        if (name == p.name) return &p;
    // An unknown name is left to the caller, which chooses the fallback.
    return nullptr;
}

// A repeatable number in [0, 1) for a cell and a purpose.
float Hash(int col, int row, int salt) {
    // Negative inputs wrap round when cast to unsigned, which is well defined. Each use passes its
    // own salt, so that the size of a stone, say, does not follow from the roll that placed it.
    // All zeros hash to 0, so keep salts non-zero. Changing a constant or a salt rearranges the
    // drawing of existing scenes.
    std::uint32_t h = static_cast<std::uint32_t>(col) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(row) * 0xd8163841u ^
                      static_cast<std::uint32_t>(salt) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

Json Colour(const Rgb& c, float alpha = 1) { return Json::array({c[0], c[1], c[2], alpha}); }

// `t` is the share of `b` and is not clamped. A forest stone mixed at 0.7 gets red 0.22 + (0.4 -
// 0.22) * 0.7 = 0.346.
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

Json Points(const std::vector<glm::vec2>& pts) {
    Json out = Json::array();
    for (glm::vec2 p : pts) out.push_back({p.x, p.y});
    return out;
}

// Makes the sprite-only objects of the drawing.
class Painter {
public:
    // Both component types are looked up once, for all the shapes to come. The path and the other
    // arguments are kept as references, so they must outlive the painter. A missing Sprite is
    // reported here a single time instead of once per shape.
    Painter(World& world, GameObject& parent, ReadContext& ctx, const std::string& path)
        : world_(world), parent_(parent), ctx_(ctx), path_(path),
          sprite_(Registry::Global().Find("Sprite")), light_(Registry::Global().Find("Light")) {
        if (!sprite_) ctx_.Error(path_, "terrain needs the component Sprite");
    }

    // A sprite at `at` (world), its fields given as in a scene file.
    GameObject* Shape(const char* name, glm::vec2 at, const Json& fields) {
        // Callers that go on to use the object must check for null; without the Sprite component
        // nothing is created at all.
        if (!sprite_) return nullptr;
        GameObject& o = world_.CreateObject(name, &parent_);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        Set(o.AttachComponent(sprite_->make()), *sprite_, fields);
        return &o;
    }
    GameObject* Polygon(const char* name, glm::vec2 at, const std::vector<glm::vec2>& local,
                        const Json& colour, int sort) {
        // The points are relative to `at`, not to the world.
        return Shape(name, at,
                     {{"shape", "polygon"}, {"points", Points(local)}, {"color", colour},
                      {"sortOrder", sort}});
    }
    // A soft light on an object (scenes without the render module go without).
    void Glow(GameObject& o, const Rgb& colour, float radius, float intensity) {
        if (!light_) return;
        Set(o.AttachComponent(light_->make()), *light_,
            {{"color", Colour(colour)}, {"radius", radius}, {"intensity", intensity},
             {"flicker", 0.25f}, {"flickerSpeed", 0.6f}});
    }

private:
    // Goes through the same reflected readers as other scene data, so a field is found by its name
    // at run time. A misspelt or unreadable field is reported and skipped, and the remaining ones
    // are still set.
    void Set(Behaviour& b, const TypeInfo& type, const Json& fields) {
        for (auto& [key, value] : fields.items()) {
            const FieldInfo* f = type.Field(key);
            if (!f || !f->read(b, value, ctx_, path_)) {
                ctx_.Error(path_, "terrain drawing: " + type.name + "." + key + " not set");
            }
        }
    }

    World& world_;
    GameObject& parent_;
    ReadContext& ctx_;
    const std::string& path_;
    const TypeInfo* sprite_;
    const TypeInfo* light_;
};

// A clump of blades on a line: points from the left foot, `height` tall.
std::vector<glm::vec2> Clump(float width, float height, int blades, float lean, int seed) {
    std::vector<glm::vec2> pts;
    pts.push_back({-width / 2, 0});
    for (int i = 0; i < blades; ++i) {
        // The width is split into equal slots with a blade in the middle of each: for width 0.45
        // and 5 blades the slots are 0.09 wide and the first blade stands at -0.225 + 0.045 =
        // -0.18.
        const float a = -width / 2 + width * (static_cast<float>(i) + 0.5f) / blades;
        // Blades reach from 55 to 100 percent of the full height.
        const float h = height * (0.55f + 0.45f * Hash(seed, i, 7));
        // Subtracting 0.3 makes tips lean right more often than left: with lean 0.6 and height 0.3
        // the shift runs from -0.054 to 0.126.
        const float tipLean = lean * (Hash(seed, i, 8) - 0.3f) * height;
        pts.push_back({a - width / (blades * 2.6f), 0});
        pts.push_back({a + tipLean, h});
        pts.push_back({a + width / (blades * 2.6f), 0});
    }
    pts.push_back({width / 2, 0});
    // Drop the repeated feet (joined blades share them).
    std::vector<glm::vec2> out;
    for (glm::vec2 p : pts)
        if (out.empty() || glm::vec2(out.back() - p) != glm::vec2(0)) out.push_back(p);
    // The outline closes a little below the foot line, so that the clump sinks into the lip and
    // shows no gap under it. This depth is in world units and does not scale with the cell.
    out.push_back({width / 2, -0.05f});
    out.push_back({-width / 2, -0.05f});
    return out;
}

// How far (in cells) the ground goes on past the edges of its grid.
constexpr float kBeyond = 12;
// The soil band and the lip go in pieces of this many cells.
constexpr int kChunk = 4;

// Two tests for neighbours are used, and they differ at the border. The grid's own Solid takes
// everything outside as air, while the private Solid carries the edge cells on past the sides and
// the bottom, to match the blocks that Block stretches there. The painter, cells and palette are
// held by reference and must outlive this object.
class Dresser {
public:
    Dresser(Painter& paint, const TerrainCells& cells, const Palette& pal)
        : paint_(paint), cells_(cells), pal_(pal), cell_(cells.cell) {}

    // Every kind other than '=' is drawn as ground, so the caller must not pass blocks of air.
    void Block(const TerrainBlock& b) {
        const float w = static_cast<float>(b.w) * cell_, h = static_cast<float>(b.h) * cell_;
        // Rows count downwards while y grows upwards, hence the minus on the half height.
        const glm::vec2 centre = Corner(b.col, b.row) + glm::vec2(w / 2, -h / 2);
        if (b.kind == '=') {
            Plank(b, centre, w, h);
            return;
        }
        // Blocks at the edges of the grid go on past them (drawing only), so that the
        // camera never looks beside a wall or under the floor into the sky.
        const float left = b.col == 0 ? kBeyond * cell_ : 0;
        const float right = b.col + b.w == cells_.Columns() ? kBeyond * cell_ : 0;
        const float below = b.row + b.h == cells_.Rows() ? kBeyond * cell_ : 0;
        // A sprite is placed by its centre, so stretching one side moves the centre by half of the
        // extra. With cell 1, a block 8 wide at column 0 that stops short of the right edge
        // becomes 20 wide and its centre moves 6 to the left.
        paint_.Shape("Ground", centre + glm::vec2((right - left) / 2, -below / 2),
                     {{"size", {w + left + right, h + below}},
                      {"color", Colour(pal_.ground)},
                      {"sortOrder", -10}});
        // Stones and strata in the body, one chance per two by two cells that
        // lie under the top row of the block.
        for (int r = b.row + 1; r < b.row + b.h; r += 2) {
            for (int c = b.col; c < b.col + b.w; c += 2) {
                // One roll decides both whether and what: below 0.3 a stone, from there to 0.42 a
                // stratum, above that nothing. A block one row high has no row under its top and
                // gets none.
                const float roll = Hash(c, r, 1);
                if (roll > 0.42f) continue;
                const glm::vec2 at = Corner(c, r) + glm::vec2(Hash(c, r, 2) * 1.6f * cell_,
                                                              -Hash(c, r, 3) * 1.4f * cell_ - 0.2f);
                const float s = (0.16f + 0.22f * Hash(c, r, 4)) * cell_;
                // A stone reaches 0.75 * s from its centre, so a margin of `s` keeps it within the
                // block.
                if (!Inside(b, at, s)) continue;
                if (roll < 0.3f) {
                    paint_.Shape("Stone", at,
                                 {{"shape", "ellipse"},
                                  {"size", {s * 1.5f, s}},
                                  {"color", Colour(Mix(pal_.ground, pal_.stone, 0.7f))},
                                  {"sortOrder", -9}});
                } else {
                    paint_.Shape("Stratum", at,
                                 {{"shape", "roundedRectangle"},
                                  {"size", {s * 5.0f, 0.07f * cell_}},
                                  {"cornerRadius", 0.035f * cell_},
                                  {"color", Colour(Mix(pal_.ground, pal_.rim, 0.5f))},
                                  {"sortOrder", -9}});
                }
            }
        }
    }

    // Every run of ground cells open to the sky: soil band, lip and what grows.
    void Tops() {
        for (int r = 0; r < cells_.Rows(); ++r) {
            for (int c = 0; c < cells_.Columns();) {
                // Only the cell directly above matters. Row 0 counts as open, since outside the
                // grid is air, and a ledge right above covers the ground. The loop has no step of
                // its own: each branch must move `c` on, or it would not end.
                if (!(cells_.Ground(r, c) && !cells_.Solid(r - 1, c))) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end + 1 < cells_.Columns() && cells_.Ground(r, end + 1) &&
                       !cells_.Solid(r - 1, end + 1))
                    ++end;
                // A row "##.###" under air gives two calls, for columns 0 to 1 and 3 to 5.
                Top(r, c, end);
                c = end + 1;
            }
        }
    }

    // Faces open to the side (a dark rim and, under a top, a drip of the lip) and
    // to below (roots, stalactites).
    void Faces() {
        for (int c = 0; c < cells_.Columns(); ++c) {
            for (int side : {-1, 1}) {
                for (int r = 0; r < cells_.Rows();) {
                    // Uses the extended Solid, so a ground cell in the first or last column has no
                    // outer face and the rim is not drawn inside ground that goes on past the
                    // grid. Vertical runs are joined so that one rim covers the whole face.
                    if (!(cells_.Ground(r, c) && !Solid(r, c + side))) {
                        ++r;
                        continue;
                    }
                    int end = r;
                    while (end + 1 < cells_.Rows() && cells_.Ground(end + 1, c) &&
                           !Solid(end + 1, c + side))
                        ++end;
                    Rim(c, side, r, end);
                    r = end + 1;
                }
            }
        }
        for (int r = 0; r < cells_.Rows(); ++r) {
            for (int c = 0; c < cells_.Columns(); ++c) {
                if (!cells_.Ground(r, c) || Solid(r + 1, c)) continue;
                Under(r, c);
            }
        }
    }

private:
    // Solid, with the grid's edge cells going on past the sides and the bottom.
    bool Solid(int row, int col) const {
        // Nothing lies above the first row, so its tops stay open. Elsewhere the position is
        // clamped to the grid: column -1 reads column 0, and a solid edge cell is its own
        // neighbour. The clamp needs at least one column, which holds because the calls come from
        // loops that have already found a ground cell.
        if (row < 0) return false;
        col = std::clamp(col, 0, cells_.Columns() - 1);
        row = std::min(row, cells_.Rows() - 1);
        return cells_.Solid(row, col);
    }

    // The top-left corner of a cell, in the world.
    glm::vec2 Corner(int col, int row) const {
        // The origin is at the bottom and rows count from the top, so the row is turned round.
        // With origin (-20, -6), cell 1 and two rows, column 8 of row 0 has its corner at (-12,
        // -4).
        return {cells_.origin.x + static_cast<float>(col) * cell_,
                cells_.origin.y + static_cast<float>(cells_.Rows() - row) * cell_};
    }
    bool Inside(const TerrainBlock& b, glm::vec2 at, float margin) const {
        // The limit at the top is half a cell lower than the block's edge, which keeps details out
        // of the zone where the soil band may lie.
        const glm::vec2 tl = Corner(b.col, b.row);
        return at.x - margin > tl.x && at.x + margin < tl.x + b.w * cell_ &&
               at.y + margin < tl.y - 0.5f * cell_ && at.y - margin > tl.y - b.h * cell_;
    }

    void Plank(const TerrainBlock& b, glm::vec2 centre, float w, float h) {
        paint_.Shape("Ledge", centre,
                     {{"shape", "roundedRectangle"},
                      {"size", {w, h}},
                      {"cornerRadius", 0.12f * cell_},
                      {"color", Colour(pal_.ledge)},
                      {"outline", 0.05f * cell_},
                      {"outlineColor", Colour(pal_.ledgeDark)},
                      {"sortOrder", -10}});
        // A lighter edge on top, seams between the boards and a peg in each.
        paint_.Shape("Ledge Top", centre + glm::vec2(0, h / 2 - 0.1f * cell_),
                     {{"shape", "roundedRectangle"},
                      {"size", {w - 0.12f * cell_, 0.08f * cell_}},
                      {"cornerRadius", 0.04f * cell_},
                      {"color", Colour(Mix(pal_.ledge, {1, 0.95f, 0.8f}, 0.25f))},
                      {"sortOrder", -9}});
        // Boards are about 1.3 cells wide and then stretched to fill the ledge: 4 cells give 4 /
        // 1.3 = 3.08, so 3 boards of 1.33 cells. The minimum of one keeps the divisions below away
        // from zero.
        const int boards = std::max(1, static_cast<int>(std::lround(w / (1.3f * cell_))));
        for (int i = 0; i < boards; ++i) {
            const float x0 = centre.x - w / 2 + w * static_cast<float>(i) / boards;
            // Seams lie between boards, so the first board has none at its left end.
            if (i > 0) {
                paint_.Shape("Seam", {x0, centre.y},
                             {{"size", {0.05f * cell_, h * 0.8f}},
                              {"color", Colour(pal_.ledgeDark)},
                              {"sortOrder", -9}});
            }
            paint_.Shape("Peg", {x0 + w / boards / 2, centre.y - 0.05f * cell_},
                         {{"shape", "ellipse"},
                          {"size", {0.09f * cell_, 0.09f * cell_}},
                          {"color", Colour(pal_.ledgeDark)},
                          {"sortOrder", -9}});
        }
    }

    void Top(int r, int c0, int c1) {
        // A run can also end against a wall or at the grid's edge; there the lip stops flush
        // instead of reaching over.
        const bool openLeft = !Solid(r, c0 - 1), openRight = !Solid(r, c1 + 1);
        // A few cells at a time: short polygons draw cheaply and those off the
        // screen are skipped. Points come from their place along the run, so the
        // pieces join without a seam.
        for (int cs = c0; cs <= c1; cs += kChunk) {
            // A run from column 3 to 12 is cut into 3 to 6, 7 to 10 and 11 to 12. Only the pieces
            // at the ends of the run may hang over.
            const int ce = std::min(c1, cs + kChunk - 1);
            TopPiece(r, c0, cs, ce, openLeft && cs == c0, openRight && ce == c1);
        }
        if (pal_.growth == Growth::Flagstones) {
            // Joints between the flagstones, moss in some of them.
            for (int c = c0; c <= c1; ++c) {
                if (Hash(c, r, 14) < 0.5f) continue;
                paint_.Shape("Joint", Corner(c, r) + glm::vec2(0.5f * cell_, -0.06f * cell_),
                             {{"size", {0.05f * cell_, 0.2f * cell_}},
                              {"color", Colour(pal_.root)},
                              {"sortOrder", -7}});
            }
        }
        Growths(r, c0, c1);
    }

    // The soil band and the lip of cells cs..ce of the run that starts at c0.
    void TopPiece(int r, int c0, int cs, int ce, bool openLeft, bool openRight) {
        const glm::vec2 left = Corner(cs, r);
        const float w = static_cast<float>(ce - cs + 1) * cell_;
        // The soil band: a wavy lower edge every half cell.
        std::vector<glm::vec2> soil;
        const int steps = (ce - cs + 1) * 2;
        // The outline goes left to right along the flat top and comes back right to left along the
        // wavy bottom, so that it does not cross itself.
        for (int i = 0; i <= steps; ++i) soil.push_back({w * i / steps, 0});
        for (int i = steps; i >= 0; --i) {
            // The key `cs * 2 + i` is the half-cell's place in the whole row. The last point of
            // piece 0 to 3 and the first of piece 4 to 7 both use key 8, so the two depths agree
            // at the joint.
            const float depth = (0.42f + 0.18f * Hash(cs * 2 + i, r, 11)) * cell_;
            soil.push_back({w * i / steps, -depth});
        }
        paint_.Polygon("Soil", left, soil, Colour(pal_.soil), -9);

        // The lip: a band along the top, a little over the open ends, with
        // drips hanging from it.
        const float over = 0.08f * cell_;
        const float x0 = openLeft ? -over : 0, x1 = openRight ? w + over : w;
        std::vector<glm::vec2> lip;
        lip.push_back({x0, -0.12f * cell_});
        lip.push_back({x0 + (openLeft ? 0.04f * cell_ : 0.0f), 0.04f * cell_});
        const int bumps = (ce - cs + 1) * 2;
        // The end points are left out here and have the fixed height 0.04, so neighbouring pieces
        // meet level.
        for (int i = 1; i < bumps; ++i) {
            lip.push_back({w * i / bumps, (0.04f + 0.04f * Hash(cs * 2 + i, r, 12)) * cell_});
        }
        lip.push_back({x1 - (openRight ? 0.04f * cell_ : 0.0f), 0.04f * cell_});
        lip.push_back({x1, -0.12f * cell_});
        // Drips every 0.55 cells along the whole run, each in the piece that holds it.
        const float dripStep = 0.55f * cell_;
        const float runX = static_cast<float>(cs - c0) * cell_;  // this piece's place on the run
        // Keeps the middle of a drip 0.15 cells from the ends of the piece, as a drip is 0.12 wide
        // to each side. For cell 1 and a second piece from 4 to 8, first is ceil(4.15 / 0.55) = 8
        // and last is floor(7.85 / 0.55) = 14. A drip that would fall closer to a joint is left
        // out of both pieces.
        const int first = static_cast<int>(std::ceil((runX + 0.15f * cell_) / dripStep));
        const int last = static_cast<int>(std::floor((runX + w - 0.15f * cell_) / dripStep));
        // Counts down because the outline is now on its way back from the right end.
        for (int k = last; k >= first; --k) {
            const float x = static_cast<float>(k) * dripStep - runX;
            const float d = (0.2f + 0.14f * Hash(k + c0 * 16, r, 13)) * cell_;
            lip.push_back({x + 0.12f * cell_, -0.17f * cell_});
            lip.push_back({x, -d});
            lip.push_back({x - 0.12f * cell_, -0.17f * cell_});
        }
        paint_.Polygon("Lip", left, lip, Colour(pal_.growth == Growth::Flagstones ? pal_.stone
                                                                                    : pal_.top),
                       -8);
    }

    void Growths(int r, int c0, int c1) {
        const glm::vec2 left = Corner(c0, r);
        const float w = static_cast<float>(c1 - c0 + 1) * cell_;
        int k = 0;
        for (float x = 0.35f * cell_; x < w - 0.2f * cell_; ++k) {
            // Seeds can coincide (31 steps along one run equal the start of the next column's
            // run); such places just look alike.
            const int seed = c0 * 31 + r * 7 + k;
            const float roll = Hash(seed, r, 21);
            const glm::vec2 at = left + glm::vec2(x, 0.02f * cell_);
            switch (pal_.growth) {
                case Growth::Grass:
                case Growth::Frost:
                case Growth::Reeds:
                    // Reeds have no mushrooms, so their lowest rolls fall through to pebbles.
                    // Rolls above 0.78 make a tall reed of three blades, which is always in the
                    // dark colour because that starts at 0.6.
                    if (roll < 0.08f && pal_.growth != Growth::Reeds) {
                        Mushroom(at, seed);
                    } else if (roll < 0.2f) {
                        Pebble(at, seed);
                    } else {
                        const bool reed = pal_.growth == Growth::Reeds && roll > 0.78f;
                        const float height = (reed ? 0.7f : 0.3f) * cell_;
                        paint_.Polygon("Tuft", at,
                                       Clump((reed ? 0.35f : 0.45f) * cell_, height,
                                             reed ? 3 : 5, reed ? 0.25f : 0.6f, seed),
                                       Colour(roll > 0.6f ? pal_.topDark : pal_.top), -7);
                    }
                    break;
                case Growth::Crystals:
                    // Shares of the roll: 14 percent crystals, 10 mushrooms, 26 pebbles, and moss
                    // for the other half.
                    if (roll < 0.14f) {
                        Crystal(at, seed);
                    } else if (roll < 0.24f) {
                        Mushroom(at, seed);
                    } else if (roll < 0.5f) {
                        Pebble(at, seed);
                    } else {
                        paint_.Polygon("Moss", at, Clump(0.4f * cell_, 0.14f * cell_, 4, 0.3f, seed),
                                       Colour(pal_.topDark), -7);
                    }
                    break;
                case Growth::Flagstones:
                    // Rolls from 0.45 up place nothing, so more than half of the spots on the
                    // stones stay bare.
                    if (roll < 0.35f) {
                        paint_.Polygon("Moss", at, Clump(0.5f * cell_, 0.16f * cell_, 4, 0.4f, seed),
                                       Colour(roll < 0.18f ? pal_.top : pal_.topDark), -7);
                    } else if (roll < 0.45f) {
                        Pebble(at, seed);
                    }
                    break;
                case Growth::None:
                    break;
            }
            // The step is 0.7 to 1.6 cells and so always moves on, which ends the loop even where
            // nothing was placed.
            x += (0.7f + 0.9f * Hash(seed, r, 22)) * cell_;
        }
    }

    void Pebble(glm::vec2 at, int seed) {
        const float s = (0.14f + 0.12f * Hash(seed, 1, 23)) * cell_;
        paint_.Shape("Pebble", at + glm::vec2(0, 0.02f * cell_),
                     {{"shape", "ellipse"},
                      {"size", {s * 1.6f, s}},
                      {"color", Colour(pal_.stone)},
                      {"outline", 0.025f * cell_},
                      {"outlineColor", Colour(pal_.rim)},
                      {"sortOrder", -7}});
    }

    // A little glowing mushroom: stem, cap and a soft light.
    void Mushroom(glm::vec2 at, int seed) {
        // Stem and cap scale together with `s`: the stem ends at 0.15 * s and the cap starts at
        // 0.105 * s, so they overlap, with the cap in front.
        const float s = (0.8f + 0.5f * Hash(seed, 2, 24)) * cell_;
        paint_.Shape("Stem", at + glm::vec2(0, 0.07f * s),
                     {{"shape", "roundedRectangle"},
                      {"size", {0.06f * s, 0.16f * s}},
                      {"cornerRadius", 0.03f * s},
                      {"color", Colour(Mix(pal_.glow, {1, 1, 1}, 0.5f))},
                      {"sortOrder", -7}});
        GameObject* cap = paint_.Shape("Glowing Cap", at + glm::vec2(0, 0.16f * s),
                                       {{"shape", "ellipse"},
                                        {"size", {0.2f * s, 0.11f * s}},
                                        {"color", Colour(pal_.glow)},
                                        {"glow", 0.06f * s},
                                        {"glowColor", Colour(pal_.glow, 0.35f)},
                                        {"sortOrder", -6}});
        if (cap) paint_.Glow(*cap, pal_.glow, 1.1f * cell_, 0.55f);
    }

    // A cave crystal: a few shards, the tallest one glowing.
    void Crystal(glm::vec2 at, int seed) {
        const float h = (0.35f + 0.3f * Hash(seed, 3, 25)) * cell_;
        // The tip moves up to a tenth of a cell to either side.
        const float lean = (Hash(seed, 4, 26) - 0.5f) * 0.2f * cell_;
        GameObject* shard = paint_.Polygon(
            "Crystal", at,
            {{-0.09f * cell_, 0}, {-0.07f * cell_, h * 0.7f}, {lean, h}, {0.08f * cell_, h * 0.65f},
             {0.1f * cell_, 0}},
            Colour(pal_.glow, 0.9f), -6);
        paint_.Polygon("Crystal", at + glm::vec2(0.12f * cell_, 0),
                       {{-0.05f * cell_, 0}, {0.02f * cell_, h * 0.55f}, {0.07f * cell_, 0}},
                       Colour(Mix(pal_.glow, pal_.ground, 0.35f), 0.9f), -6);
        if (shard) paint_.Glow(*shard, pal_.glow, 1.4f * cell_, 0.6f);
    }

    void Rim(int c, int side, int r0, int r1) {
        const glm::vec2 top = Corner(c, r0);
        const float h = static_cast<float>(r1 - r0 + 1) * cell_;
        const float x = side < 0 ? top.x : top.x + cell_;
        // The rim is 0.12 cells wide and is moved inwards by half of that, so its outer edge lies
        // exactly on the face.
        paint_.Shape("Rim", {x - side * 0.06f * cell_, top.y - h / 2},
                     {{"size", {0.12f * cell_, h}}, {"color", Colour(pal_.rim)}, {"sortOrder", -9}});
        // Hanging moss or roots down the face from a top corner.
        if (!Solid(r0 - 1, c) && pal_.growth != Growth::None && h > 1.5f * cell_) {
            // Reached only on faces at least two cells high, so a strand of at most 1.1 cells ends
            // before the face does.
            const float len = (0.5f + 0.6f * Hash(c, r0, 31)) * cell_;
            // Multiplying by `side` mirrors the same outline for left and right faces.
            const float dx = side * 0.02f * cell_;
            paint_.Polygon("Hanging Moss", {x, top.y - 0.1f * cell_},
                           {{dx - side * 0.02f * cell_, 0},
                            {dx + side * 0.06f * cell_, -len * 0.6f},
                            {dx + side * 0.02f * cell_, -len},
                            {dx - side * 0.1f * cell_, -len * 0.5f},
                            {dx - side * 0.16f * cell_, 0}},
                           Colour(pal_.topDark), -8);
        }
    }

    // Under an overhang: roots hang from earth, stalactites from rock.
    void Under(int r, int c) {
        const float roll = Hash(c, r, 41);
        // About 45 percent of the cells stay bare, and the plain palette has nothing hanging at
        // all.
        if (roll > 0.55f || pal_.growth == Growth::None) return;
        const glm::vec2 at = Corner(c, r) + glm::vec2((0.25f + 0.5f * Hash(c, r, 42)) * cell_,
                                                      -cell_);
        const float len = (0.25f + 0.45f * Hash(c, r, 43)) * cell_;
        const bool rock = pal_.growth == Growth::Crystals || pal_.growth == Growth::Frost ||
                          pal_.growth == Growth::Flagstones;
        if (rock) {
            // The upper corners lie slightly above the cell's bottom edge, so the spike overlaps
            // the body without a gap.
            paint_.Polygon("Stalactite", at,
                           {{-0.12f * cell_, 0.02f}, {0.12f * cell_, 0.02f}, {0.01f, -len}},
                           Colour(Mix(pal_.ground, pal_.rim, 0.4f)), -9);
        } else {
            paint_.Polygon("Root", at,
                           {{-0.05f * cell_, 0.02f},
                            {0.04f * cell_, 0.02f},
                            {0.06f * cell_, -len * 0.5f},
                            {0.0f, -len},
                            {-0.02f * cell_, -len * 0.5f}},
                           Colour(pal_.root), -9);
        }
    }

    Painter& paint_;
    const TerrainCells& cells_;
    const Palette& pal_;
    float cell_;
};

}  // namespace

char TerrainCells::At(int row, int col) const {
    // The column is checked against the width of the first row, so all rows must be padded to one
    // width beforehand. Callers can ask for neighbours outside the grid without checking.
    if (row < 0 || row >= Rows() || col < 0 || col >= Columns()) return '.';
    return rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const std::vector<std::string>& TerrainPalettes() {
    // Built once from the table at the first call, so a palette added there is listed without a
    // change here.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Palette& p : kPalettes) n.push_back(p.name);
        return n;
    }();
    return names;
}

// The blocks give the bodies while faces and tops come from the cells, so both must describe the
// same ground or trimmings would appear without a body under them.
void DrawTerrain(World& world, GameObject& parent, const TerrainCells& cells,
                 const std::vector<TerrainBlock>& blocks, const std::string& palette,
                 ReadContext& ctx, const std::string& path) {
    const Palette* pal = FindPalette(palette);
    // An unknown name quietly gets the "plain" palette. It is found by its position, so a palette
    // inserted before it needs this index changed too.
    if (!pal) pal = &kPalettes[5];
    Painter paint(world, parent, ctx, path);
    Dresser dress(paint, cells, *pal);
    for (const TerrainBlock& b : blocks) dress.Block(b);
    dress.Faces();
    dress.Tops();
}

}  // namespace glowwood
