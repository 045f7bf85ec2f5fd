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

Src MakeSrc(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    Src s;
    s.packed = Pack(r, g, b, a);
    s.lo = r * a | (b * a) << 16;
    s.hi = g * a | (255u * a) << 16;
    s.inv = 255u - a;
    s.a = a;
    return s;
}

// Every 16-bit lane x (at most 255 * 255) divided by 255 and rounded, exactly.
std::uint32_t Div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Straight-alpha "over": rgb = src * a + dst * (1 - a), alpha = a + dst.a * (1 - a).
std::uint32_t Blend(std::uint32_t dst, const Src& s) {
    const std::uint32_t lo = (dst & 0x00FF00FFu) * s.inv + s.lo;
    const std::uint32_t hi = ((dst >> 8) & 0x00FF00FFu) * s.inv + s.hi;
    return Div255Lanes(lo) | Div255Lanes(hi) << 8;
}

std::uint32_t Average4(const std::uint32_t* s) {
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
};

// Blends a source colour into the samples of one pixel named by `mask`.
inline void Put(const Target& t, int index, const Src& s, unsigned mask) {
    std::uint32_t* smp = t.samples + static_cast<std::size_t>(index) * kSamples;
    if (mask == kAllSamples) {
        if (!t.expanded[index]) {
            t.color[index] = Blend(t.color[index], s);
        } else if (s.a == 255) {
            t.color[index] = s.packed;  // covered whole by an opaque colour: one colour again
            t.expanded[index] = 0;
        } else {
            for (int k = 0; k < kSamples; ++k) smp[k] = Blend(smp[k], s);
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
}

enum class Mode { Flat, Gradient, Nearest, Linear };

// An attribute that varies linearly over the screen: value at the centre of
// pixel (x, y) is origin + dx * x + dy * y.
struct Plane {
    float origin = 0, dx = 0, dy = 0;
    float At(int x, int y) const {
        return origin + dx * static_cast<float>(x) + dy * static_cast<float>(y);
    }
};

struct Shading {
    Src flat;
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

std::uint32_t ToChannel(float v) {
    v = std::clamp(v, 0.0f, 255.0f);
    return static_cast<std::uint32_t>(v + 0.5f);
}

std::uint32_t Texel(const Texture& tex, int x, int y) {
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
Src Shade(const Shading& sh, int x, int y) {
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

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// floor(n / d) for n = n0 + row * step, stepped one row at a time without
// dividing: n = q * d + r with 0 <= r < d.
struct Stepper {
    std::int64_t q = 0, r = 0, qs = 0, rs = 0, d = 1;

    void Init(std::int64_t n, std::int64_t step, std::int64_t divisor) {
        d = divisor;
        q = FloorDiv(n, d);
        r = n - q * d;
        qs = FloorDiv(step, d);
        rs = step - qs * d;
    }
    void Step() {
        q += qs;
        r += rs;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
    std::int64_t Floor() const { return q; }
    std::int64_t Ceil() const { return q + (r != 0 ? 1 : 0); }
};

enum class Bound { Lower, Upper, Level };

template <Mode M>
void FillSpan(const Target& t, int y, int x0, int x1, const Shading& sh) {
    const int row = y * t.width;
    if constexpr (M == Mode::Flat) {
        if (sh.flat.a == 255) {
            std::fill(t.color + row + x0, t.color + row + x1 + 1, sh.flat.packed);
            std::memset(t.expanded + row + x0, 0, static_cast<std::size_t>(x1 - x0 + 1));
            return;
        }
        for (int x = x0; x <= x1; ++x) Put(t, row + x, sh.flat, kAllSamples);
    } else {
        for (int x = x0; x <= x1; ++x) {
            const Src s = Shade<M>(sh, x, y);
            if (s.a != 0) Put(t, row + x, s, kAllSamples);
        }
    }
}

template <Mode M>
void EdgePixels(const Target& t, int y, int x0, int x1, const int (&lo)[kSamples],
                const int (&hi)[kSamples], const Shading& sh) {
    const int row = y * t.width;
    for (int x = x0; x <= x1; ++x) {
        unsigned mask = 0;
        for (int k = 0; k < kSamples; ++k) {
            mask |= static_cast<unsigned>(lo[k] <= x && x <= hi[k]) << k;
        }
        if (mask == 0) continue;
        if constexpr (M == Mode::Flat) {
            Put(t, row + x, sh.flat, mask);
        } else {
            const Src s = Shade<M>(sh, x, y);
            if (s.a != 0) Put(t, row + x, s, mask);
        }
    }
}

// Covers one triangle given in 1/256 pixels (any winding). Each of the four
// sample rows of a pixel row crosses the triangle in one run of pixels; the run
// ends come from the edge equations, stepped row by row in exact integers.
template <Mode M>
void Rasterize(const Target& t, const std::int64_t (&px)[3], const std::int64_t (&py)[3],
               const Shading& sh) {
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
        for (int k = 0; k < kSamples; ++k) {
            // W(px) = c + a * kSub * px must be >= 0 for pixel px of this sample row.
            const std::int64_t c = a * (kSampleX[k] - x[e]) +
                                   b * (static_cast<std::int64_t>(ymin) * kSub + kSampleY[k] - y[e]) -
                                   bias;
            if (a > 0) {
                bound[e] = Bound::Lower;  // px >= ceil(-c / (a * kSub))
                steps[e][k].Init(-c, -b * kSub, a * kSub);
            } else if (a < 0) {
                bound[e] = Bound::Upper;  // px <= floor(c / (-a * kSub))
                steps[e][k].Init(c, b * kSub, -a * kSub);
            } else {
                bound[e] = Bound::Level;  // every pixel or none
                steps[e][k].Init(c, b * kSub, 1);
            }
        }
    }

    for (int row = ymin; row <= ymax; ++row) {
        int lo[kSamples], hi[kSamples];
        for (int k = 0; k < kSamples; ++k) {
            std::int64_t l = xmin, h = xmax;
            for (int e = 0; e < 3; ++e) {
                Stepper& s = steps[e][k];
                switch (bound[e]) {
                    case Bound::Lower: l = std::max(l, s.Ceil()); break;
                    case Bound::Upper: h = std::min(h, s.Floor()); break;
                    case Bound::Level:
                        if (s.Floor() < 0) h = l - 1;
                        break;
                }
                s.Step();
            }
            if (l > h) {
                l = INT_MAX;
                h = INT_MIN;
            }
            lo[k] = static_cast<int>(l);
            hi[k] = static_cast<int>(h);
        }
        const int first = std::min({lo[0], lo[1], lo[2], lo[3]});
        const int last = std::max({hi[0], hi[1], hi[2], hi[3]});
        if (first > last) continue;
        const int fullFirst = std::max({lo[0], lo[1], lo[2], lo[3]});
        const int fullLast = std::min({hi[0], hi[1], hi[2], hi[3]});
        if (fullFirst <= fullLast) {
            EdgePixels<M>(t, row, first, fullFirst - 1, lo, hi, sh);
            FillSpan<M>(t, row, fullFirst, fullLast, sh);
            EdgePixels<M>(t, row, fullLast + 1, last, lo, hi, sh);
        } else {
            EdgePixels<M>(t, row, first, last, lo, hi, sh);
        }
    }
}

using RasterFn = void (*)(const Target&, const std::int64_t (&)[3], const std::int64_t (&)[3],
                          const Shading&);

RasterFn RasterFor(Mode mode) {
    switch (mode) {
        case Mode::Flat: return &Rasterize<Mode::Flat>;
        case Mode::Gradient: return &Rasterize<Mode::Gradient>;
        case Mode::Nearest: return &Rasterize<Mode::Nearest>;
        case Mode::Linear: return &Rasterize<Mode::Linear>;
    }
    return &Rasterize<Mode::Flat>;
}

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

void DrawTriangle(const Target& t, const Vertex (&v)[3], const Texture* texture) {
    for (const Vertex& vertex : v) {
        if (!std::isfinite(vertex.pos.x) || !std::isfinite(vertex.pos.y)) return;
    }
    std::array<std::uint8_t, 4> c[3] = {v[0].color.ToRGBA8(), v[1].color.ToRGBA8(),
                                        v[2].color.ToRGBA8()};
    if (c[0][3] == 0 && c[1][3] == 0 && c[2][3] == 0) return;

    Shading sh;
    Mode mode;
    if (texture) {
        mode = texture->filter == TextureFilter::Nearest ? Mode::Nearest : Mode::Linear;
        sh.texture = texture;
    } else if (c[0] == c[1] && c[1] == c[2]) {
        mode = Mode::Flat;
        sh.flat = MakeSrc(c[0][0], c[0][1], c[0][2], c[0][3]);
    } else {
        mode = Mode::Gradient;
    }
    if (mode != Mode::Flat) {
        sh.r = MakePlane(v, c[0][0], c[1][0], c[2][0]);
        sh.g = MakePlane(v, c[0][1], c[1][1], c[2][1]);
        sh.b = MakePlane(v, c[0][2], c[1][2], c[2][2]);
        sh.a = MakePlane(v, c[0][3], c[1][3], c[2][3]);
    }
    if (texture) {
        const double w = texture->width, h = texture->height;
        sh.u = MakePlane(v, v[0].uv.x * w, v[1].uv.x * w, v[2].uv.x * w);
        sh.v = MakePlane(v, v[0].uv.y * h, v[1].uv.y * h, v[2].uv.y * h);
    }
    const RasterFn raster = RasterFor(mode);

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
        raster(t, x, y, sh);
        return;
    }
    // A vertex far off screen: cover the part within the guard band as a fan. The
    // shading planes still come from the whole triangle, so colours do not shift.
    std::vector<glm::dvec2> poly = {v[0].pos, v[1].pos, v[2].pos};
    ClipAgainst(poly, 0, -1.0, -left);
    ClipAgainst(poly, 0, 1.0, right);
    ClipAgainst(poly, 1, -1.0, -top);
    ClipAgainst(poly, 1, 1.0, bottom);
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        const std::int64_t x[3] = {ToFixed(poly[0].x), ToFixed(poly[i].x), ToFixed(poly[i + 1].x)};
        const std::int64_t y[3] = {ToFixed(poly[0].y), ToFixed(poly[i].y), ToFixed(poly[i + 1].y)};
        raster(t, x, y, sh);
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
}

void SoftwareRasterizer::Clear(Color color) {
    const auto c = color.ToRGBA8();
    std::fill(color_.begin(), color_.end(), Pack(c[0], c[1], c[2], c[3]));
    std::fill(expanded_.begin(), expanded_.end(), 0);
}

void SoftwareRasterizer::Draw(const DrawList& list) {
    if (color_.empty()) return;
    const Target target{width_, height_, color_.data(), expanded_.data(), samples_.data()};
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
            if (valid) DrawTriangle(target, v, texture);
        }
    }
    // Pixels on edges hold four samples: their average is the image.
    const std::size_t count = color_.size();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, expanded_.data() + i, 8);
        if (word == 0) continue;
        for (std::size_t j = i; j < i + 8; ++j) {
            if (expanded_[j]) color_[j] = Average4(samples_.data() + j * kSamples);
        }
    }
    for (; i < count; ++i) {
        if (expanded_[i]) color_[i] = Average4(samples_.data() + i * kSamples);
    }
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
