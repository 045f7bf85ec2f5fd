#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace glowwood {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are handled as little-endian words with r in the lowest byte");

// Vertex positions are snapped to 1/256 pixel; edge tests are exact integers.
constexpr std::int64_t kSub = 256;
constexpr int kSamples = 4;
constexpr unsigned kAllSamples = (1u << kSamples) - 1;
// The sample points in 1/256 pixel from the pixel's top-left corner: a rotated
// grid with one sample in each quarter row and each quarter column.
constexpr std::int64_t kSampleX[kSamples] = {96, 224, 32, 160};
constexpr std::int64_t kSampleY[kSamples] = {32, 96, 160, 224};
// How far outside the image (in pixels) a vertex may lie before its triangle is
// clipped first; it keeps every edge product well inside 64 bits.
constexpr double kGuard = 4096.0;

// The per-pixel helpers must inline into the row loops.
#if defined(__GNUC__)
#define GW_HOT inline __attribute__((always_inline))
#else
#define GW_HOT inline
#endif

std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

// A source colour ready to blend: its channels times its alpha, two 16-bit lanes
// per word, so that one blend is two multiplies and two lane divisions.
struct Src {
    std::uint32_t packed = 0;  // r, g, b, a bytes
    std::uint32_t lo = 0;      // lanes r * a and b * a
    std::uint32_t hi = 0;      // lanes g * a and 255 * a
    std::uint32_t inv = 255;   // 255 - a
    std::uint32_t a = 0;
};

GW_HOT Src MakeSrc(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    Src s;
    s.packed = Pack(r, g, b, a);
    s.lo = r * a | (b * a) << 16;
    s.hi = g * a | (255u * a) << 16;
    s.inv = 255u - a;
    s.a = a;
    return s;
}

// Every 16-bit lane x (at most 255 * 255) divided by 255 and rounded, exactly.
GW_HOT std::uint32_t Div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Straight-alpha "over": rgb = src * a + dst * (1 - a), alpha = a + dst.a * (1 - a).
GW_HOT std::uint32_t Blend(std::uint32_t dst, const Src& s) {
    const std::uint32_t lo = (dst & 0x00FF00FFu) * s.inv + s.lo;
    const std::uint32_t hi = ((dst >> 8) & 0x00FF00FFu) * s.inv + s.hi;
    return Div255Lanes(lo) | Div255Lanes(hi) << 8;
}

GW_HOT std::uint32_t Average4(const std::uint32_t* s) {
    std::uint32_t lo = 0x00020002u, hi = 0x00020002u;
    for (int k = 0; k < kSamples; ++k) {
        lo += s[k] & 0x00FF00FFu;
        hi += (s[k] >> 8) & 0x00FF00FFu;
    }
    return ((lo >> 2) & 0x00FF00FFu) | ((hi >> 2) & 0x00FF00FFu) << 8;
}

struct Target {
    int width;
    int height;
    std::uint32_t* color;
    std::uint8_t* expanded;
    std::uint32_t* samples;
    std::uint8_t* pending;  // samples covered by the current flat run, not yet blended
    int* pendingFirst;      // per row: the pixels that may hold pending samples
    int* pendingLast;
};

// Blends a source colour into the samples of one pixel named by `mask`. The
// pixel's colour is kept equal to the average of its samples at all times.
GW_HOT void Put(const Target& t, int index, const Src& s, unsigned mask) {
    std::uint32_t* smp = t.samples + static_cast<std::size_t>(index) * kSamples;
    if (mask == kAllSamples) {
        if (!t.expanded[index]) {
            t.color[index] = Blend(t.color[index], s);
        } else if (s.a == 255) {
            t.color[index] = s.packed;  // covered whole by an opaque colour: one colour again
            t.expanded[index] = 0;
        } else {
            for (int k = 0; k < kSamples; ++k) smp[k] = Blend(smp[k], s);
            t.color[index] = Average4(smp);
        }
        return;
    }
    if (!t.expanded[index]) {
        const std::uint32_t c = t.color[index];
        for (int k = 0; k < kSamples; ++k) smp[k] = c;
        t.expanded[index] = 1;
    }
    for (int k = 0; k < kSamples; ++k) {
        if (mask & (1u << k)) smp[k] = Blend(smp[k], s);
    }
    t.color[index] = Average4(smp);
}

enum class Mode { Gradient, Nearest, Linear };

// An attribute that varies linearly over the screen: value at the centre of
// pixel (x, y) is origin + dx * x + dy * y.
struct Plane {
    float origin = 0, dx = 0, dy = 0;
    float At(int x, int y) const {
        return origin + dx * static_cast<float>(x) + dy * static_cast<float>(y);
    }
};

struct Shading {
    Plane r, g, b, a, u, v;  // colour in 0..255, u and v in texels
    const Texture* texture = nullptr;
};

Plane MakePlane(const Vertex (&v)[3], double f0, double f1, double f2) {
    const double x0 = v[0].pos.x, y0 = v[0].pos.y;
    const double ex1 = v[1].pos.x - x0, ey1 = v[1].pos.y - y0;
    const double ex2 = v[2].pos.x - x0, ey2 = v[2].pos.y - y0;
    const double det = ex1 * ey2 - ex2 * ey1;
    Plane p;
    if (det == 0.0) {
        p.origin = static_cast<float>(f0);
        return p;
    }
    const double dx = ((f1 - f0) * ey2 - (f2 - f0) * ey1) / det;
    const double dy = ((f2 - f0) * ex1 - (f1 - f0) * ex2) / det;
    p.dx = static_cast<float>(dx);
    p.dy = static_cast<float>(dy);
    p.origin = static_cast<float>(f0 + dx * (0.5 - x0) + dy * (0.5 - y0));
    return p;
}

GW_HOT std::uint32_t ToChannel(float v) {
    v = std::clamp(v, 0.0f, 255.0f);
    return static_cast<std::uint32_t>(v + 0.5f);
}

GW_HOT std::uint32_t Texel(const Texture& tex, int x, int y) {
    x = std::clamp(x, 0, tex.width - 1);
    y = std::clamp(y, 0, tex.height - 1);
    std::uint32_t value;
    std::memcpy(&value, tex.rgba.data() + (static_cast<std::size_t>(y) * tex.width + x) * 4, 4);
    return value;
}

std::uint32_t SampleLinear(const Texture& tex, float u, float v) {
    u -= 0.5f;
    v -= 0.5f;
    const float fx = std::floor(u), fy = std::floor(v);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const std::uint32_t wx = static_cast<std::uint32_t>((u - fx) * 256.0f + 0.5f);
    const std::uint32_t wy = static_cast<std::uint32_t>((v - fy) * 256.0f + 0.5f);
    const std::uint32_t t00 = Texel(tex, x, y), t10 = Texel(tex, x + 1, y);
    const std::uint32_t t01 = Texel(tex, x, y + 1), t11 = Texel(tex, x + 1, y + 1);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c00 = (t00 >> shift) & 255, c10 = (t10 >> shift) & 255;
        const std::uint32_t c01 = (t01 >> shift) & 255, c11 = (t11 >> shift) & 255;
        const std::uint32_t top = c00 * (256 - wx) + c10 * wx;
        const std::uint32_t bottom = c01 * (256 - wx) + c11 * wx;
        const std::uint32_t c = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        out |= c << shift;
    }
    return out;
}

template <Mode M>
GW_HOT Src Shade(const Shading& sh, int x, int y) {
    const std::uint32_t r = ToChannel(sh.r.At(x, y));
    const std::uint32_t g = ToChannel(sh.g.At(x, y));
    const std::uint32_t b = ToChannel(sh.b.At(x, y));
    const std::uint32_t a = ToChannel(sh.a.At(x, y));
    if constexpr (M == Mode::Gradient) {
        return MakeSrc(r, g, b, a);
    } else {
        const float u = sh.u.At(x, y), v = sh.v.At(x, y);
        std::uint32_t texel;
        if constexpr (M == Mode::Nearest) {
            texel = Texel(*sh.texture, static_cast<int>(std::floor(u)),
                          static_cast<int>(std::floor(v)));
        } else {
            texel = SampleLinear(*sh.texture, u, v);
        }
        auto tint = [](std::uint32_t t, std::uint32_t c) { return (t * c + 127) / 255; };
        return MakeSrc(tint(texel & 255, r), tint((texel >> 8) & 255, g),
                       tint((texel >> 16) & 255, b), tint(texel >> 24, a));
    }
}

// q = floor(n / d) and r = n - q * d for d > 0. Every value here stays far below
// 2^53, so the quotient in doubles is off by at most one, and the remainder
// corrects it: exact, without a slow 64-bit integer division.
void DivFloor(std::int64_t n, std::int64_t d, std::int64_t& q, std::int64_t& r) {
    q = static_cast<std::int64_t>(std::floor(static_cast<double>(n) / static_cast<double>(d)));
    r = n - q * d;
    while (r < 0) {
        --q;
        r += d;
    }
    while (r >= d) {
        ++q;
        r -= d;
    }
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q, r;
    DivFloor(n, d, q, r);
    return q;
}

// floor(n / d) for n = n0 + row * step, stepped one row at a time without
// dividing: n = q * d + r with 0 <= r < d.
struct Stepper {
    std::int64_t q = 0, r = 0, qs = 0, rs = 0, d = 1;

    void Init(std::int64_t n, std::int64_t stepQ, std::int64_t stepR, std::int64_t divisor) {
        d = divisor;
        DivFloor(n, d, q, r);
        qs = stepQ;
        rs = stepR;
    }
    void Step() {  // without a branch: the carry is taken about half the time, at random
        q += qs;
        r += rs;
        const std::int64_t carry = -static_cast<std::int64_t>(r >= d);
        q -= carry;
        r -= d & carry;
    }
    std::int64_t Floor() const { return q; }
    std::int64_t Ceil() const { return q + (r != 0 ? 1 : 0); }
};

enum class Bound { Lower, Upper, Level };

// The pixels of one row covered by one triangle: sample row k covers pixels
// lo[k]..hi[k]; pixels fullFirst..fullLast have all four samples covered.
struct RowCover {
    int lo[kSamples], hi[kSamples];
    int first, last;
    int fullFirst, fullLast;
};

GW_HOT unsigned MaskAt(const RowCover& c, int x) {
    unsigned mask = 0;
    for (int k = 0; k < kSamples; ++k) mask |= static_cast<unsigned>(c.lo[k] <= x && x <= c.hi[k]) << k;
    return mask;
}

// Finds the coverage of a triangle given in 1/256 pixels (any winding), row by
// row. Each of the four sample rows of a pixel row crosses the triangle in one
// run of pixels; the run ends come from the edge equations, stepped row by row
// in exact integers, so the fill rule holds exactly.
template <class Visit>
void Scan(const Target& t, const std::int64_t (&px)[3], const std::int64_t (&py)[3],
          Visit&& visit) {
    std::int64_t x[3] = {px[0], px[1], px[2]};
    std::int64_t y[3] = {py[0], py[1], py[2]};
    const std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }

    const std::int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const std::int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int xmin = static_cast<int>(std::max<std::int64_t>(0, FloorDiv(minX, kSub)));
    const int xmax = static_cast<int>(std::min<std::int64_t>(t.width - 1, FloorDiv(maxX, kSub)));
    const int ymin = static_cast<int>(std::max<std::int64_t>(0, FloorDiv(minY, kSub)));
    const int ymax = static_cast<int>(std::min<std::int64_t>(t.height - 1, FloorDiv(maxY, kSub)));
    if (xmin > xmax || ymin > ymax) return;

    // Edge i runs from vertex i to vertex i + 1 with the inside on its left in
    // screen terms: E(p) = B (p.y - y0) + A (p.x - x0) >= 0. Samples exactly on an
    // edge count only for top and left edges (the top-left rule).
    Bound bound[3];
    Stepper steps[3][kSamples];
    for (int e = 0; e < 3; ++e) {
        const int n = (e + 1) % 3;
        const std::int64_t a = -(y[n] - y[e]);
        const std::int64_t b = x[n] - x[e];
        const std::int64_t bias = (a > 0 || (a == 0 && b > 0)) ? 0 : 1;
        // For pixel px of sample row k, W = c + a * kSub * px must be >= 0.
        std::int64_t divisor, step;
        if (a > 0) {
            bound[e] = Bound::Lower;  // px >= ceil(-c / (a * kSub))
            divisor = a * kSub;
            step = -b * kSub;
        } else if (a < 0) {
            bound[e] = Bound::Upper;  // px <= floor(c / (-a * kSub))
            divisor = -a * kSub;
            step = b * kSub;
        } else {
            bound[e] = Bound::Level;  // every pixel or none
            divisor = 1;
            step = b * kSub;
        }
        std::int64_t stepQ, stepR;
        DivFloor(step, divisor, stepQ, stepR);
        for (int k = 0; k < kSamples; ++k) {
            const std::int64_t c = a * (kSampleX[k] - x[e]) +
                                   b * (static_cast<std::int64_t>(ymin) * kSub + kSampleY[k] - y[e]) -
                                   bias;
            steps[e][k].Init(bound[e] == Bound::Lower ? -c : c, stepQ, stepR, divisor);
        }
    }

    RowCover cover;
    for (int row = ymin; row <= ymax; ++row) {
        std::int64_t lo[kSamples] = {xmin, xmin, xmin, xmin};
        std::int64_t hi[kSamples] = {xmax, xmax, xmax, xmax};
        for (int e = 0; e < 3; ++e) {
            Stepper* s = steps[e];
            switch (bound[e]) {
                case Bound::Lower:
                    for (int k = 0; k < kSamples; ++k) lo[k] = std::max(lo[k], s[k].Ceil());
                    break;
                case Bound::Upper:
                    for (int k = 0; k < kSamples; ++k) hi[k] = std::min(hi[k], s[k].Floor());
                    break;
                case Bound::Level:
                    for (int k = 0; k < kSamples; ++k) {
                        if (s[k].Floor() < 0) hi[k] = xmin - 1;
                    }
                    break;
            }
            for (int k = 0; k < kSamples; ++k) s[k].Step();
        }
        bool any = false, all = true;
        for (int k = 0; k < kSamples; ++k) {
            if (lo[k] > hi[k]) {
                cover.lo[k] = INT_MAX;
                cover.hi[k] = INT_MIN;
                all = false;
            } else {
                cover.lo[k] = static_cast<int>(lo[k]);
                cover.hi[k] = static_cast<int>(hi[k]);
                any = true;
            }
        }
        if (!any) continue;
        cover.first = std::min({cover.lo[0], cover.lo[1], cover.lo[2], cover.lo[3]});
        cover.last = std::max({cover.hi[0], cover.hi[1], cover.hi[2], cover.hi[3]});
        cover.fullFirst = all ? std::max({cover.lo[0], cover.lo[1], cover.lo[2], cover.lo[3]}) : 0;
        cover.fullLast = all ? std::min({cover.hi[0], cover.hi[1], cover.hi[2], cover.hi[3]}) : -1;
        if (cover.fullFirst > cover.fullLast) {
            cover.fullFirst = cover.last + 1;  // no whole pixels: all of it is edge
            cover.fullLast = cover.last;
        }
        visit(row, cover);
    }
}

// Shades and blends, pixel by pixel, a triangle whose colour varies.
template <Mode M>
struct ShadedRows {
    const Target& t;
    const Shading& sh;

    void Pixel(int row, int x, unsigned mask) const {
        const Src s = Shade<M>(sh, x, row);
        if (s.a != 0) Put(t, row * t.width + x, s, mask);
    }
    void operator()(int row, const RowCover& c) const {
        for (int x = c.first; x < c.fullFirst; ++x) {
            if (const unsigned mask = MaskAt(c, x)) Pixel(row, x, mask);
        }
        for (int x = c.fullFirst; x <= c.fullLast; ++x) Pixel(row, x, kAllSamples);
        for (int x = c.fullLast + 1; x <= c.last; ++x) {
            if (const unsigned mask = MaskAt(c, x)) Pixel(row, x, mask);
        }
    }
};

// Consecutive triangles of one flat colour (the pieces of one shape) form a run.
// Whole pixels are blended at once; the samples of edge pixels are gathered over
// the run and blended together when it ends, so an edge shared inside the shape
// leaves whole pixels behind instead of four-sample ones. A sample covered
// twice within the run is still blended twice, exactly as triangle by triangle.
class FlatRun {
public:
    explicit FlatRun(const Target& t) : t_(t) {}

    bool Active() const { return active_; }
    std::uint32_t Colour() const { return src_.packed; }

    void Begin(const Src& src) {
        src_ = src;
        active_ = true;
        top_ = INT_MAX;
        bottom_ = INT_MIN;
    }

    void operator()(int row, const RowCover& c) {
        const int base = row * t_.width;
        if (c.fullFirst <= c.fullLast) {
            if (src_.a == 255) {
                std::fill(t_.color + base + c.fullFirst, t_.color + base + c.fullLast + 1,
                          src_.packed);
                std::memset(t_.expanded + base + c.fullFirst, 0,
                            static_cast<std::size_t>(c.fullLast - c.fullFirst + 1));
            } else {
                for (int x = c.fullFirst; x <= c.fullLast; ++x) {
                    Put(t_, base + x, src_, kAllSamples);
                }
            }
        }
        if (c.first < c.fullFirst || c.fullLast < c.last) {
            Gather(base, c, c.first, c.fullFirst - 1);
            Gather(base, c, c.fullLast + 1, c.last);
            t_.pendingFirst[row] = std::min(t_.pendingFirst[row], c.first);
            t_.pendingLast[row] = std::max(t_.pendingLast[row], c.last);
            top_ = std::min(top_, row);
            bottom_ = std::max(bottom_, row);
        }
    }

    void Flush() {
        if (!active_) return;
        active_ = false;
        for (int row = top_; row <= bottom_; ++row) {
            const int base = row * t_.width;
            for (int x = t_.pendingFirst[row]; x <= t_.pendingLast[row]; ++x) {
                std::uint8_t& mask = t_.pending[base + x];
                if (mask) {
                    Settle(base + x, mask);
                    mask = 0;
                }
            }
            t_.pendingFirst[row] = INT_MAX;
            t_.pendingLast[row] = INT_MIN;
        }
    }

private:
    void Gather(int base, const RowCover& c, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) {
            const unsigned mask = MaskAt(c, x);
            if (!mask) continue;
            std::uint8_t& pending = t_.pending[base + x];
            if (pending & mask) {  // the run covers these samples twice: blend the first now
                Settle(base + x, pending);
                pending = static_cast<std::uint8_t>(mask);
            } else {
                pending = static_cast<std::uint8_t>(pending | mask);
            }
        }
    }

    void Settle(int index, unsigned mask) {
        // An opaque colour over itself changes nothing: skip the split into samples.
        if (src_.a == 255 && !t_.expanded[index] && t_.color[index] == src_.packed) return;
        Put(t_, index, src_, mask);
    }

    const Target& t_;
    Src src_;
    bool active_ = false;
    int top_ = INT_MAX, bottom_ = INT_MIN;
};

std::int64_t ToFixed(double v) { return std::llround(v * static_cast<double>(kSub)); }

// Cuts a polygon (in place) to the part with sign * (coordinate axis) <= limit.
void ClipAgainst(std::vector<glm::dvec2>& poly, int axis, double sign, double limit) {
    std::vector<glm::dvec2> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 p = poly[i], q = poly[(i + 1) % n];
        const double dp = sign * p[axis] - limit, dq = sign * q[axis] - limit;
        if (dp <= 0) out.push_back(p);
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    poly.swap(out);
}

// Calls `cover(x, y)` for the triangle in 1/256 pixels, clipped first when a
// vertex lies beyond the guard band around the image.
template <class Cover>
void Cut(const Target& t, const Vertex (&v)[3], Cover&& cover) {
    const double left = -kGuard, top = -kGuard;
    const double right = t.width + kGuard, bottom = t.height + kGuard;
    bool inside = true;
    for (const Vertex& vertex : v) {
        inside = inside && vertex.pos.x >= left && vertex.pos.x <= right &&
                 vertex.pos.y >= top && vertex.pos.y <= bottom;
    }
    if (inside) {
        const std::int64_t x[3] = {ToFixed(v[0].pos.x), ToFixed(v[1].pos.x), ToFixed(v[2].pos.x)};
        const std::int64_t y[3] = {ToFixed(v[0].pos.y), ToFixed(v[1].pos.y), ToFixed(v[2].pos.y)};
        cover(x, y);
        return;
    }
    // Cover the part within the guard band as a fan; shading planes come from the
    // whole triangle, so colours do not shift.
    std::vector<glm::dvec2> poly = {v[0].pos, v[1].pos, v[2].pos};
    ClipAgainst(poly, 0, -1.0, -left);
    ClipAgainst(poly, 0, 1.0, right);
    ClipAgainst(poly, 1, -1.0, -top);
    ClipAgainst(poly, 1, 1.0, bottom);
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        const std::int64_t x[3] = {ToFixed(poly[0].x), ToFixed(poly[i].x), ToFixed(poly[i + 1].x)};
        const std::int64_t y[3] = {ToFixed(poly[0].y), ToFixed(poly[i].y), ToFixed(poly[i + 1].y)};
        cover(x, y);
    }
}

void DrawTriangle(const Target& t, const Vertex (&v)[3], const Texture* texture, FlatRun& run) {
    for (const Vertex& vertex : v) {
        if (!std::isfinite(vertex.pos.x) || !std::isfinite(vertex.pos.y)) return;
    }
    std::array<std::uint8_t, 4> c[3] = {v[0].color.ToRGBA8(), v[1].color.ToRGBA8(),
                                        v[2].color.ToRGBA8()};
    if (c[0][3] == 0 && c[1][3] == 0 && c[2][3] == 0) return;

    if (!texture && c[0] == c[1] && c[1] == c[2]) {
        const Src src = MakeSrc(c[0][0], c[0][1], c[0][2], c[0][3]);
        if (run.Active() && run.Colour() != src.packed) run.Flush();
        if (!run.Active()) run.Begin(src);
        Cut(t, v, [&](const std::int64_t(&x)[3], const std::int64_t(&y)[3]) { Scan(t, x, y, run); });
        return;
    }
    run.Flush();

    Shading sh;
    sh.texture = texture;
    sh.r = MakePlane(v, c[0][0], c[1][0], c[2][0]);
    sh.g = MakePlane(v, c[0][1], c[1][1], c[2][1]);
    sh.b = MakePlane(v, c[0][2], c[1][2], c[2][2]);
    sh.a = MakePlane(v, c[0][3], c[1][3], c[2][3]);
    if (texture) {
        const double w = texture->width, h = texture->height;
        sh.u = MakePlane(v, v[0].uv.x * w, v[1].uv.x * w, v[2].uv.x * w);
        sh.v = MakePlane(v, v[0].uv.y * h, v[1].uv.y * h, v[2].uv.y * h);
    }
    auto shaded = [&](auto rows) {
        Cut(t, v, [&](const std::int64_t(&x)[3], const std::int64_t(&y)[3]) { Scan(t, x, y, rows); });
    };
    if (!texture) {
        shaded(ShadedRows<Mode::Gradient>{t, sh});
    } else if (texture->filter == TextureFilter::Nearest) {
        shaded(ShadedRows<Mode::Nearest>{t, sh});
    } else {
        shaded(ShadedRows<Mode::Linear>{t, sh});
    }
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(int width, int height) { Resize(width, height); }

void SoftwareRasterizer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    color_.assign(count, 0u);
    expanded_.assign(count, 0);
    samples_.assign(count * kSamples, 0u);
    pending_.assign(count, 0);
    pendingFirst_.assign(static_cast<std::size_t>(height_), INT_MAX);
    pendingLast_.assign(static_cast<std::size_t>(height_), INT_MIN);
}

void SoftwareRasterizer::Clear(Color color) {
    const auto c = color.ToRGBA8();
    std::fill(color_.begin(), color_.end(), Pack(c[0], c[1], c[2], c[3]));
    std::fill(expanded_.begin(), expanded_.end(), 0);
}

void SoftwareRasterizer::Draw(const DrawList& list) {
    if (color_.empty()) return;
    const Target target{width_,          height_,          color_.data(),        expanded_.data(),
                        samples_.data(), pending_.data(), pendingFirst_.data(), pendingLast_.data()};
    FlatRun run(target);
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    for (const DrawBatch& batch : list.Batches()) {
        const Texture* texture = nullptr;
        if (batch.texture != 0) {
            texture = list.FindTexture(batch.texture);
            if (!texture) continue;
        }
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            Vertex v[3];
            bool valid = true;
            for (int j = 0; j < 3; ++j) {
                const int index = indices[batch.firstIndex + i + j];
                valid = valid && index >= 0 && index < batch.vertexCount;
                if (valid) v[j] = vertices[batch.firstVertex + index];
            }
            if (valid) DrawTriangle(target, v, texture, run);
        }
    }
    run.Flush();
}

std::span<const std::uint8_t> SoftwareRasterizer::Pixels() const {
    return {reinterpret_cast<const std::uint8_t*>(color_.data()), color_.size() * 4};
}

std::array<std::uint8_t, 4> SoftwareRasterizer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint32_t c = color_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)};
}

}  // namespace glowwood
