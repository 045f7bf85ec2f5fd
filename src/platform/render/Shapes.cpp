#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace glowwood {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// How far (in pixels) a curve's polygon may stray from the true curve.
constexpr float kCurveTolerance = 0.2f;
// How far the invisible rim of a glow may stray from the true ellipse.
constexpr float kGlowTolerance = 1.0f;
// Miter joins of polygon outlines are cut at this many outline widths.
constexpr float kMiterLimit = 4.0f;

// Reused between calls so that drawing a shape allocates nothing once warm.
struct Scratch {
    std::vector<glm::vec2> outer;
    std::vector<glm::vec2> inner;
    std::vector<glm::vec2> screen;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

Scratch& GetScratch() {
    thread_local Scratch scratch;
    return scratch;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0], m[0][1] * p.x + m[1][1] * p.y + m[2][1]};
}

// The largest factor by which the map stretches any direction (its largest
// singular value): a local radius r shows as at most r * MaxStretch on screen.
float MaxStretch(const glm::mat3& m) {
    const double a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const double frob = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double disc = std::sqrt(std::max(0.0, frob * frob - 4.0 * det * det));
    return static_cast<float>(std::sqrt((frob + disc) * 0.5));
}

double SignedArea(std::span<const glm::vec2> points) {
    double twice = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const glm::vec2 p = points[i];
        const glm::vec2 q = points[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return twice * 0.5;
}

double Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

bool Visible(Color c) {
    return c.a > 0.0f;
}

// Triangulates a convex contour (screen points) by sweeping down the screen from
// its top point along both sides at once: each triangle spans only the rows
// between neighbouring points, instead of the long slivers of a fan, which
// rasterizes much faster.
void PushSweep(std::vector<int>& indices, std::span<const glm::vec2> contour, int first) {
    const int n = static_cast<int>(contour.size());
    if (n < 3) return;
    int top = 0;
    for (int i = 1; i < n; ++i) {
        if (contour[i].y < contour[top].y) top = i;
    }
    int a = (top + 1) % n;      // front of the side walking forwards
    int b = (top + n - 1) % n;  // front of the side walking backwards
    indices.insert(indices.end(), {first + top, first + a, first + b});
    for (int made = 1; made < n - 2; ++made) {
        const int na = (a + 1) % n, nb = (b + n - 1) % n;
        if (contour[na].y <= contour[nb].y) {
            indices.insert(indices.end(), {first + a, first + na, first + b});
            a = na;
        } else {
            indices.insert(indices.end(), {first + a, first + nb, first + b});
            b = nb;
        }
    }
}

// Fills the contour (screen points) with one colour.
void AppendFill(Scratch& s, std::span<const glm::vec2> contour, bool convex, Color color) {
    const int first = static_cast<int>(s.vertices.size());
    for (glm::vec2 p : contour) s.vertices.push_back({p, color, {}});
    if (convex) {
        PushSweep(s.indices, contour, first);
        return;
    }
    for (int index : Shapes::Triangulate(contour)) s.indices.push_back(first + index);
}

// Draws a shape given its local outer contour and, for an outline, the inner
// contour (same length, point i of one facing point i of the other).
void EmitShape(DrawList& list, const glm::mat3& toScreen, Scratch& s, bool convex, bool outlined,
               const ShapeStyle& style) {
    s.vertices.clear();
    s.indices.clear();
    const int n = static_cast<int>(s.outer.size());
    if (n < 3) return;

    auto toScreenPoints = [&](const std::vector<glm::vec2>& local) {
        s.screen.clear();
        for (glm::vec2 p : local) s.screen.push_back(Apply(toScreen, p));
    };

    if (!outlined) {
        if (!Visible(style.fill)) return;
        toScreenPoints(s.outer);
        AppendFill(s, s.screen, convex, style.fill);
    } else {
        if (Visible(style.outline)) {
            const int first = static_cast<int>(s.vertices.size());
            for (glm::vec2 p : s.outer)
                s.vertices.push_back({Apply(toScreen, p), style.outline, {}});
            for (glm::vec2 p : s.inner)
                s.vertices.push_back({Apply(toScreen, p), style.outline, {}});
            for (int i = 0; i < n; ++i) {
                const int j = (i + 1) % n;
                const int o0 = first + i, o1 = first + j, i0 = first + n + i, i1 = first + n + j;
                s.indices.insert(s.indices.end(), {o0, o1, i1, o0, i1, i0});
            }
        }
        if (Visible(style.fill) && std::abs(SignedArea(s.inner)) > 1e-9) {
            toScreenPoints(s.inner);
            AppendFill(s, s.screen, convex, style.fill);
        }
    }
    list.AddTriangles(s.vertices, s.indices);
}

float OutlineWidth(const ShapeStyle& style, float limit) {
    if (!(style.outlineWidth > 0.0f)) return 0.0f;
    return std::min(style.outlineWidth, limit);
}

// The ellipse with radii (rx, ry) as n points, grown so that the polygon's area is
// the ellipse's (a regular n-gon of radius r has area r^2 n sin(2 pi / n) / 2).
void EllipsePoints(std::vector<glm::vec2>& out, float rx, float ry, int n) {
    out.clear();
    const float step = 2.0f * kPi / static_cast<float>(n);
    const float grow = std::sqrt(step / std::sin(step));
    for (int i = 0; i < n; ++i) {
        const float angle = step * static_cast<float>(i);
        out.push_back({rx * grow * std::cos(angle), ry * grow * std::sin(angle)});
    }
}

// A rounded rectangle contour: corner arcs of radius r around the points
// (+-centreHalf.x, +-centreHalf.y), `perCorner` (>= 2) segments each. The arc
// ends stay on the straight sides; the points between are pushed out so that each
// corner's polygon has the quarter disc's area.
void RoundedPoints(std::vector<glm::vec2>& out, glm::vec2 centreHalf, float r, int perCorner) {
    out.clear();
    const double n = perCorner;
    const double step = 0.5 * kPi / n;
    // Fan area from the corner centre: r^2 sin(step) (2k + (n - 2) k^2) / 2 = r^2 n step / 2.
    const double target = n * step / std::sin(step);
    const float grow = static_cast<float>(
        perCorner == 2 ? target / 2.0 : (std::sqrt(1.0 + (n - 2.0) * target) - 1.0) / (n - 2.0));
    static constexpr float kSigns[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 centre{kSigns[corner][0] * centreHalf.x, kSigns[corner][1] * centreHalf.y};
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
        for (int i = 0; i <= perCorner; ++i) {
            const float angle = start + static_cast<float>(step) * static_cast<float>(i);
            const float radius = (i == 0 || i == perCorner) ? r : r * grow;
            out.push_back(centre + radius * glm::vec2{std::cos(angle), std::sin(angle)});
        }
    }
}

// Moves every point of a counter-clockwise contour `width` inwards along the
// bisector of its two edges (a miter join, cut at kMiterLimit widths).
void InsetPolygon(const std::vector<glm::vec2>& outer, std::vector<glm::vec2>& inner, float width) {
    inner.clear();
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = outer[(i + n - 1) % n];
        const glm::vec2 here = outer[i];
        const glm::vec2 next = outer[(i + 1) % n];
        auto inward = [](glm::vec2 from, glm::vec2 to) {
            glm::vec2 d = to - from;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            d = len > 0.0f ? d / len : glm::vec2{0.0f, 0.0f};
            return glm::vec2{-d.y, d.x};
        };
        const glm::vec2 n1 = inward(prev, here);
        const glm::vec2 n2 = inward(here, next);
        glm::vec2 bisector = n1 + n2;
        const float len = std::sqrt(bisector.x * bisector.x + bisector.y * bisector.y);
        bisector = len > 1e-6f ? bisector / len : n1;
        const float cosHalf = std::max(bisector.x * n1.x + bisector.y * n1.y, 1.0f / kMiterLimit);
        inner.push_back(here + bisector * (width / cosHalf));
    }
}

// Copies the points without consecutive (and wrap-around) duplicates, turned
// counter-clockwise (positive area with y up). Returns false without area.
bool CleanContour(std::span<const glm::vec2> points, std::vector<glm::vec2>& out) {
    out.clear();
    for (glm::vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (out.empty() || out.back() != p) out.push_back(p);
    }
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    if (out.size() < 3) return false;
    const double area = SignedArea(out);
    if (!(std::abs(area) > 0.0)) return false;
    if (area < 0.0) std::reverse(out.begin(), out.end());
    return true;
}

// An inset contour is usable when none of its edges turned round (a band wider
// than the shape folds the inner contour over itself) and it still has area.
bool InsetHolds(const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner) {
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 o = outer[(i + 1) % n] - outer[i];
        const glm::vec2 in = inner[(i + 1) % n] - inner[i];
        if (o.x * in.x + o.y * in.y <= 0.0f) return false;
    }
    return SignedArea(inner) > 0.0;
}

void PolygonShape(DrawList& list, const glm::mat3& toScreen, std::span<const glm::vec2> points,
                  bool convex, const ShapeStyle& style) {
    Scratch& s = GetScratch();
    if (!CleanContour(points, s.outer)) return;
    float width = OutlineWidth(style, 1e30f);
    if (width > 0.0f) {
        // A band too wide for the polygon is narrowed until it fits inside it.
        constexpr int kTries = 24;
        int tries = 0;
        for (InsetPolygon(s.outer, s.inner, width); !InsetHolds(s.outer, s.inner);
             InsetPolygon(s.outer, s.inner, width)) {
            width *= 0.7f;
            if (++tries == kTries) {
                width = 0.0f;
                break;
            }
        }
    }
    EmitShape(list, toScreen, s, convex, width > 0.0f, style);
}

}  // namespace

glm::mat3 Shapes::Transform(glm::vec2 position, float rotation, glm::vec2 scale) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    glm::mat3 m(1.0f);
    m[0][0] = c * scale.x;
    m[0][1] = s * scale.x;
    m[1][0] = -s * scale.y;
    m[1][1] = c * scale.y;
    m[2][0] = position.x;
    m[2][1] = position.y;
    return m;
}

int Shapes::CircleSegments(float screenRadius) {
    constexpr int kMin = 8, kMax = 256;
    if (!(screenRadius > kCurveTolerance * 2.0f)) return kMin;
    // A chord spanning angle t strays r (1 - cos(t / 2)) from the circle.
    const float halfStep = std::acos(1.0f - kCurveTolerance / screenRadius);
    int n = static_cast<int>(std::ceil(kPi / halfStep));
    n = (n + 3) / 4 * 4;
    return std::clamp(n, kMin, kMax);
}

void Shapes::Rectangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                       const ShapeStyle& style) {
    const glm::vec2 half = glm::abs(size) * 0.5f;
    if (!(half.x > 0.0f && half.y > 0.0f)) return;
    Scratch& s = GetScratch();
    s.outer = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const float width = OutlineWidth(style, std::min(half.x, half.y));
    if (width > 0.0f) {
        const glm::vec2 in = half - width;
        s.inner = {{-in.x, -in.y}, {in.x, -in.y}, {in.x, in.y}, {-in.x, in.y}};
    }
    EmitShape(list, toScreen, s, true, width > 0.0f, style);
}

void Shapes::RoundedRectangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                              float cornerRadius, const ShapeStyle& style) {
    const glm::vec2 half = glm::abs(size) * 0.5f;
    if (!(half.x > 0.0f && half.y > 0.0f)) return;
    const float r = std::min(std::max(cornerRadius, 0.0f), std::min(half.x, half.y));
    if (!(r > 0.0f)) {
        Rectangle(list, toScreen, size, style);
        return;
    }
    const int perCorner = std::max(2, CircleSegments(r * MaxStretch(toScreen)) / 4);
    Scratch& s = GetScratch();
    const glm::vec2 centreHalf = half - r;
    RoundedPoints(s.outer, centreHalf, r, perCorner);
    const float width = OutlineWidth(style, std::min(half.x, half.y));
    if (width > 0.0f) {
        // Inside the band the corners keep their centres while the radius shrinks;
        // a band wider than the radius leaves square inner corners.
        const float innerR = std::max(r - width, 0.0f);
        RoundedPoints(s.inner, half - width - innerR, innerR, perCorner);
    }
    EmitShape(list, toScreen, s, true, width > 0.0f, style);
}

void Shapes::Ellipse(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                     const ShapeStyle& style) {
    const glm::vec2 radius = glm::abs(size) * 0.5f;
    if (!(radius.x > 0.0f && radius.y > 0.0f)) return;
    const int n = CircleSegments(std::max(radius.x, radius.y) * MaxStretch(toScreen));
    Scratch& s = GetScratch();
    EllipsePoints(s.outer, radius.x, radius.y, n);
    const float width = OutlineWidth(style, std::min(radius.x, radius.y));
    if (width > 0.0f) EllipsePoints(s.inner, radius.x - width, radius.y - width, n);
    EmitShape(list, toScreen, s, true, width > 0.0f, style);
}

void Shapes::Triangle(DrawList& list, const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b,
                      glm::vec2 c, const ShapeStyle& style) {
    const glm::vec2 points[3] = {a, b, c};
    PolygonShape(list, toScreen, points, true, style);
}

void Shapes::Polygon(DrawList& list, const glm::mat3& toScreen, std::span<const glm::vec2> points,
                     const ShapeStyle& style) {
    PolygonShape(list, toScreen, points, false, style);
}

void Shapes::Glow(DrawList& list, const glm::mat3& toScreen, glm::vec2 size, Color centre) {
    const glm::vec2 radius = glm::abs(size) * 0.5f;
    if (!(radius.x > 0.0f && radius.y > 0.0f) || !Visible(centre)) return;
    // A fan: the centre vertex has the colour, the rim vertices the same colour with
    // alpha 0, and Gouraud shading fades linearly between. The rim never shows, so
    // a coarser polygon (about 1 px from the true ellipse rather than 0.2) does.
    const int n = std::max(12, CircleSegments(std::max(radius.x, radius.y) * MaxStretch(toScreen) /
                                              (kGlowTolerance / kCurveTolerance)));
    Scratch& s = GetScratch();
    s.vertices.clear();
    s.indices.clear();
    s.vertices.push_back({Apply(toScreen, {0.0f, 0.0f}), centre, {}});
    Color rim = centre;
    rim.a = 0.0f;
    const float step = 2.0f * kPi / static_cast<float>(n);
    const float grow = std::sqrt(step / std::sin(step));  // as in EllipsePoints
    for (int i = 0; i < n; ++i) {
        const float angle = step * static_cast<float>(i);
        const glm::vec2 local{grow * radius.x * std::cos(angle), grow * radius.y * std::sin(angle)};
        s.vertices.push_back({Apply(toScreen, local), rim, {}});
        s.indices.insert(s.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    list.AddTriangles(s.vertices, s.indices);
}

std::vector<int> Shapes::Triangulate(std::span<const glm::vec2> points) {
    std::vector<int> triangles;
    // The polygon as a ring of indices without consecutive duplicates.
    std::vector<int> ring;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return triangles;
        if (ring.empty() || points[ring.back()] != points[i]) ring.push_back(i);
    }
    while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
    if (ring.size() < 3) return triangles;

    double area = 0.0;
    glm::vec2 lo = points[ring[0]], hi = lo;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2 p = points[ring[i]], q = points[ring[(i + 1) % ring.size()]];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const double extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const double epsilon = extent * extent * 1e-12;
    if (!(std::abs(area) > epsilon)) return triangles;
    if (area < 0.0) std::reverse(ring.begin(), ring.end());

    const int n = static_cast<int>(ring.size());
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto at = [&](int slot) { return points[ring[slot]]; };
    auto isEar = [&](int slot) {
        const int p = prev[slot], q = next[slot];
        const glm::vec2 a = at(p), b = at(slot), c = at(q);
        for (int r = next[q]; r != p; r = next[r]) {
            const glm::vec2 x = at(r);
            if (x == a || x == b || x == c) continue;
            if (Cross(a, b, x) >= 0.0 && Cross(b, c, x) >= 0.0 && Cross(c, a, x) >= 0.0) {
                return false;
            }
        }
        return true;
    };

    triangles.reserve(static_cast<std::size_t>(n - 2) * 3);
    int remaining = n;
    int slot = 0;
    int failures = 0;
    while (remaining > 3) {
        const int p = prev[slot], q = next[slot];
        const double turn = Cross(at(p), at(slot), at(q));
        bool clip = false;
        if (std::abs(turn) <= epsilon) {
            clip = true;  // collinear or a spike: drop it, it has no area
        } else if (turn > 0.0 && isEar(slot)) {
            triangles.insert(triangles.end(), {ring[p], ring[slot], ring[q]});
            clip = true;
        }
        if (clip) {
            next[p] = q;
            prev[q] = p;
            --remaining;
            slot = p;  // the neighbours may have just become ears
            failures = 0;
            continue;
        }
        slot = q;
        if (++failures > remaining) {
            // Not a simple polygon (it crosses itself): finish with a fan rather
            // than loop forever; the result overlaps but stays bounded.
            for (int r = next[q]; next[r] != slot; r = next[r]) {
                triangles.insert(triangles.end(), {ring[slot], ring[r], ring[next[r]]});
            }
            return triangles;
        }
    }
    const int p = prev[slot], q = next[slot];
    if (std::abs(Cross(at(p), at(slot), at(q))) > epsilon) {
        triangles.insert(triangles.end(), {ring[p], ring[slot], ring[q]});
    }
    return triangles;
}

namespace {
void HeartPoints(glm::vec2 size, std::vector<glm::vec2>& points) {
    // The classic heart curve x = 16 sin^3 t, y = 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t
    // spans x in [-16, 16] and y in [-17, 12]; it is scaled to fill the box.
    constexpr int kPoints = 72;
    points.clear();
    for (int i = 0; i < kPoints; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / kPoints;
        const float st = std::sin(t);
        const float x = 16.0f * st * st * st;
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        points.emplace_back(x / 32.0f * size.x, (y + 2.5f) / 29.0f * size.y);
    }
}
}  // namespace

void Shapes::Heart(DrawList& list, const glm::mat3& toScreen, glm::vec2 size,
                   const ShapeStyle& style) {
    // The notch between the lobes folds an inset band over, so the outline is
    // the whole heart in the outline colour under a smaller heart in the fill.
    std::vector<glm::vec2> points;
    const float width =
        std::min(style.outlineWidth, std::min(std::fabs(size.x), std::fabs(size.y)) * 0.3f);
    if (width > 0.0f && style.outline.a > 0.0f) {
        HeartPoints(size, points);
        Polygon(list, toScreen, points, ShapeStyle(style.outline));
        HeartPoints(size - glm::vec2(2.0f * width, 2.4f * width), points);
        // The point at the bottom is sharper than the lobes: the inner heart
        // sits a little higher so the band looks even.
        for (glm::vec2& p : points) p.y += 0.45f * width * (size.y < 0 ? -1.0f : 1.0f);
        Polygon(list, toScreen, points, ShapeStyle(style.fill));
        return;
    }
    HeartPoints(size, points);
    Polygon(list, toScreen, points, ShapeStyle(style.fill));
}

}  // namespace glowwood
