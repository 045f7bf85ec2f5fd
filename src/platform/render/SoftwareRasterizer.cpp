#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

// Runs of whole pixels go four at a time with SSE2 (part of every x86-64); other
// targets, or a build with GLOWWOOD_NO_SIMD, use the plain loops.
#if defined(__SSE2__) && !defined(GLOWWOOD_NO_SIMD)
#define GW_SSE2 1
#include <emmintrin.h>
#endif

// The light pass goes eight pixels a step with AVX2 on the x86-64 machines that
// have it (chosen when drawing; the code for it is built whatever the compiler's
// target).
#if defined(GW_SSE2) && defined(__x86_64__) && defined(__GNUC__)
#define GW_AVX2 1
#include <immintrin.h>
#endif

#include <glm/vec2.hpp>

namespace glowwood {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are handled as little-endian words with r in the lowest byte");

// The per-pixel helpers must inline into the row loops.
#if defined(__GNUC__)
#define GW_HOT inline __attribute__((always_inline))
#else
#define GW_HOT inline
#endif

constexpr int kSamples = 4;
constexpr unsigned kAllSamples = (1u << kSamples) - 1;
// The sample points from the pixel's top-left corner: a rotated grid with one
// sample in each quarter row and each quarter column.
constexpr double kSampleX[kSamples] = {0.375, 0.875, 0.125, 0.625};
constexpr double kSampleY[kSamples] = {0.125, 0.375, 0.625, 0.875};
// How far outside the image (in pixels) a vertex may lie before its triangle is
// clipped first, which keeps the edge arithmetic precise.
constexpr double kGuard = 4096.0;
// An entry of the pending list: pixel index, then the colour each sample got.
constexpr std::size_t kEntry = 5;

// ---------------------------------------------------------------------------
// Colours and blending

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

#if defined(GW_SSE2)
// The average of four pixels in a register, as Average4 below.
GW_HOT std::uint32_t Average4(__m128i v) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero));
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// All ones in the lanes of the samples a mask names.
alignas(16) constexpr std::uint32_t kSampleLanes[1u << kSamples][kSamples] = {
    {0, 0, 0, 0},     {~0u, 0, 0, 0},     {0, ~0u, 0, 0},     {~0u, ~0u, 0, 0},
    {0, 0, ~0u, 0},   {~0u, 0, ~0u, 0},   {0, ~0u, ~0u, 0},   {~0u, ~0u, ~0u, 0},
    {0, 0, 0, ~0u},   {~0u, 0, 0, ~0u},   {0, ~0u, 0, ~0u},   {~0u, ~0u, 0, ~0u},
    {0, 0, ~0u, ~0u}, {~0u, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
#endif

// Each channel's average over four pixels, rounded half up.
GW_HOT std::uint32_t Average4(const std::uint32_t* s) {
#if defined(GW_SSE2)
    return Average4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
#else
    std::uint32_t lo = 0x00020002u, hi = 0x00020002u;
    for (int k = 0; k < kSamples; ++k) {
        lo += s[k] & 0x00FF00FFu;
        hi += (s[k] >> 8) & 0x00FF00FFu;
    }
    return ((lo >> 2) & 0x00FF00FFu) | ((hi >> 2) & 0x00FF00FFu) << 8;
#endif
}

// ---------------------------------------------------------------------------
// The image

// The four samples of the pixels on edges live in a pool, handed out in the
// order pixels split and returned when a pixel becomes one colour again.
struct SamplePool {
    std::vector<std::uint32_t>& samples;  // four per block; the first `used` are handed out
    std::vector<std::uint32_t>& free;     // blocks to hand out again
    std::size_t& used;

    std::uint32_t Take() {
        if (!free.empty()) {
            const std::uint32_t block = free.back();
            free.pop_back();
            return block;
        }
        if (used + kSamples > samples.size()) {
            samples.resize(std::max<std::size_t>(4096, samples.size() * 2));
        }
        const auto block = static_cast<std::uint32_t>(used / kSamples);
        used += kSamples;
        return block;
    }
    std::uint32_t* At(std::uint32_t block) {
        return samples.data() + static_cast<std::size_t>(block) * kSamples;
    }
};

struct Target {
    int width;
    int height;
    int rowTop;  // the band of rows this thread draws
    int rowBottom;
    std::uint32_t* color;
    std::uint8_t* expanded;  // 1 where the pixel holds four samples
    std::uint32_t* block;    // their block in the pool, where expanded
    SamplePool* pool;
    std::uint8_t* pending;  // samples gathered by the current run, not yet blended
    std::uint32_t* slot;    // the pixel's entry in the pending list, where pending
    std::vector<std::uint32_t>* list;
    int* rowHead;             // per row: the last span of the current flat run, or -1
    std::vector<int>* spans;  // spans: lo[4], hi[4] of one triangle's row, then the next one
    std::vector<int>* rows;   // the rows holding spans
    std::vector<std::int32_t>* lightMixed;  // the light pass: the map's two rows mixed for a row
};

// Blends a source colour into the samples of one pixel named by `mask`. The
// pixel's colour is kept equal to the average of its samples at all times.
GW_HOT void Put(const Target& t, int index, const Src& s, unsigned mask) {
    if (mask == kAllSamples) {
        if (!t.expanded[index]) {
            t.color[index] = Blend(t.color[index], s);
        } else if (s.a == 255) {
            t.color[index] = s.packed;  // covered whole by an opaque colour: one colour again
            t.pool->free.push_back(t.block[index]);
            t.expanded[index] = 0;
        } else {
            std::uint32_t* smp = t.pool->At(t.block[index]);
            for (int k = 0; k < kSamples; ++k) smp[k] = Blend(smp[k], s);
            t.color[index] = Average4(smp);
        }
        return;
    }
#if defined(GW_SSE2)
    if (s.a == 255) {
        // The named samples take the colour: one masked store.
        __m128i v;
        std::uint32_t* at;
        if (!t.expanded[index]) {
            const std::uint32_t block = t.pool->Take();
            t.block[index] = block;
            t.expanded[index] = 1;
            at = t.pool->At(block);
            v = _mm_set1_epi32(static_cast<int>(t.color[index]));
        } else {
            at = t.pool->At(t.block[index]);
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        }
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(kSampleLanes[mask]));
        v = _mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(static_cast<int>(s.packed))),
                         _mm_andnot_si128(lanes, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
        t.color[index] = Average4(v);
        return;
    }
#endif
    std::uint32_t* smp;
    if (!t.expanded[index]) {
        const std::uint32_t block = t.pool->Take();
        t.block[index] = block;
        t.expanded[index] = 1;
        smp = t.pool->At(block);
        const std::uint32_t c = t.color[index];
        for (int k = 0; k < kSamples; ++k) smp[k] = c;
    } else {
        smp = t.pool->At(t.block[index]);
    }
    if (s.a == 255) {
        for (int k = 0; k < kSamples; ++k) {
            if (mask & (1u << k)) smp[k] = s.packed;
        }
    } else {
        for (int k = 0; k < kSamples; ++k) {
            if (mask & (1u << k)) smp[k] = Blend(smp[k], s);
        }
    }
    t.color[index] = Average4(smp);
}

// ---------------------------------------------------------------------------
// Runs of whole pixels

// Four consecutive bytes of a per-pixel array, all zero?
GW_HOT bool NoneOf4(const std::uint8_t* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word == 0;
}

#if defined(GW_SSE2)
// Blends four pixels (eight 16-bit channels per half) with sources given as
// premultiplied channels p (alpha lane 255 * a) and inverse alphas ia.
GW_HOT __m128i Blend4(__m128i dst, __m128i pLo, __m128i iaLo, __m128i pHi, __m128i iaHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    auto one = [&](__m128i d, __m128i p, __m128i ia) {
        __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, ia), p), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    return _mm_packus_epi16(one(_mm_unpacklo_epi8(dst, zero), pLo, iaLo),
                            one(_mm_unpackhi_epi8(dst, zero), pHi, iaHi));
}
#endif

#if defined(GW_AVX2)
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

#define GW_AVX2_FN __attribute__((target("avx2")))
#define GW_AVX2_HOT GW_AVX2_FN inline __attribute__((always_inline))

// Sixteen 16-bit channels times factors (256 is 1), rounded: (c * k + 128) >> 8.
GW_AVX2_HOT __m256i Scale16(__m256i c, __m256i k) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(c, k), _mm256_set1_epi16(128)), 8);
}

// Words of one value, 32 or 8 a step while they fit; returns how many it wrote.
GW_AVX2_FN std::size_t FillWords8(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 24), v);
    }
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    return i;
}
#endif

#if defined(GW_AVX2)
// Zero bytes, 128 a step while they fit; returns how many it wrote.
GW_AVX2_FN std::size_t ZeroBytes128(std::uint8_t* out, std::size_t count) {
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 128 <= count; i += 128) {
        for (int j = 0; j < 128; j += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + j), zero);
        }
    }
    return i;
}
#endif

// `count` zero bytes (the per-pixel flags of a band): as memset, in plain vector
// stores (memset's string instruction counts once a byte under instruction
// counters, which would hide what the rest of a frame costs).
void ZeroBytes(std::uint8_t* out, std::size_t count) {
    std::size_t i = 0;
#if defined(GW_AVX2)
    if (count >= 128 && HasAvx2()) i = ZeroBytes128(out, count);
#endif
#if defined(GW_SSE2)
    for (; i + 16 <= count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_setzero_si128());
    }
#endif
    std::memset(out + i, 0, count - i);
}

// `count` words of one value.
void FillWords(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    std::size_t i = 0;
#if defined(GW_AVX2)
    if (count >= 8 && HasAvx2()) i = FillWords8(out, count, value);
#endif
#if defined(GW_SSE2)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), v);
    }
    if (i + 4 <= count) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        i += 4;
    }
#endif
    for (; i < count; ++i) out[i] = value;
}

// An opaque run of whole pixels: one colour, however they were split before.
void Fill(const Target& t, int index, int count, std::uint32_t packed) {
    FillWords(t.color + index, static_cast<std::size_t>(count), packed);
    // Pixels that held four samples hand their blocks back (memchr leaps to each).
    std::uint8_t* e = t.expanded + index;
    std::uint8_t* const end = e + count;
    while (e < end && (e = static_cast<std::uint8_t*>(std::memchr(e, 1, end - e)))) {
        t.pool->free.push_back(t.block[e - t.expanded]);
        *e++ = 0;
    }
}

#if defined(GW_AVX2)
// Blends pixels out[0..] eight at a time with the source of BlendRun (p, ia as
// there), while eight fit in `count` and none of them holds four samples;
// returns how many it blended.
GW_AVX2_FN int BlendRun8(std::uint32_t* out, const std::uint8_t* expanded, int count, __m128i p,
                         __m128i ia) {
    const __m256i pp = _mm256_broadcastsi128_si256(p), aa = _mm256_broadcastsi128_si256(ia);
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t split;
        std::memcpy(&split, expanded + i, 8);
        if (split) break;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i lo = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), aa), pp), half);
        const __m256i hi = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), aa), pp), half);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + i),
            _mm256_packus_epi16(
                _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8),
                _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8)));
    }
    return i;
}
#endif

// A translucent run of whole pixels in one colour.
void BlendRun(const Target& t, int index, int count, const Src& s) {
    int i = 0;
#if defined(GW_SSE2)
    // Per pixel, lanes r * a, g * a, b * a, 255 * a (as in Src).
    auto lane = [](std::uint32_t v) { return static_cast<short>(static_cast<std::uint16_t>(v)); };
    const short ra = lane(s.lo), ba = lane(s.lo >> 16), ga = lane(s.hi), aa = lane(s.hi >> 16);
    const __m128i p = _mm_set_epi16(aa, ba, ga, ra, aa, ba, ga, ra);
    const __m128i ia = _mm_set1_epi16(static_cast<short>(s.inv));
#if defined(GW_AVX2)
    const bool avx2 = count >= 8 && HasAvx2();
#endif
    for (; i + 4 <= count; i += 4) {
#if defined(GW_AVX2)
        if (avx2) {
            i += BlendRun8(t.color + index + i, t.expanded + index + i, count - i, p, ia);
            if (i + 4 > count) break;
        }
#endif
        std::uint32_t* out = t.color + index + i;
        if (!NoneOf4(t.expanded + index + i)) {
            for (int j = 0; j < 4; ++j) Put(t, index + i + j, s, kAllSamples);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Blend4(d, p, ia, p, ia));
    }
#endif
    for (; i < count; ++i) Put(t, index + i, s, kAllSamples);
}

// ---------------------------------------------------------------------------
// Shading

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

GW_HOT std::uint32_t Texel(const Texture& tex, int x, int y) {
    x = std::clamp(x, 0, tex.width - 1);
    y = std::clamp(y, 0, tex.height - 1);
    std::uint32_t value;
    std::memcpy(&value, tex.rgba.data() + (static_cast<std::size_t>(y) * tex.width + x) * 4, 4);
    return value;
}

GW_HOT int Floor(float v) {
    const int i = static_cast<int>(v);
    return i - static_cast<int>(static_cast<float>(i) > v);
}

std::uint32_t SampleLinear(const Texture& tex, float u, float v) {
    u -= 0.5f;
    v -= 0.5f;
    const int x = Floor(u), y = Floor(v);
    const std::uint32_t wx =
        static_cast<std::uint32_t>((u - static_cast<float>(x)) * 256.0f + 0.5f);
    const std::uint32_t wy =
        static_cast<std::uint32_t>((v - static_cast<float>(y)) * 256.0f + 0.5f);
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

// Shades the pixels of one row from left to right by stepping the planes: the
// colour in 16.16 fixed point (rounded to the nearest byte and clamped), texture
// coordinates in floats. Scalars rather than arrays, so they stay in registers.
template <Mode M>
struct RowShader {
    std::int64_t r = 0, g = 0, b = 0, a = 0;
    std::int64_t dr = 0, dg = 0, db = 0, da = 0;
    float u = 0, v = 0, du = 0, dv = 0;
    const Texture* texture = nullptr;

    RowShader(const Shading& sh, int x, int y) {
        // floor((value + 0.5) * 65536): the offset keeps the truncation positive for
        // any value above -16384 (colour planes stay within a few hundred).
        auto fixed = [](float value) {
            return static_cast<std::int64_t>((static_cast<double>(value) + 0.5) * 65536.0 +
                                             1073741824.0) -
                   (std::int64_t{1} << 30);
        };
        auto step = [](float dx) {
            return static_cast<std::int64_t>(static_cast<double>(dx) * 65536.0);
        };
        r = fixed(sh.r.At(x, y));
        g = fixed(sh.g.At(x, y));
        b = fixed(sh.b.At(x, y));
        a = fixed(sh.a.At(x, y));
        dr = step(sh.r.dx);
        dg = step(sh.g.dx);
        db = step(sh.b.dx);
        da = step(sh.a.dx);
        if constexpr (M != Mode::Gradient) {
            u = sh.u.At(x, y);
            v = sh.v.At(x, y);
            du = sh.u.dx;
            dv = sh.v.dx;
            texture = sh.texture;
        }
    }
    void Next() {
        r += dr;
        g += dg;
        b += db;
        a += da;
        if constexpr (M != Mode::Gradient) {
            u += du;
            v += dv;
        }
    }
    static std::uint32_t Channel(std::int64_t c) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(c >> 16, 0, 255));
    }
    Src Get() const {
        const std::uint32_t cr = Channel(r), cg = Channel(g), cb = Channel(b), ca = Channel(a);
        if constexpr (M == Mode::Gradient) {
            return MakeSrc(cr, cg, cb, ca);
        } else {
            std::uint32_t texel;
            if constexpr (M == Mode::Nearest) {
                texel = Texel(*texture, Floor(u), Floor(v));
            } else {
                texel = SampleLinear(*texture, u, v);
            }
            auto tint = [](std::uint32_t t, std::uint32_t c) { return (t * c + 127) / 255; };
            return MakeSrc(tint(texel & 255, cr), tint((texel >> 8) & 255, cg),
                           tint((texel >> 16) & 255, cb), tint(texel >> 24, ca));
        }
    }
};

// ---------------------------------------------------------------------------
// Coverage

// The pixels of one row covered by one triangle: sample row k covers pixels
// lo[k]..hi[k]; pixels fullFirst..fullLast have all four samples covered (that
// range is empty, fullFirst > fullLast, when no pixel is covered whole).
struct RowCover {
    int lo[kSamples], hi[kSamples];
    int first, last;
    int fullFirst, fullLast;
};

GW_HOT unsigned MaskAt(const RowCover& c, int x) {
#if defined(GW_SSE2)
    // lo[k] <= x <= hi[k] for the four sample rows at once, as "not (lo > x or
    // x > hi)"; empty sample rows hold lo = INT_MAX, hi = INT_MIN and never match.
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.lo));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.hi));
    const __m128i v = _mm_set1_epi32(x);
    const __m128i in = _mm_andnot_si128(
        _mm_or_si128(_mm_cmpgt_epi32(lo, v), _mm_cmpgt_epi32(v, hi)), _mm_set1_epi32(-1));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(in)));
#else
    unsigned mask = 0;
    for (int k = 0; k < kSamples; ++k) {
        mask |= static_cast<unsigned>(c.lo[k] <= x && x <= c.hi[k]) << k;
    }
    return mask;
#endif
}

// Fills in first, last and the whole pixels from the sample rows' runs (at least
// one of them not empty; `all` when none is).
GW_HOT void FinishCover(RowCover& cover, bool all) {
    cover.first = std::min({cover.lo[0], cover.lo[1], cover.lo[2], cover.lo[3]});
    cover.last = std::max({cover.hi[0], cover.hi[1], cover.hi[2], cover.hi[3]});
    cover.fullFirst = cover.last + 1;
    cover.fullLast = cover.last;
    if (all) {
        const int fullFirst = std::max({cover.lo[0], cover.lo[1], cover.lo[2], cover.lo[3]});
        const int fullLast = std::min({cover.hi[0], cover.hi[1], cover.hi[2], cover.hi[3]});
        if (fullFirst <= fullLast) {
            cover.fullFirst = fullFirst;
            cover.fullLast = fullLast;
        }
    }
}

// A triangle edge as x along y, always taken from its upper end (the lower y,
// then the lower x). Two triangles sharing an edge therefore compute the very
// same crossing for every sample row, bit for bit.
struct Edge {
    double x0 = 0, y0 = 0, slope = 0;

    Edge(double ax, double ay, double bx, double by) {
        if (by < ay || (by == ay && bx < ax)) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        x0 = ax;
        y0 = ay;
        slope = by > ay ? (bx - ax) / (by - ay) : 0.0;
    }
    double At(double y) const { return x0 + (y - y0) * slope; }
};

// The first pixel whose sample at `offset` lies at or right of x, within
// lo..hi + 1.
GW_HOT int FirstAtOrRight(double x, double offset, int lo, int hi) {
    const double v = std::clamp(x - offset, static_cast<double>(lo), static_cast<double>(hi) + 1.0);
    int i = static_cast<int>(v);  // v >= 0 here, so this is floor
    i += static_cast<int>(static_cast<double>(i) < v);
    return i;
}

// Finds the coverage of a triangle (screen pixels, any winding) row by row. A
// sample belongs to the triangle when it lies in [left edge, right edge) across
// and [top, bottom) down: the top-left fill rule, so samples on an edge shared by
// two triangles go to exactly one of them.
template <class Visit>
void Scan(const Target& t, const double (&px)[3], const double (&py)[3], Visit&& visit) {
    int i0 = 0, i1 = 1, i2 = 2;  // sorted from top to bottom
    auto above = [&](int a, int b) { return py[a] < py[b] || (py[a] == py[b] && px[a] < px[b]); };
    if (above(i1, i0)) std::swap(i0, i1);
    if (above(i2, i1)) std::swap(i1, i2);
    if (above(i1, i0)) std::swap(i0, i1);
    const double x0 = px[i0], y0 = py[i0], x1 = px[i1], y1 = py[i1], x2 = px[i2], y2 = py[i2];
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (!(area != 0.0)) return;

    const Edge longEdge(x0, y0, x2, y2), upper(x0, y0, x1, y1), lower(x1, y1, x2, y2);
    const bool longOnLeft = area > 0.0;  // the middle corner lies right of the long edge

    const int rowFirst = static_cast<int>(std::max(static_cast<double>(t.rowTop), std::floor(y0)));
    const int rowLast =
        static_cast<int>(std::min(static_cast<double>(t.rowBottom), std::floor(y2)));
    const int xmin = static_cast<int>(std::max(0.0, std::floor(std::min({x0, x1, x2}))));
    const int xmax = static_cast<int>(
        std::min(static_cast<double>(t.width - 1), std::floor(std::max({x0, x1, x2}))));
    if (xmin > xmax || rowFirst > rowLast) return;

    RowCover cover;
#if defined(GW_SSE2)
    // Two sample rows at a time: the same double arithmetic as the loop below,
    // lane by lane, so the crossings come out bit for bit the same.
    const __m128d vy0 = _mm_set1_pd(y0), vy1 = _mm_set1_pd(y1), vy2 = _mm_set1_pd(y2);
    const __m128d lx = _mm_set1_pd(longEdge.x0), ly = _mm_set1_pd(longEdge.y0);
    const __m128d ls = _mm_set1_pd(longEdge.slope);
    const __m128d ux = _mm_set1_pd(upper.x0), uy = _mm_set1_pd(upper.y0);
    const __m128d us = _mm_set1_pd(upper.slope);
    const __m128d wx = _mm_set1_pd(lower.x0), wy = _mm_set1_pd(lower.y0);
    const __m128d ws = _mm_set1_pd(lower.slope);
    const __m128d lowest = _mm_set1_pd(static_cast<double>(xmin));
    const __m128d highest = _mm_set1_pd(static_cast<double>(xmax) + 1.0);
    const __m128i none = _mm_set1_epi32(INT_MAX), noneHi = _mm_set1_epi32(INT_MIN);
    const __m128i one = _mm_set1_epi32(1);
    // FirstAtOrRight for two lanes; the results in the low two ints.
    auto firstAtOrRight = [&](__m128d x, __m128d offset) {
        const __m128d v = _mm_max_pd(lowest, _mm_min_pd(_mm_sub_pd(x, offset), highest));
        const __m128i i = _mm_cvttpd_epi32(v);
        const __m128i below = _mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(i), v));
        return _mm_sub_epi32(i, _mm_shuffle_epi32(below, _MM_SHUFFLE(2, 0, 2, 0)));
    };
    // Sample rows k and k + 1: first and end in the low two ints each, and
    // whether the row lies within the triangle (all ones) in the low two ints.
    auto pairOf = [&](double row, int k, __m128i& first, __m128i& end) {
        const __m128d y = _mm_add_pd(_mm_set1_pd(row), _mm_set_pd(kSampleY[k + 1], kSampleY[k]));
        const __m128d offset = _mm_set_pd(kSampleX[k + 1], kSampleX[k]);
        const __m128d inside = _mm_and_pd(_mm_cmpge_pd(y, vy0), _mm_cmplt_pd(y, vy2));
        const __m128d xLong = _mm_add_pd(lx, _mm_mul_pd(_mm_sub_pd(y, ly), ls));
        const __m128d xUpper = _mm_add_pd(ux, _mm_mul_pd(_mm_sub_pd(y, uy), us));
        const __m128d xLower = _mm_add_pd(wx, _mm_mul_pd(_mm_sub_pd(y, wy), ws));
        const __m128d useUpper = _mm_cmplt_pd(y, vy1);
        const __m128d xShort =
            _mm_or_pd(_mm_and_pd(useUpper, xUpper), _mm_andnot_pd(useUpper, xLower));
        first = firstAtOrRight(longOnLeft ? xLong : xShort, offset);
        end = firstAtOrRight(longOnLeft ? xShort : xLong, offset);
        return _mm_shuffle_epi32(_mm_castpd_si128(inside), _MM_SHUFFLE(2, 0, 2, 0));
    };
    for (int row = rowFirst; row <= rowLast; ++row) {
        const double r = row;
        __m128i f01, e01, f23, e23;
        const __m128i in01 = pairOf(r, 0, f01, e01);
        const __m128i in23 = pairOf(r, 2, f23, e23);
        const __m128i first = _mm_unpacklo_epi64(f01, f23);
        const __m128i end = _mm_unpacklo_epi64(e01, e23);
        const __m128i has =
            _mm_and_si128(_mm_unpacklo_epi64(in01, in23), _mm_cmplt_epi32(first, end));
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(has));
        if (!mask) continue;
        const __m128i lo = _mm_or_si128(_mm_and_si128(has, first), _mm_andnot_si128(has, none));
        const __m128i hi = _mm_or_si128(_mm_and_si128(has, _mm_sub_epi32(end, one)),
                                        _mm_andnot_si128(has, noneHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cover.lo), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cover.hi), hi);
        FinishCover(cover, mask == 15);
        visit(row, cover);
    }
#else
    for (int row = rowFirst; row <= rowLast; ++row) {
        bool any = false, all = true;
        for (int k = 0; k < kSamples; ++k) {
            const double y = row + kSampleY[k];
            int lo = INT_MAX, hi = INT_MIN;
            if (y >= y0 && y < y2) {
                const double xLong = longEdge.At(y);
                const double xShort = (y < y1 ? upper : lower).At(y);
                const int first =
                    FirstAtOrRight(longOnLeft ? xLong : xShort, kSampleX[k], xmin, xmax);
                const int end =
                    FirstAtOrRight(longOnLeft ? xShort : xLong, kSampleX[k], xmin, xmax);
                if (first < end) {
                    lo = first;
                    hi = end - 1;
                }
            }
            cover.lo[k] = lo;
            cover.hi[k] = hi;
            any = any || lo <= hi;
            all = all && lo <= hi;
        }
        if (!any) continue;
        FinishCover(cover, all);
        visit(row, cover);
    }
#endif
}

// ---------------------------------------------------------------------------
// Drawing triangles

// Shades and blends a textured triangle pixel by pixel.
template <Mode M>
struct ShadedRows {
    const Target& t;
    const Shading& sh;

    void operator()(int row, const RowCover& c) const {
        RowShader<M> shader(sh, c.first, row);
        const int base = row * t.width;
        for (int x = c.first; x <= c.last; ++x, shader.Next()) {
            const bool whole = x >= c.fullFirst && x <= c.fullLast;
            const unsigned mask = whole ? kAllSamples : MaskAt(c, x);
            if (!mask) continue;
            const Src s = shader.Get();
            if (s.a != 0) Put(t, base + x, s, mask);
        }
    }
};

// The pixels of a run whose edge samples are gathered and not yet blended.
class Pending {
public:
    explicit Pending(const Target& t) : t_(t) {}

    std::uint8_t& Mask(int index) const { return t_.pending[index]; }
    // The pixel's entry (pixel index, then a colour per sample), made when it had none.
    std::uint32_t* Entry(int index) {
        std::vector<std::uint32_t>& list = *t_.list;
        if (!t_.pending[index]) {
            if (used_ + kEntry > list.size()) {
                list.resize(std::max<std::size_t>(4096 * kEntry, list.size() * 2));
            }
            t_.slot[index] = static_cast<std::uint32_t>(used_ / kEntry);
            list[used_] = static_cast<std::uint32_t>(index);
            used_ += kEntry;
        }
        return list.data() + static_cast<std::size_t>(t_.slot[index]) * kEntry;
    }
    template <class Settle>
    void Drain(Settle&& settle) {
        std::vector<std::uint32_t>& list = *t_.list;
        for (std::size_t i = 0; i < used_; i += kEntry) {
            const int index = static_cast<int>(list[i]);
            // A pixel blended early and gathered again has a newer entry: use that one.
            if (t_.pending[index] && t_.slot[index] == i / kEntry) {
                settle(index, list.data() + i);
                t_.pending[index] = 0;
            }
        }
        used_ = 0;
    }

private:
    const Target& t_;
    std::size_t used_ = 0;  // words of the list in use
};

// Consecutive triangles of one flat colour (the pieces of one shape, or tiles of
// one colour) form a run. The run keeps, row by row, the sample runs each triangle
// covers and draws them when it ends: in a row where they join end to end (as the
// pieces of a convex shape do, by the fill rule), they are drawn as one, so the
// edges inside the shape cost nothing and leave whole pixels. Rows where pieces
// overlap or leave gaps are drawn piece by piece; the samples of their edge
// pixels are gathered and blended together, and a sample covered twice within the
// run is still blended twice.
class FlatRun {
public:
    static constexpr int kSpan = 2 * kSamples + 1;  // lo[4], hi[4], next
    static constexpr int kMaxJoined = 64;           // pieces per row worth joining

    explicit FlatRun(const Target& t) : t_(t), pending_(t) {}

    bool Active() const { return active_; }
    std::uint32_t Colour() const { return src_.packed; }

    void Begin(const Src& src) {
        src_ = src;
        active_ = true;
    }

    // An axis-aligned rectangle [x0, x1) x [y0, y1) in the run's colour, drawn at
    // once (the run holds nothing else): every row inside it covers the same
    // samples, so its cover is found once; the rows its top and bottom edges
    // cross keep only the sample rows inside. The very samples its two triangles
    // would cover, by the same fill rule.
    void DrawRect(double x0, double y0, double x1, double y1) {
        const int rowFirst =
            static_cast<int>(std::max(static_cast<double>(t_.rowTop), std::floor(y0)));
        const int rowLast =
            static_cast<int>(std::min(static_cast<double>(t_.rowBottom), std::floor(y1)));
        const int xmin = static_cast<int>(std::max(0.0, std::floor(x0)));
        const int xmax =
            static_cast<int>(std::min(static_cast<double>(t_.width - 1), std::floor(x1)));
        if (xmin > xmax || rowFirst > rowLast) return;
        int lo[kSamples], hi[kSamples];
        for (int k = 0; k < kSamples; ++k) {
            lo[k] = FirstAtOrRight(x0, kSampleX[k], xmin, xmax);
            hi[k] = FirstAtOrRight(x1, kSampleX[k], xmin, xmax) - 1;
        }
        RowCover inner;
        bool innerAny = false, innerAll = true;
        for (int k = 0; k < kSamples; ++k) {
            inner.lo[k] = lo[k] <= hi[k] ? lo[k] : INT_MAX;
            inner.hi[k] = lo[k] <= hi[k] ? hi[k] : INT_MIN;
            innerAny = innerAny || lo[k] <= hi[k];
            innerAll = innerAll && lo[k] <= hi[k];
        }
        if (!innerAny) return;
        FinishCover(inner, innerAll);
        for (int row = rowFirst; row <= rowLast; ++row) {
            bool whole = true;
            for (int k = 0; k < kSamples; ++k) {
                const double y = row + kSampleY[k];
                whole = whole && y >= y0 && y < y1;
            }
            if (whole) {
                DrawFinal(row, inner);
                continue;
            }
            RowCover c;
            bool any = false, all = true;
            for (int k = 0; k < kSamples; ++k) {
                const double y = row + kSampleY[k];
                const bool in = y >= y0 && y < y1 && lo[k] <= hi[k];
                c.lo[k] = in ? lo[k] : INT_MAX;
                c.hi[k] = in ? hi[k] : INT_MIN;
                any = any || in;
                all = all && in;
            }
            if (!any) continue;
            FinishCover(c, all);
            DrawFinal(row, c);
        }
    }

    void operator()(int row, const RowCover& c) {
        std::vector<int>& spans = *t_.spans;
        if (used_ + kSpan > spans.size()) {
            spans.resize(std::max<std::size_t>(1024 * kSpan, spans.size() * 2));
        }
        int* span = spans.data() + used_;
        std::memcpy(span, c.lo, sizeof(c.lo));
        std::memcpy(span + kSamples, c.hi, sizeof(c.hi));
        span[2 * kSamples] = t_.rowHead[row];
        if (t_.rowHead[row] < 0) t_.rows->push_back(row);
        t_.rowHead[row] = static_cast<int>(used_);
        used_ += kSpan;
    }

    void Flush() {
        if (!active_) return;
        active_ = false;
        const int* spans = t_.spans->data();
        for (int row : *t_.rows) {
            if (!DrawJoined(row, spans, t_.rowHead[row])) {
                for (int at = t_.rowHead[row]; at >= 0; at = spans[at + 2 * kSamples]) {
                    RowCover piece;
                    if (Load(spans + at, piece)) Draw(row, piece);
                }
            }
            t_.rowHead[row] = -1;
        }
        t_.rows->clear();
        used_ = 0;
        pending_.Drain(
            [this](int index, const std::uint32_t*) { Settle(index, pending_.Mask(index)); });
    }

private:
    static bool Load(const int* span, RowCover& c) {
        bool any = false, all = true;
        for (int k = 0; k < kSamples; ++k) {
            c.lo[k] = span[k];
            c.hi[k] = span[kSamples + k];
            any = any || c.lo[k] <= c.hi[k];
            all = all && c.lo[k] <= c.hi[k];
        }
        if (any) FinishCover(c, all);
        return any;
    }

    // Two pieces that are the only ones of their row: drawn as one when, in every
    // sample row, they meet end to end or one of them is empty there. Otherwise
    // false, and the general join below decides.
    bool JoinTwo(int row, const int* a, const int* b) {
        if (b[2 * kSamples] >= 0) return false;  // more than two
        RowCover c;
        bool any = false, all = true;
        for (int k = 0; k < kSamples; ++k) {
            const int al = a[k], ah = a[kSamples + k], bl = b[k], bh = b[kSamples + k];
            const bool ae = al > ah, be = bl > bh;
            if (ae) {
                c.lo[k] = bl;
                c.hi[k] = bh;
            } else if (be) {
                c.lo[k] = al;
                c.hi[k] = ah;
            } else if (ah + 1 == bl) {
                c.lo[k] = al;
                c.hi[k] = bh;
            } else if (bh + 1 == al) {
                c.lo[k] = bl;
                c.hi[k] = ah;
            } else {
                return false;  // they overlap or leave a gap in this sample row
            }
            const bool has = c.lo[k] <= c.hi[k];
            any = any || has;
            all = all && has;
        }
        if (any) {
            FinishCover(c, all);
            DrawFinal(row, c);
        }
        return true;
    }

    // Draws the row's pieces together when no two of them share a sample: per
    // sample row their runs are joined end to end, and the row is cut where any
    // run begins or ends; each stretch between cuts has one sample mask and is
    // drawn as a whole (full pixels) or pixel by pixel (edge pixels, final here).
    bool DrawJoined(int row, const int* spans, int head) {
        if (head >= 0 && spans[head + 2 * kSamples] < 0) {
            // One piece alone in the row (most rows of most shapes).
            RowCover c;
            if (Load(spans + head, c)) DrawFinal(row, c);
            return true;
        }
        if (head >= 0 && JoinTwo(row, spans + head, spans + spans[head + 2 * kSamples])) {
            return true;  // two pieces end to end (a rectangle's two triangles, say)
        }
        int count = 0;
        const int* pieces[kMaxJoined];
        for (int at = head; at >= 0; at = spans[at + 2 * kSamples]) {
            if (count == kMaxJoined) return false;
            pieces[count++] = spans + at;
        }
        int lo[kSamples][kMaxJoined], hi[kSamples][kMaxJoined], runs[kSamples];
        int cuts[2 * kSamples * kMaxJoined], cutCount = 0;
        for (int k = 0; k < kSamples; ++k) {
            int n = 0;
            // The list holds the pieces newest first; taken in the order they were
            // drawn (a shape's pieces mostly run left to right), each insertion
            // mostly stays where it lands.
            // Sorted by start as one key a run (start, then end: runs that start
            // alike share samples and fail below whatever their order).
            std::uint64_t keys[kMaxJoined];
            for (int i = count - 1; i >= 0; --i) {
                const int l = pieces[i][k], h = pieces[i][kSamples + k];
                if (l > h) continue;
                const std::uint64_t key =
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(l) ^ 0x80000000u) << 32 |
                    static_cast<std::uint32_t>(h);
                int j = n++;  // insertion by start
                for (; j > 0 && keys[j - 1] > key; --j) keys[j] = keys[j - 1];
                keys[j] = key;
            }
            int joined = 0;
            for (int i = 0; i < n; ++i) {
                const int l =
                    static_cast<int>(static_cast<std::uint32_t>(keys[i] >> 32) ^ 0x80000000u);
                const int h = static_cast<int>(static_cast<std::uint32_t>(keys[i]));
                if (joined > 0 && l <= hi[k][joined - 1]) return false;  // shared samples
                if (joined > 0 && l == hi[k][joined - 1] + 1) {
                    hi[k][joined - 1] = h;
                } else {
                    lo[k][joined] = l;
                    hi[k][joined] = h;
                    ++joined;
                }
            }
            runs[k] = joined;
        }
        if (runs[0] <= 1 && runs[1] <= 1 && runs[2] <= 1 && runs[3] <= 1) {
            // One run per sample row (any convex shape): draw it as one piece.
            RowCover c;
            bool any = false, all = true;
            for (int k = 0; k < kSamples; ++k) {
                c.lo[k] = runs[k] ? lo[k][0] : INT_MAX;
                c.hi[k] = runs[k] ? hi[k][0] : INT_MIN;
                any = any || runs[k] > 0;
                all = all && runs[k] > 0;
            }
            if (any) {
                FinishCover(c, all);
                DrawFinal(row, c);
            }
            return true;
        }
        for (int k = 0; k < kSamples; ++k) {
            for (int i = 0; i < runs[k]; ++i) {
                cuts[cutCount++] = lo[k][i];
                cuts[cutCount++] = hi[k][i] + 1;
            }
        }
        std::sort(cuts, cuts + cutCount);
        cutCount = static_cast<int>(std::unique(cuts, cuts + cutCount) - cuts);
        const int base = row * t_.width;
        int at[kSamples] = {0, 0, 0, 0};
        for (int c = 0; c + 1 < cutCount; ++c) {
            const int x0 = cuts[c], x1 = cuts[c + 1] - 1;
            unsigned mask = 0;
            for (int k = 0; k < kSamples; ++k) {
                while (at[k] < runs[k] && hi[k][at[k]] < x0) ++at[k];
                if (at[k] < runs[k] && lo[k][at[k]] <= x0) mask |= 1u << k;
            }
            if (mask == kAllSamples) {
                Whole(base + x0, x1 - x0 + 1);
            } else if (mask) {
                for (int x = x0; x <= x1; ++x) Settle(base + x, mask);
            }
        }
        return true;
    }

    // `count` pixels from `index`, covered whole.
    void Whole(int index, int count) {
        if (count <= 0) return;
        if (src_.a == 255) {
            Fill(t_, index, count, src_.packed);
        } else {
            BlendRun(t_, index, count, src_);
        }
    }

    // A row cover that nothing else in the run touches: its edge pixels are final.
    void DrawFinal(int row, const RowCover& c) {
        const int base = row * t_.width;
        Whole(base + c.fullFirst, c.fullLast - c.fullFirst + 1);
        for (int x = c.first; x <= c.last; ++x) {
            if (x == c.fullFirst) x = c.fullLast + 1;
            if (x > c.last) break;
            if (const unsigned mask = MaskAt(c, x)) Settle(base + x, mask);
        }
    }

    // One piece of a row that other pieces of the run may share pixels with.
    void Draw(int row, const RowCover& c) {
        const int base = row * t_.width;
        Whole(base + c.fullFirst, c.fullLast - c.fullFirst + 1);
        Gather(base, c, c.first, std::min(c.fullFirst - 1, c.last));
        Gather(base, c, std::max(c.fullLast + 1, c.first), c.last);
    }

    void Gather(int base, const RowCover& c, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) {
            const unsigned mask = MaskAt(c, x);
            if (!mask) continue;
            const int index = base + x;
            pending_.Entry(index);
            std::uint8_t& gathered = pending_.Mask(index);
            if (gathered & mask) {  // these samples were covered already: blend those now
                Settle(index, gathered);
                gathered = static_cast<std::uint8_t>(mask);
            } else {
                gathered = static_cast<std::uint8_t>(gathered | mask);
            }
        }
    }

    void Settle(int index, unsigned mask) {
        // An opaque colour over itself changes nothing: skip the split into samples.
        if (src_.a == 255 && !t_.expanded[index] && t_.color[index] == src_.packed) return;
        Put(t_, index, src_, mask);
    }

    const Target& t_;
    Pending pending_;
    Src src_;
    bool active_ = false;
    std::size_t used_ = 0;  // ints of the span buffer in use
};

// Consecutive triangles of varying colour (a Gouraud mesh such as a glow) form a
// run too. An edge pixel of the run remembers the colour each of its samples got
// and is blended when the run ends (or when a sample is covered again). If the
// pixel was whole and its four blended samples come out nearly equal (as on the
// inner edges of a smooth mesh), it stays whole with their average; otherwise it
// keeps the four samples. Either way its colour is the exact average.
class GradientRun {
public:
    // Samples blended into a whole pixel may differ by this much and still count
    // as one colour.
    static constexpr int kWholeTolerance = 2;

    explicit GradientRun(const Target& t) : t_(t), pending_(t) {}

    bool Active() const { return active_; }
    void Begin() { active_ = true; }

    void Row(int row, const RowCover& c, const Shading& sh) {
        EdgePixels(row, c, c.first, std::min(c.fullFirst - 1, c.last), sh);
        if (c.fullFirst <= c.fullLast) WholePixels(row, c.fullFirst, c.fullLast, sh);
        EdgePixels(row, c, std::max(c.fullLast + 1, c.first), c.last, sh);
    }

    void Flush() {
        if (!active_) return;
        active_ = false;
        pending_.Drain(
            [this](int index, const std::uint32_t* entry) { BlendGathered(index, entry); });
    }

private:
    void EdgePixels(int row, const RowCover& c, int x0, int x1, const Shading& sh) {
        if (x0 > x1) return;
        RowShader<Mode::Gradient> shader(sh, x0, row);
        const int base = row * t_.width;
        for (int x = x0; x <= x1; ++x, shader.Next()) {
            const int index = base + x;
            const unsigned mask = MaskAt(c, x);
            if (!mask) continue;
            std::uint8_t& gathered = pending_.Mask(index);
            if (gathered & mask) Settle(index);  // covered twice: blend the first now
            const Src s = shader.Get();
            if (t_.expanded[index]) {
                // Four different samples already: blend them now, so that a pending
                // pixel is always a whole one.
                if (s.a != 0) Put(t_, index, s, mask);
                continue;
            }
            std::uint32_t* entry = pending_.Entry(index);
            for (int k = 0; k < kSamples; ++k) {
                if (mask & (1u << k)) entry[1 + k] = s.packed;
            }
            gathered = static_cast<std::uint8_t>(gathered | mask);
        }
    }

    // One whole pixel, after what earlier triangles of the run left pending there.
    void WholePixel(int index, const Src& s) {
        if (pending_.Mask(index)) Settle(index);
        if (s.a != 0) Put(t_, index, s, kAllSamples);
    }

    void WholePixels(int row, int x0, int x1, const Shading& sh) {
        const int base = row * t_.width;
        int x = x0;
#if defined(GW_SSE2)
        const float fy = static_cast<float>(row);
        auto start = [fy](const Plane& p) { return _mm_set1_ps(p.origin + p.dy * fy); };
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_set1_epi16(255);
        const __m128i rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        const __m128 r0 = start(sh.r), g0 = start(sh.g), b0 = start(sh.b), a0 = start(sh.a);
        const __m128 dr = _mm_set1_ps(sh.r.dx), dg = _mm_set1_ps(sh.g.dx);
        const __m128 db = _mm_set1_ps(sh.b.dx), da = _mm_set1_ps(sh.a.dx);
        const __m128 rounding = _mm_set1_ps(0.5f);
        for (; x + 4 <= x1 + 1; x += 4) {
            const int index = base + x;
            if (!NoneOf4(t_.expanded + index) || !NoneOf4(t_.pending + index)) {
                RowShader<Mode::Gradient> shader(sh, x, row);
                for (int j = 0; j < 4; ++j, shader.Next()) WholePixel(index + j, shader.Get());
                continue;
            }
            const float fx = static_cast<float>(x);
            const __m128 xs = _mm_add_ps(_mm_set1_ps(fx), _mm_set_ps(3, 2, 1, 0));
            auto channel = [&](__m128 origin, __m128 d) {
                return _mm_cvttps_epi32(
                    _mm_add_ps(_mm_add_ps(origin, _mm_mul_ps(d, xs)), rounding));
            };
            const __m128i rg = _mm_packs_epi32(channel(r0, dr), channel(g0, dg));
            const __m128i ba = _mm_packs_epi32(channel(b0, db), channel(a0, da));
            const __m128i rbrb = _mm_unpacklo_epi16(rg, ba), gaga = _mm_unpackhi_epi16(rg, ba);
            auto clamp = [&](__m128i v) { return _mm_min_epi16(_mm_max_epi16(v, zero), top); };
            const __m128i px01 = clamp(_mm_unpacklo_epi16(rbrb, gaga));  // r g b a of pixels 0, 1
            const __m128i px23 = clamp(_mm_unpackhi_epi16(rbrb, gaga));
            auto alphas = [](__m128i v) {
                return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
            };
            const __m128i a01 = alphas(px01), a23 = alphas(px23);
            auto premultiplied = [&](__m128i v, __m128i a) {
                return _mm_mullo_epi16(_mm_or_si128(_mm_and_si128(v, rgb), alpha255), a);
            };
            std::uint32_t* out = t_.color + index;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             Blend4(d, premultiplied(px01, a01), _mm_sub_epi16(top, a01),
                                    premultiplied(px23, a23), _mm_sub_epi16(top, a23)));
        }
#endif
        if (x > x1) return;
        RowShader<Mode::Gradient> shader(sh, x, row);
        for (; x <= x1; ++x, shader.Next()) WholePixel(base + x, shader.Get());
    }

    void Settle(int index) {
        BlendGathered(index, pending_.Entry(index));
        pending_.Mask(index) = 0;
    }

    static Src SourceOf(std::uint32_t packed) {
        return MakeSrc(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24);
    }

    // Blends each gathered sample with its own colour into the (whole) pixel.
    void BlendGathered(int index, const std::uint32_t* entry) {
        const unsigned mask = pending_.Mask(index);
        const std::uint32_t dst = t_.color[index];
        std::uint32_t out[kSamples];
        std::uint32_t lastColour = 0, lastBlend = dst;  // samples mostly share a colour
        for (int k = 0; k < kSamples; ++k) {
            if (!(mask & (1u << k))) {
                out[k] = dst;
                continue;
            }
            if (entry[1 + k] != lastColour) {
                lastColour = entry[1 + k];
                lastBlend = Blend(dst, SourceOf(lastColour));
            }
            out[k] = lastBlend;
        }
        const std::uint32_t average = Average4(out);
        if (NearlyEqual(out)) {
            t_.color[index] = average;
            return;
        }
        const std::uint32_t block = t_.pool->Take();
        t_.block[index] = block;
        t_.expanded[index] = 1;
        std::memcpy(t_.pool->At(block), out, sizeof(out));
        t_.color[index] = average;
    }

    static bool NearlyEqual(const std::uint32_t (&s)[kSamples]) {
        for (int shift = 0; shift < 32; shift += 8) {
            int lo = 255, hi = 0;
            for (int k = 0; k < kSamples; ++k) {
                const int c = static_cast<int>((s[k] >> shift) & 255);
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
            if (hi - lo > kWholeTolerance) return false;
        }
        return true;
    }

    const Target& t_;
    Pending pending_;
    bool active_ = false;
};

struct Runs {
    FlatRun flat;
    GradientRun gradient;
};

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

// Calls `cover(x, y)` for the triangle, clipped first when a vertex lies beyond
// the guard band around the image.
template <class Cover>
void Cut(const Target& t, const Vertex (&v)[3], Cover&& cover) {
    const double left = -kGuard, top = -kGuard;
    const double right = t.width + kGuard, bottom = t.height + kGuard;
    bool inside = true;
    for (const Vertex& vertex : v) {
        inside = inside && vertex.pos.x >= left && vertex.pos.x <= right && vertex.pos.y >= top &&
                 vertex.pos.y <= bottom;
    }
    if (inside) {
        const double x[3] = {v[0].pos.x, v[1].pos.x, v[2].pos.x};
        const double y[3] = {v[0].pos.y, v[1].pos.y, v[2].pos.y};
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
        const double x[3] = {poly[0].x, poly[i].x, poly[i + 1].x};
        const double y[3] = {poly[0].y, poly[i].y, poly[i + 1].y};
        cover(x, y);
    }
}

// A texture laid on the pixels one texel each, texel centres on pixel centres
// (glyphs snapped to whole pixels): there linear filtering gives the texels
// themselves, so the cheaper nearest sampling draws the very same pixels.
bool OneToOne(const Shading& sh) {
    auto centred = [](float v) {
        const float f = v - std::floor(v);
        return std::abs(f - 0.5f) < 1e-3f;
    };
    return std::abs(sh.u.dx - 1.0f) < 1e-4f && std::abs(sh.u.dy) < 1e-4f &&
           std::abs(sh.v.dy - 1.0f) < 1e-4f && std::abs(sh.v.dx) < 1e-4f && centred(sh.u.origin) &&
           centred(sh.v.origin);
}

void DrawTriangle(const Target& t, const Vertex (&v)[3], const Texture* texture, Runs& runs) {
    for (const Vertex& vertex : v) {
        if (!std::isfinite(vertex.pos.x) || !std::isfinite(vertex.pos.y)) return;
    }
    const std::array<std::uint8_t, 4> c[3] = {v[0].color.ToRGBA8(), v[1].color.ToRGBA8(),
                                              v[2].color.ToRGBA8()};
    if (c[0][3] == 0 && c[1][3] == 0 && c[2][3] == 0) return;

    if (!texture && c[0] == c[1] && c[1] == c[2]) {
        runs.gradient.Flush();
        FlatRun& run = runs.flat;
        const Src src = MakeSrc(c[0][0], c[0][1], c[0][2], c[0][3]);
        if (run.Active() && run.Colour() != src.packed) run.Flush();
        if (!run.Active()) run.Begin(src);
        Cut(t, v, [&](const double(&x)[3], const double(&y)[3]) { Scan(t, x, y, run); });
        return;
    }
    runs.flat.Flush();
    if (texture) runs.gradient.Flush();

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
    auto scan = [&](auto&& rows) {
        Cut(t, v, [&](const double(&x)[3], const double(&y)[3]) { Scan(t, x, y, rows); });
    };
    if (!texture) {
        GradientRun& run = runs.gradient;
        if (!run.Active()) run.Begin();
        scan([&](int row, const RowCover& cover) { run.Row(row, cover, sh); });
    } else if (texture->filter == TextureFilter::Nearest || OneToOne(sh)) {
        scan(ShadedRows<Mode::Nearest>{t, sh});
    } else {
        scan(ShadedRows<Mode::Linear>{t, sh});
    }
}

}  // namespace

// A thread's band of rows and its working memory.
struct SoftwareRasterizer::Band {
    int top = 0, bottom = -1;
    std::vector<std::uint32_t> pool;  // four samples per block
    std::vector<std::uint32_t> freeBlocks;
    std::size_t poolUsed = 0;
    std::vector<std::uint32_t> pendingList;
    std::vector<int> spans;
    std::vector<int> spanRows;
    std::vector<std::int32_t> lightMixed;
    std::vector<std::uint32_t> triangles;  // of the binned ones, those reaching these rows
    std::vector<std::uint8_t> painted;     // per row: 1 where the first shapes cover it whole
};

// Threads that wait for bands to draw; the calling thread draws one band too.
class SoftwareRasterizer::Workers {
public:
    explicit Workers(int count) {
        for (int i = 1; i < count; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    // Runs job(0) .. job(count - 1), each once, spread over the threads as they
    // come free, and returns when all are done.
    void Run(int count, const std::function<void(int)>& job) {
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            count_ = count;
            next_ = 0;
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Work(job, count);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void Work(const std::function<void(int)>& job, int count) {
        for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) job(i);
    }

    void Loop() {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job;
            int count;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
                count = count_;
            }
            Work(*job, count);
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::uint64_t generation_ = 0;
    int busy_ = 0;
    bool stop_ = false;
};

namespace {

// Rows per thread: a frame's CPU time, all threads together, is what a machine
// without a GPU pays, and every band costs a setup for each shape it cuts; a
// few threads keep that low while a 2340x1080 frame still takes a few ms.
constexpr int kRowsPerThread = 360;
constexpr int kMaxThreads = 8;
// Bands per thread: more, smaller bands even out scenes busier in some rows.
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 32;

using BinnedTriangle = SoftwareRasterizer::BinnedTriangle;
using BinnedRect = SoftwareRasterizer::BinnedRect;

// How the light map lies across the screen: pixel x samples it at
// u = (x + 0.5) * scale - 0.5 texels (scale = map width / screen width), so the
// pixels of segment s (s <= u < s + 1) mix texels s and s + 1; starts[s + 1] is
// the first pixel of segment s (starts[0] = 0 for the pixels left of the first
// texel centre, which hold texel 0, as those right of the last hold the last).
struct LightSpans {
    const int* starts = nullptr;            // map width + 1 entries
    const std::int32_t* offsets = nullptr;  // per segment: u - s at its first pixel, 0.16
    std::int32_t step = 0;                  // u per pixel, 0.16
};

#if defined(GW_AVX2)
// Pixels x.. (eight at a time, while eight fit before x1) times the factors k
// (r, g, b, a lanes, 256 is 1), as the four-pixel loops do it; returns where it
// stopped.
GW_AVX2_FN int LightConstant8(std::uint32_t* out, int x, int x1, __m128i k) {
    const __m256i kk = _mm256_broadcastsi128_si256(k);
    const __m256i zero = _mm256_setzero_si256();
    for (; x + 8 <= x1; x += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_packus_epi16(Scale16(_mm256_unpacklo_epi8(px, zero), kk),
                                                Scale16(_mm256_unpackhi_epi8(px, zero), kk)));
    }
    return x;
}

// The same with factors that step: acc is pixel x's (r, g, b, a, 16.16) and dx
// the step per pixel; acc comes back as the factors of the pixel it stopped at.
GW_AVX2_FN int LightVarying8(std::uint32_t* out, int x, int x1, __m128i& acc, __m128i dx) {
    if (x + 8 > x1) return x;
    // Each 128-bit half takes four pixels: the low half pixels x..x+3, the high
    // half x+4..x+7; a0 holds pixel 0's and 4's factors, a1 1's and 5's, ...
    const __m128i d4 = _mm_slli_epi32(dx, 2);
    const __m128i c1 = _mm_add_epi32(acc, dx), c2 = _mm_add_epi32(c1, dx);
    const __m128i c3 = _mm_add_epi32(c2, dx);
    __m256i a0 = _mm256_set_m128i(_mm_add_epi32(acc, d4), acc);
    __m256i a1 = _mm256_set_m128i(_mm_add_epi32(c1, d4), c1);
    __m256i a2 = _mm256_set_m128i(_mm_add_epi32(c2, d4), c2);
    __m256i a3 = _mm256_set_m128i(_mm_add_epi32(c3, d4), c3);
    const __m256i d8 = _mm256_broadcastsi128_si256(_mm_slli_epi32(dx, 3));
    const __m256i zero = _mm256_setzero_si256();
    for (; x + 8 <= x1; x += 8) {
        // Per half: factors of its pixels 0, 1 (for the low bytes) and 2, 3.
        const __m256i k01 =
            _mm256_packs_epi32(_mm256_srai_epi32(a0, 16), _mm256_srai_epi32(a1, 16));
        const __m256i k23 =
            _mm256_packs_epi32(_mm256_srai_epi32(a2, 16), _mm256_srai_epi32(a3, 16));
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_packus_epi16(Scale16(_mm256_unpacklo_epi8(px, zero), k01),
                                                Scale16(_mm256_unpackhi_epi8(px, zero), k23)));
        a0 = _mm256_add_epi32(a0, d8);
        a1 = _mm256_add_epi32(a1, d8);
        a2 = _mm256_add_epi32(a2, d8);
        a3 = _mm256_add_epi32(a3, d8);
    }
    acc = _mm256_castsi256_si128(a0);
    return x;
}
#endif

// Multiplies pixel px by factors k (r, g, b, a; 256 is 1): the light pass of
// builds without vector instructions.
[[maybe_unused]] GW_HOT std::uint32_t Lit(std::uint32_t px, const std::uint32_t (&k)[4]) {
    std::uint32_t o = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t v = (px >> (8 * c)) & 255;
        o |= ((v * k[c] + 128) >> 8) << (8 * c);
    }
    return o;
}

// Multiplies the band's pixels by the light map stretched over the screen with
// bilinear filtering; pixels on edges become one colour, their lit average. Per row the map's
// two rows around it are mixed; across, the light is constant between texel
// centres where two neighbours agree (most of a dark page) and is stepped
// linearly pixel by pixel where they do not.
void ApplyLight(const Target& t, const LightMap& map, const LightSpans& spans) {
    const int w = t.width;
    std::vector<std::int32_t>& mixed = *t.lightMixed;
    mixed.resize(static_cast<std::size_t>(map.width) * 4);
    const float scale = static_cast<float>(map.height) / static_cast<float>(t.height);
#if defined(GW_AVX2)
    const bool avx2 = HasAvx2();
#endif
    for (int y = t.rowTop; y <= t.rowBottom; ++y) {
        // The map's two rows around this one, mixed: factors in 16.16 (0..256).
        const float v = (static_cast<float>(y) + 0.5f) * scale - 0.5f;
        int j0 = static_cast<int>(std::floor(v));
        int wy = static_cast<int>(std::lround((v - static_cast<float>(j0)) * 256.0f));
        if (j0 < 0) {
            j0 = 0;
            wy = 0;
        } else if (j0 >= map.height - 1) {
            j0 = map.height - 1;
            wy = 0;
        }
        const std::uint8_t* a = map.rgba.data() + static_cast<std::size_t>(j0) * map.width * 4;
        const std::uint8_t* b = wy > 0 ? a + static_cast<std::size_t>(map.width) * 4 : a;
        // Four channels a texel (the fourth unused); rounded once here: a factor is
        // the whole part of its 16.16 value.
        int i = 0;
#if defined(GW_SSE2)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - wy));
            const __m128i wb = _mm_set1_epi16(static_cast<short>(wy));
            const __m128i round = _mm_set1_epi32(32768);
            for (; i + 4 <= map.width; i += 4) {
                const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 4));
                const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 4));
                auto mix = [&](__m128i x, __m128i y) {  // 16 bits: a * (256 - wy) + b * wy
                    return _mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb));
                };
                const __m128i lo = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
                const __m128i hi = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
                auto widen = [&](__m128i v) {  // v * 257 + 32768, 32 bits
                    return _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(v, 8), v), round);
                };
                std::int32_t* m = mixed.data() + i * 4;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m),
                                 widen(_mm_unpacklo_epi16(lo, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 4),
                                 widen(_mm_unpackhi_epi16(lo, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 8),
                                 widen(_mm_unpacklo_epi16(hi, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 12),
                                 widen(_mm_unpackhi_epi16(hi, zero)));
            }
        }
#endif
        for (; i < map.width; ++i) {
            for (int c = 0; c < 4; ++c) {
                mixed[i * 4 + c] = (a[i * 4 + c] * (256 - wy) + b[i * 4 + c] * wy) * 257 + 32768;
            }
        }
        std::uint32_t* out = t.color + static_cast<std::size_t>(y) * w;
        auto same = [&](int i, int j) {
            return mixed[i * 4] == mixed[j * 4] && mixed[i * 4 + 1] == mixed[j * 4 + 1] &&
                   mixed[i * 4 + 2] == mixed[j * 4 + 2];
        };
        for (int s = -1; s < map.width; ++s) {
            const int x0 = spans.starts[s + 1];
            int x1 = s + 1 < map.width ? spans.starts[s + 2] : w;
            const std::int32_t* l = mixed.data() + std::max(s, 0) * 4;
            const std::int32_t* r = mixed.data() + std::min(s + 1, map.width - 1) * 4;
            // Where the light stays the same over several texels, one span takes them all.
            if (s >= 0 && s + 1 < map.width && same(s, s + 1)) {
                while (s + 2 < map.width && same(s + 1, s + 2)) ++s;
                if (s + 2 >= map.width) s = map.width - 1;  // on to the edge, held beyond
                x1 = s + 1 < map.width ? spans.starts[s + 2] : w;
            }
            if (x0 >= x1) continue;
            // Full light at both ends (every factor 256) leaves the pixels as they are.
            auto full = [](const std::int32_t* f) {
                return (f[0] >> 16) == 256 && (f[1] >> 16) == 256 && (f[2] >> 16) == 256 &&
                       (f[3] >> 16) == 256;
            };
            if (full(l) && full(r)) continue;
            // The factor at x0 and its step per pixel, 16.16 (the fourth, alpha's,
            // stays 256: both texels hold 255 there).
            const std::int64_t u0 = s >= 0 ? spans.offsets[s] : 0;
            int x = x0;
#if defined(GW_SSE2)
            const __m128i zero = _mm_setzero_si128();
            const __m128i half = _mm_set1_epi16(128);
            auto mul = [&](__m128i c, __m128i k) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, k), half), 8);
            };
            // One pixel, by the factors in the low four lanes of kk.
            auto one = [&](int at, __m128i kk) {
                const __m128i px = _mm_cvtsi32_si128(static_cast<int>(out[at]));
                out[at] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(
                    _mm_packus_epi16(mul(_mm_unpacklo_epi8(px, zero), kk), zero)));
            };
            const __m128i lv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l));
            const __m128i rv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(lv, rv)) == 0xFFFF) {
                const __m128i lanes = _mm_srai_epi32(lv, 16);
                const __m128i kk = _mm_packs_epi32(lanes, lanes);  // two pixels' factors
#if defined(GW_AVX2)
                if (avx2) x = LightConstant8(out, x, x1, kk);
#endif
                for (; x + 4 <= x1; x += 4) {
                    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                     _mm_packus_epi16(mul(_mm_unpacklo_epi8(px, zero), kk),
                                                      mul(_mm_unpackhi_epi8(px, zero), kk)));
                }
                for (; x < x1; ++x) one(x, kk);
                continue;
            }
            // The mix never leaves the range of its two texels, so the factors stay 0..256.
            const __m128 d = _mm_cvtepi32_ps(_mm_sub_epi32(rv, lv));
            __m128i acc = _mm_add_epi32(
                lv, _mm_cvtps_epi32(_mm_mul_ps(d, _mm_set1_ps(static_cast<float>(u0) / 65536.0f))));
            const __m128i dx = _mm_cvtps_epi32(
                _mm_mul_ps(d, _mm_set1_ps(static_cast<float>(spans.step) / 65536.0f)));
#if defined(GW_AVX2)
            if (avx2) x = LightVarying8(out, x, x1, acc, dx);
#endif
            // Four pixels a step, each with its own accumulator.
            const __m128i dx4 = _mm_slli_epi32(dx, 2);
            __m128i a1 = _mm_add_epi32(acc, dx);
            __m128i a2 = _mm_add_epi32(a1, dx);
            __m128i a3 = _mm_add_epi32(a2, dx);
            for (; x + 4 <= x1; x += 4) {
                const __m128i k01 =
                    _mm_packs_epi32(_mm_srai_epi32(acc, 16), _mm_srai_epi32(a1, 16));
                const __m128i k23 = _mm_packs_epi32(_mm_srai_epi32(a2, 16), _mm_srai_epi32(a3, 16));
                const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_packus_epi16(mul(_mm_unpacklo_epi8(px, zero), k01),
                                                  mul(_mm_unpackhi_epi8(px, zero), k23)));
                acc = _mm_add_epi32(acc, dx4);
                a1 = _mm_add_epi32(a1, dx4);
                a2 = _mm_add_epi32(a2, dx4);
                a3 = _mm_add_epi32(a3, dx4);
            }
            const __m128i dx2 = _mm_add_epi32(dx, dx);
            for (; x + 2 <= x1; x += 2) {
                const __m128i kk = _mm_packs_epi32(_mm_srai_epi32(acc, 16),
                                                   _mm_srai_epi32(_mm_add_epi32(acc, dx), 16));
                const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + x));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                                 _mm_packus_epi16(mul(_mm_unpacklo_epi8(px, zero), kk), zero));
                acc = _mm_add_epi32(acc, dx2);
            }
            if (x < x1) {
                const __m128i lanes = _mm_srai_epi32(acc, 16);
                one(x, _mm_packs_epi32(lanes, lanes));
            }
#else
            std::int32_t at[4], step[4];
            for (int c = 0; c < 4; ++c) {
                const std::int64_t d = r[c] - l[c];
                at[c] = l[c] + static_cast<std::int32_t>((d * u0 + 32768) >> 16);
                step[c] = static_cast<std::int32_t>((d * spans.step + 32768) >> 16);
            }
            for (; x < x1; ++x) {
                const std::int32_t n = x - x0;
                std::uint32_t k[4];
                for (int c = 0; c < 4; ++c) {
                    k[c] =
                        static_cast<std::uint32_t>(std::clamp((at[c] + step[c] * n) >> 16, 0, 256));
                }
                out[x] = Lit(out[x], k);
            }
#endif
        }
    }
    // Edge pixels become one colour, their lit average: what is drawn after the
    // light (the UI) blends over that, as it would over each sample alike.
    ZeroBytes(t.expanded + static_cast<std::size_t>(t.rowTop) * w,
              static_cast<std::size_t>(t.rowBottom - t.rowTop + 1) * w);
    t.pool->free.clear();
    t.pool->used = 0;
}

// Marks the band's rows that its first shapes paint over whole before anything
// else is drawn there: opaque plain rectangles as wide as the image (a page's
// sky bands), drawn before the light pass. Every sample of those rows gets its
// colour from them, so clearing the rows first would change nothing.
void PaintedOver(SoftwareRasterizer::Band& band, const std::vector<BinnedTriangle>& triangles,
                 const std::vector<BinnedRect>& rects, int lightBatch, int width) {
    band.painted.assign(static_cast<std::size_t>(band.bottom - band.top + 1), 0);
    for (std::uint32_t k : band.triangles) {
        const BinnedTriangle& tri = triangles[k];
        if (tri.rect < 0 || (lightBatch >= 0 && tri.batch >= lightBatch)) break;
        const BinnedRect& r = rects[static_cast<std::size_t>(tri.rect)];
        if (r.rgba[3] != 255 || !(r.x0 <= 0.0f) || !(r.x1 >= static_cast<float>(width))) break;
        // The rows all of whose sample rows lie in [y0, y1), as the rectangle draws them.
        const int first = static_cast<int>(std::clamp(
            std::floor(r.y0), static_cast<float>(band.top), static_cast<float>(band.bottom + 1)));
        const int last = static_cast<int>(std::clamp(
            std::floor(r.y1), static_cast<float>(band.top - 1), static_cast<float>(band.bottom)));
        for (int row = first; row <= last; ++row) {
            bool whole = true;
            for (int s = 0; s < kSamples; ++s) {
                const double y = row + kSampleY[s];
                whole = whole && y >= r.y0 && y < r.y1;
            }
            if (whole) band.painted[static_cast<std::size_t>(row - band.top)] = 1;
        }
    }
}

// Draws the triangles of one band, in the list's order: `mine` are the ones
// (of all of `triangles`) that reach its rows.
void DrawBand(const DrawList& list, const Target& target, const LightSpans* lightSpans,
              const std::vector<BinnedTriangle>& triangles, const std::vector<BinnedRect>& rects,
              const std::vector<std::uint32_t>& mine) {
    Runs runs{FlatRun(target), GradientRun(target)};
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    const std::vector<DrawBatch>& batches = list.Batches();
    const LightMap& light = list.Light();
    const int lightBatch = light.Active() && lightSpans ? light.batch : -1;
    bool lit = false;
    auto lightUp = [&] {
        runs.flat.Flush();
        runs.gradient.Flush();
        ApplyLight(target, light, *lightSpans);
        lit = true;
    };
    int batchIndex = -1;
    const Texture* texture = nullptr;
    int shape = -1;
    for (std::uint32_t k : mine) {
        const BinnedTriangle& tri = triangles[k];
        if (lightBatch >= 0 && !lit && tri.batch >= lightBatch) lightUp();
        if (tri.batch != batchIndex) {
            batchIndex = tri.batch;
            const DrawBatch& batch = batches[static_cast<std::size_t>(batchIndex)];
            texture = batch.texture != 0 ? list.FindTexture(batch.texture) : nullptr;
        }
        // A gradient run ends with its shape, while the sums it gathered are still
        // in cache; a flat run goes on while the colour stays (tiles of one colour
        // merge, and so do pieces of a colour with triangles of other bands between).
        if (tri.shape != shape) {
            shape = tri.shape;
            runs.gradient.Flush();
            runs.flat.Flush();
        }
        const DrawBatch& batch = batches[static_cast<std::size_t>(batchIndex)];
        if (batch.texture != 0 && !texture) continue;  // a texture the list does not know
        if (tri.rect >= 0) {
            const BinnedRect& r = rects[static_cast<std::size_t>(tri.rect)];
            runs.flat.Flush();
            runs.flat.Begin(MakeSrc(r.rgba[0], r.rgba[1], r.rgba[2], r.rgba[3]));
            runs.flat.DrawRect(r.x0, r.y0, r.x1, r.y1);
            runs.flat.Flush();
            continue;
        }
        Vertex v[3];
        for (int j = 0; j < 3; ++j) v[j] = vertices[batch.firstVertex + indices[tri.first + j]];
        DrawTriangle(target, v, texture, runs);
    }
    if (lightBatch >= 0 && !lit) lightUp();
    runs.flat.Flush();
    runs.gradient.Flush();
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(int width, int height, int threads)
    : askedThreads_(std::max(threads, 0)) {
    Resize(width, height);
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    color_.assign(count, 0u);
    expanded_.assign(count, 0);
    block_.assign(count, 0u);
    pending_.assign(count, 0);
    pendingSlot_.assign(count, 0u);
    rowHead_.assign(static_cast<std::size_t>(height_), -1);

    int threads = askedThreads_;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;  // a browser build without threads draws on the page's one thread
#endif
    if (threads == 0) {
        const int machine = static_cast<int>(std::thread::hardware_concurrency());
        threads =
            std::min({std::max(machine, 1), kMaxThreads, std::max(height_ / kRowsPerThread, 1)});
    }
    threads_ = std::max(1, std::min(threads, std::max(height_, 1)));
    const int bands =
        threads_ == 1
            ? 1
            : std::max(threads_, std::min(threads_ * kBandsPerThread, height_ / kMinBandRows));
    bands_.clear();
    rowBand_.assign(static_cast<std::size_t>(height_), 0);
    for (int i = 0; i < bands; ++i) {
        auto band = std::make_unique<Band>();
        band->top = height_ * i / bands;
        band->bottom = height_ * (i + 1) / bands - 1;
        for (int r = band->top; r <= band->bottom; ++r) rowBand_[static_cast<std::size_t>(r)] = i;
        bands_.push_back(std::move(band));
    }
    workers_.reset();
    if (threads_ > 1) workers_ = std::make_unique<Workers>(threads_);
}

void SoftwareRasterizer::Clear(Color color) {
    const auto c = color.ToRGBA8();
    std::fill(color_.begin(), color_.end(), Pack(c[0], c[1], c[2], c[3]));
    std::fill(expanded_.begin(), expanded_.end(), 0);
    for (auto& band : bands_) {
        band->poolUsed = 0;
        band->freeBlocks.clear();
    }
}

void SoftwareRasterizer::Draw(const DrawList& list) {
    Draw(list, nullptr);
}

void SoftwareRasterizer::ClearAndDraw(const DrawList& list) {
    const auto c = list.ClearColor().ToRGBA8();
    const std::uint32_t packed = Pack(c[0], c[1], c[2], c[3]);
    if (list.Empty() && !list.Light().Active()) {
        Clear(list.ClearColor());
        return;
    }
    Draw(list, &packed);
}

void SoftwareRasterizer::Draw(const DrawList& list, const std::uint32_t* clear) {
    if (color_.empty() || (list.Empty() && !list.Light().Active())) return;
    // Where the light map's texels lie across the screen (the same for every band).
    const LightMap& light = list.Light();
    LightSpans spans;
    const LightSpans* lightSpans = nullptr;
    if (light.Active() &&
        light.rgba.size() == static_cast<std::size_t>(light.width) * light.height * 4) {
        lightStarts_.resize(static_cast<std::size_t>(light.width) + 1);
        lightOffsets_.resize(static_cast<std::size_t>(light.width));
        const double scale = static_cast<double>(light.width) / static_cast<double>(width_);
        spans.step = static_cast<std::int32_t>(std::lround(scale * 65536.0));
        lightStarts_[0] = 0;
        int x = 0;
        for (int s = 0; s < light.width; ++s) {
            // The first pixel with u >= s, and how far past s it samples.
            auto u = [&](int px) { return (static_cast<double>(px) + 0.5) * scale - 0.5; };
            while (x < width_ && u(x) < static_cast<double>(s)) ++x;
            lightStarts_[static_cast<std::size_t>(s) + 1] = x;
            lightOffsets_[static_cast<std::size_t>(s)] = static_cast<std::int32_t>(
                std::lround(std::clamp(u(x) - static_cast<double>(s), 0.0, 1.0) * 65536.0));
        }
        spans.starts = lightStarts_.data();
        spans.offsets = lightOffsets_.data();
        lightSpans = &spans;
    }
    Bin(list);
    const int lightBatch = lightSpans ? light.batch : -1;
    auto drawBand = [&](int index) {
        Band& band = *bands_[index];
        if (clear) {
            // Each band clears its own rows (in parallel, and into its own cache),
            // except those its first shapes paint over whole anyway.
            const std::size_t from = static_cast<std::size_t>(band.top) * width_;
            const std::size_t to = static_cast<std::size_t>(band.bottom + 1) * width_;
            PaintedOver(band, binned_, rects_, lightBatch, width_);
            for (int row = band.top; row <= band.bottom;) {
                int next = row;
                while (next <= band.bottom && !band.painted[next - band.top]) ++next;
                if (next > row) {
                    FillWords(color_.data() + static_cast<std::size_t>(row) * width_,
                              static_cast<std::size_t>(next - row) * width_, *clear);
                }
                while (next <= band.bottom && band.painted[next - band.top]) ++next;
                row = next;
            }
            ZeroBytes(expanded_.data() + from, to - from);
            band.poolUsed = 0;
            band.freeBlocks.clear();
        }
        SamplePool pool{band.pool, band.freeBlocks, band.poolUsed};
        const Target target{width_,
                            height_,
                            band.top,
                            band.bottom,
                            color_.data(),
                            expanded_.data(),
                            block_.data(),
                            &pool,
                            pending_.data(),
                            pendingSlot_.data(),
                            &band.pendingList,
                            rowHead_.data(),
                            &band.spans,
                            &band.spanRows,
                            &band.lightMixed};
        DrawBand(list, target, lightSpans, binned_, rects_, band.triangles);
    };
    if (workers_) {
        workers_->Run(static_cast<int>(bands_.size()), drawBand);
    } else {
        drawBand(0);
    }
}

namespace {

// Whether the shape of two triangles (indices at `first`, within the batch) is
// one flat-coloured axis-aligned rectangle, as Shapes::Rectangle makes them;
// if so, its corners and colour.
bool PlainRectangle(const DrawList& list, const DrawBatch& batch, int first,
                    SoftwareRasterizer::BinnedRect& out) {
    if (batch.texture != 0) return false;
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    const Vertex* v[6];
    for (int j = 0; j < 6; ++j) {
        const int index = indices[first + j];
        if (index < 0 || index >= batch.vertexCount) return false;
        v[j] = &vertices[batch.firstVertex + index];
    }
    float x0 = v[0]->pos.x, x1 = x0, y0 = v[0]->pos.y, y1 = y0;
    for (const Vertex* p : v) {
        if (!std::isfinite(p->pos.x) || !std::isfinite(p->pos.y)) return false;
        if (!(p->color == v[0]->color)) return false;
        x0 = std::min(x0, p->pos.x);
        x1 = std::max(x1, p->pos.x);
        y0 = std::min(y0, p->pos.y);
        y1 = std::max(y1, p->pos.y);
    }
    // Every corner on the box, each triangle a half of it with the corners of
    // one diagonal shared: then the two cover the box and nothing more.
    auto corner = [&](const Vertex* p) {
        return (p->pos.x == x0 || p->pos.x == x1) && (p->pos.y == y0 || p->pos.y == y1);
    };
    for (const Vertex* p : v)
        if (!corner(p)) return false;
    auto area = [](const Vertex* a, const Vertex* b, const Vertex* c) {
        return std::abs((b->pos.x - a->pos.x) * (c->pos.y - a->pos.y) -
                        (c->pos.x - a->pos.x) * (b->pos.y - a->pos.y));
    };
    // (Twice a triangle's area: a half of the box gives the box's area.)
    const float box = (x1 - x0) * (y1 - y0);
    if (!(box > 0.0f)) return false;
    if (std::abs(area(v[0], v[1], v[2]) - box) > 1e-4f * box ||
        std::abs(area(v[3], v[4], v[5]) - box) > 1e-4f * box) {
        return false;
    }
    // The two halves share exactly one diagonal: their third corners differ.
    int shared = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (v[a]->pos == v[b]->pos) ++shared;
    if (shared != 2) return false;
    out.x0 = x0;
    out.y0 = y0;
    out.x1 = x1;
    out.y1 = y1;
    out.rgba = v[0]->color.ToRGBA8();
    return out.rgba[3] != 0;
}

}  // namespace

void SoftwareRasterizer::Bin(const DrawList& list) {
    // Every triangle goes to the bands whose rows it reaches (its samples lie in
    // rows floor(top) to floor(bottom)); triangles with indices out of their batch
    // or corners that are not numbers go nowhere. A shape that is one plain
    // rectangle goes as a whole.
    binned_.clear();
    rects_.clear();
    for (auto& band : bands_) band->triangles.clear();
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    const std::vector<int>& shapeStarts = list.ShapeStarts();
    std::size_t nextShape = 0;
    int shape = -1;
    int batchIndex = 0;
    auto toBands = [&](float top, float bottom, std::uint32_t at) {
        const int rowTop = static_cast<int>(std::max(top, 0.0f));
        const int rowBottom = std::min(static_cast<int>(bottom), height_ - 1);
        for (int b = rowBand_[static_cast<std::size_t>(rowTop)];
             b <= rowBand_[static_cast<std::size_t>(rowBottom)]; ++b) {
            bands_[static_cast<std::size_t>(b)]->triangles.push_back(at);
        }
    };
    for (const DrawBatch& batch : list.Batches()) {
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            const int first = batch.firstIndex + i;
            bool starts = false;
            while (nextShape < shapeStarts.size() && shapeStarts[nextShape] <= first) {
                ++nextShape;
                ++shape;
                starts = true;
            }
            // A shape of exactly two triangles that make a plain rectangle.
            const int shapeEnd =
                nextShape < shapeStarts.size()
                    ? std::min(shapeStarts[nextShape], batch.firstIndex + batch.indexCount)
                    : batch.firstIndex + batch.indexCount;
            BinnedRect rect;
            if (starts && shapeEnd - first == 6 && PlainRectangle(list, batch, first, rect)) {
                i += 3;  // both triangles
                if (!(rect.y1 >= 0.0f) || !(rect.y0 < static_cast<float>(height_))) continue;
                const auto at = static_cast<std::uint32_t>(binned_.size());
                binned_.push_back({first, batchIndex, shape, static_cast<int>(rects_.size())});
                rects_.push_back(rect);
                toBands(rect.y0, rect.y1, at);
                continue;
            }
            float top = 0, bottom = 0;
            bool valid = true;
            for (int j = 0; j < 3; ++j) {
                const int index = indices[first + j];
                valid = valid && index >= 0 && index < batch.vertexCount;
                if (!valid) break;
                const float y = vertices[batch.firstVertex + index].pos.y;
                top = j == 0 ? y : std::min(top, y);
                bottom = j == 0 ? y : std::max(bottom, y);
            }
            if (!valid || !(bottom >= 0.0f) || !(top < static_cast<float>(height_))) continue;
            const auto at = static_cast<std::uint32_t>(binned_.size());
            binned_.push_back({first, batchIndex, shape, -1});
            toBands(top, bottom, at);
        }
        ++batchIndex;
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
