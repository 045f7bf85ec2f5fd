#!/usr/bin/env python3
"""The look of the pages, shared by every page generator (see docs/art.md).

A page asks for its chapter's art by chapter name ("forest", "cave", "lake", "ruins", "night")
and a variant (its page index), so that every page of a chapter shares one palette and one
shape language while no two pages open on the same frame:

    objs = art.backdrop("forest", x0, x1, 3, cam_start, cam_top=5.8)   # sky, three layers, theme
    objs += art.motes("forest", x0, x1, 3)                              # things drifting in the air
    objs.append(art.ambient("forest", 3))                               # the page's darkness
    camera background: art.sky_colour("forest")

(tools/pages/chapter1.py's look() does all of it from a page's terrain.)

Props and lights for pages to set about: hero_light() (the faint light the character carries),
spike_row() (the teeth of spikes whose collider a page builds itself), floating_island(),
portal_frame(), machine_parts() and machine_light(), lantern(), mushroom(), light(). The
templates (Box, PressureButton, Spikes, the signs, Lamp, Elevator, MovingLift, Portal, Tree) are
drawn the same way. Shapes: spr() and poly() make sprites, pine(), ridge(), cog_points(),
arch(), blob_points() outlines built from convex parts where it matters (docs/art.md).

Everything is drawn from the engine's shapes: rectangles, rounded rectangles, ellipses, triangles
and polygons. Numbers are picked from a random generator seeded by the chapter and the variant, so
a page is the same every time it is written.
"""
import math
import random

# Lit colours (a page's ambient darkness dims them where no light falls). `sky` is the top of
# the sky, `haze` the colour distance fades to, `sil` the darkest silhouette: layers are mixed
# from `sil` towards `haze`, the farther the paler and bluer.
CHAPTERS = {
    'forest': dict(terrain='forest', sky=(0.05, 0.09, 0.13), haze=(0.27, 0.42, 0.48),
                   sil=(0.05, 0.1, 0.09), darkness=0.42, tint=(0.1, 0.17, 0.28),
                   moon=(0.93, 0.95, 0.82), mote=(1.0, 0.9, 0.45), accent=(0.55, 1.0, 0.78)),
    'cave': dict(terrain='cave', sky=(0.04, 0.03, 0.07), haze=(0.27, 0.22, 0.4),
                 sil=(0.07, 0.05, 0.11), darkness=0.6, tint=(0.08, 0.06, 0.17),
                 moon=None, mote=(0.75, 0.85, 1.0), accent=(0.45, 0.9, 1.0)),
    'lake': dict(terrain='lake', sky=(0.05, 0.1, 0.17), haze=(0.3, 0.47, 0.56),
                 sil=(0.05, 0.11, 0.15), darkness=0.4, tint=(0.08, 0.16, 0.3),
                 moon=(0.92, 0.96, 1.0), mote=(0.75, 0.95, 1.0), accent=(0.7, 0.95, 1.0)),
    'ruins': dict(terrain='ruins', sky=(0.1, 0.07, 0.14), haze=(0.55, 0.38, 0.4),
                  sil=(0.11, 0.08, 0.1), darkness=0.45, tint=(0.2, 0.11, 0.22),
                  moon=(1.0, 0.86, 0.7), mote=(0.95, 0.55, 0.25), accent=(1.0, 0.76, 0.45)),
    'night': dict(terrain='night', sky=(0.02, 0.03, 0.09), haze=(0.2, 0.25, 0.46),
                  sil=(0.04, 0.05, 0.12), darkness=0.55, tint=(0.06, 0.08, 0.22),
                  moon=(0.96, 0.97, 0.9), mote=(0.85, 0.9, 1.0), accent=(0.6, 0.78, 1.0)),
}

# Parallax of each layer: the share of the camera's travel it makes (1 stays on screen, 0 is
# the world itself). Sort orders keep them behind the ground (-10 and up).
LAYERS = [('sky', 1.0, -60), ('far', 0.82, -50), ('mid', 0.58, -40), ('near', 0.3, -30)]


# How far each layer's colour goes from the chapter's silhouette towards its haze.
DEPTH_MIX = {'far': 0.72, 'mid': 0.45, 'near': 0.17}


def layer_look(pal, depth):
    """A layer's colour and sort order."""
    return rgba(mix(pal['sil'], pal['haze'], DEPTH_MIX[depth])), dict(
        (name, sort) for name, _, sort in LAYERS)[depth]


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 4) for i in range(3)]


def rgba(c, a=1.0):
    return [round(c[0], 4), round(c[1], 4), round(c[2], 4), a]


def spr(shape, color, sort, **kw):
    d = {"type": "Sprite", "shape": shape, "color": color, "sortOrder": sort}
    d.update(kw)
    return d


def poly(points, color, sort, **kw):
    return spr("polygon", color, sort, points=[[round(x, 3), round(y, 3)] for x, y in points], **kw)


def light(color, radius, intensity=1.0, flicker=0.0, speed=1.0, **kw):
    d = {"type": "Light", "color": rgba(color), "radius": radius, "intensity": intensity}
    if flicker:
        d["flicker"] = flicker
        d["flickerSpeed"] = speed
    d.update(kw)
    return d


class Ids:
    """Unique ids within one scene's art."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.n = 0

    def __call__(self, what):
        self.n += 1
        return f"{self.prefix}{what}{self.n}"


def obj(ids, name, pos, comps=(), children=()):
    o = {"id": ids(name.replace(" ", "")), "name": name, "position": [round(pos[0], 3),
                                                                      round(pos[1], 3)]}
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


# ---- shapes --------------------------------------------------------------------------------

def pine_points(h, w, tiers=4, trunk=0.12, depth=4.0, seed=0):
    """A pine's outline from its foot (0, 0): stacked tiers of drooping boughs, a trunk down to
    `depth` below the foot so that no ground line shows under it."""
    r = random.Random(seed)
    left = [(-trunk * w, -depth), (-trunk * w, h * 0.12)]
    for i in range(tiers):
        t = i / tiers
        y = h * (0.12 + 0.8 * t)
        half = w * 0.5 * (1 - 0.78 * t) * (0.9 + 0.2 * r.random())
        th = h * 0.8 / tiers
        left.append((-half, y - th * 0.12))
        left.append((-half * 0.38, y + th * 0.55))
    left.append((0, h))
    right = [(-x, y) for x, y in reversed(left)]
    return left + right[1:]


def fern_leaf(length, width, angle, teeth=7, seed=0):
    """A fern frond from (0, 0) along `angle` (degrees from up), toothed on both sides."""
    r = random.Random(seed)
    a = math.radians(angle)
    ux, uy = math.sin(a), math.cos(a)
    px, py = uy, -ux
    side_a, side_b = [], []
    for i in range(teeth + 1):
        t = i / teeth
        bend = 0.18 * length * t * t * (1 if angle >= 0 else -1)
        cx, cy = ux * length * t + px * bend, uy * length * t + py * bend
        half = width * 0.5 * math.sin(math.pi * min(1.0, t * 1.05 + 0.02)) * (0.85 + 0.3 * r.random())
        out = 1.0 if i % 2 == 0 else 0.55
        side_a.append((cx + px * half * out, cy + py * half * out))
        side_b.append((cx - px * half * out, cy - py * half * out))
    return side_a + [(ux * length * 1.04, uy * length * 1.04)] + list(reversed(side_b))


def ridge_points(x0, x1, base, height, rough, step, seed, depth=5.0, dip=None):
    """A hill or mountain line from x0 to x1 (local units), its foot `depth` below base.
    dip=(x, y): a saddle whose lowest point is no higher than y at x (the moon stands in it)."""
    r = random.Random(seed)
    pts = [(x0, base - depth)]
    x = x0
    phase = r.random() * 6.28
    while x <= x1 + 1e-6:
        y = base + height * (0.55 + 0.25 * math.sin(x * 0.23 + phase) +
                             0.2 * math.sin(x * 0.61 + phase * 1.7)) + rough * (r.random() - 0.5)
        if dip is not None:
            y = min(y, dip[1] + 0.25 * max(0.0, abs(x - dip[0]) - 1.5) ** 1.3)
        pts.append((x, y))
        x += step
    pts.append((x1, base - depth))
    return pts


def blob_points(w, h, n=10, seed=0, flat=True):
    """A rounded rock or bush, its foot at y = 0 (flat below when `flat`)."""
    r = random.Random(seed)
    pts = []
    for i in range(n):
        a = math.pi * i / (n - 1) if flat else 2 * math.pi * i / n
        k = 0.85 + 0.3 * r.random()
        pts.append((-math.cos(a) * w * 0.5 * k, math.sin(a) * h * k))
    if flat:
        pts.append((w * 0.45, -0.6))
        pts.append((-w * 0.45, -0.6))
    return pts


def arch(w, h, thick, color, sort, n=8):
    """An arch (an upside-down U) of outer width w and height h, its feet at y = 0 and its
    legs going on 4 below, as convex parts: two legs and the quads of its curve."""
    ro, ri = w / 2, w / 2 - thick
    c = h - ro  # where the curve starts
    parts = [spr("rectangle", color, sort, size=[round(thick, 3), round(c + 4, 3)],
                 offset=[round(side * (ro - thick / 2), 3), round((c - 4) / 2, 3)])
             for side in (-1, 1)]
    for i in range(n):
        a0, a1 = math.pi * i / n, math.pi * (i + 1) / n
        parts.append(poly([(math.cos(a0) * ro, c + math.sin(a0) * ro),
                           (math.cos(a1) * ro, c + math.sin(a1) * ro),
                           (math.cos(a1) * ri, c + math.sin(a1) * ri),
                           (math.cos(a0) * ri, c + math.sin(a0) * ri)], color, sort))
    return parts


def broken_column_points(w, h, seed):
    r = random.Random(seed)
    top = [(w * 0.5, h * (0.85 + 0.1 * r.random())), (w * 0.15, h * (0.97 + 0.03 * r.random())),
           (-w * 0.2, h * (0.8 + 0.1 * r.random())), (-w * 0.5, h * (0.9 + 0.08 * r.random()))]
    return [(-w * 0.5, -5), (w * 0.5, -5)] + top


def stalactite_band(x0, x1, top, seed, depth=3.0, teeth=1.2):
    """The cave's roof: a band along `top` with points hanging down from it."""
    r = random.Random(seed)
    pts = [(x0, top + depth)]
    x = x0
    while x < x1:
        w = teeth * (0.6 + 0.8 * r.random())
        pts.append((x, top))
        pts.append((x + w * 0.5, top - (0.6 + 2.2 * r.random())))
        x += w
    pts.append((x1, top))
    pts.append((x1, top + depth))
    return pts


def ridge(pts, color, sort, chunk=10.0):
    """A ridge outline (as ridge_points gives it) as cheap sprites: a rectangle under its
    lowest point and the hills above it in chunks a few units wide, so that the rasterizer
    never runs long slivers from the foot to the tops and chunks off the screen are skipped."""
    top = pts[1:-1]
    foot = pts[0][1]
    low = min(y for _, y in top)
    x0, x1 = top[0][0], top[-1][0]
    out = [spr("rectangle", color, sort, size=[round(x1 - x0, 3), round(low - foot + 0.05, 3)],
               offset=[round((x0 + x1) / 2, 3), round((low + foot) / 2, 3)])]
    i = 0
    while i < len(top) - 1:
        j = i
        while j < len(top) - 1 and top[j + 1][0] - top[i][0] <= chunk:
            j += 1
        j = max(j, i + 1)
        part = top[i:j + 1]
        base = min(y for _, y in part)
        if max(y for _, y in part) > low + 1e-3:
            out.append(poly([(part[0][0], low)] + part + [(part[-1][0], low)], color, sort))
        i = j
    return out


def band_with_teeth(pts, color, sort, chunk=10.0):
    """The cave's roof (as stalactite_band gives it) as a rectangle and chunks of teeth."""
    top_y = pts[0][1]
    teeth = pts[1:-1]
    x0, x1 = pts[0][0], pts[-1][0]
    line = teeth[0][1]
    out = [spr("rectangle", color, sort, size=[round(x1 - x0, 3), round(top_y - line, 3)],
               offset=[round((x0 + x1) / 2, 3), round((top_y + line) / 2, 3)])]
    i = 0
    while i < len(teeth) - 2:
        j = i
        while j + 2 < len(teeth) and teeth[j + 2][0] - teeth[i][0] <= chunk:
            j += 2
        j = max(j, i + 2)
        part = teeth[i:j + 1]
        out.append(poly(part, color, sort))
        i = j
    return out


def pine(h, w, tiers, seed, color, sort, depth=4.0):
    """A pine: a trunk going on `depth` below its foot and stacked tiers of boughs, each one
    triangle (convex parts draw cheaply; overlapping they give the pine's jagged outline)."""
    r = random.Random(seed)
    t = 0.12 * w
    out = [spr("rectangle", color, sort, size=[round(2 * t, 3), round(depth + h * 0.3, 3)],
               offset=[0, round((h * 0.3 - depth) / 2, 3)])]
    for i in range(tiers):
        f = i / tiers
        y = h * (0.1 + 0.78 * f)
        half = w * 0.5 * (1 - 0.72 * f) * (0.9 + 0.2 * r.random())
        top = h if i == tiers - 1 else y + h * 0.42
        lean = (r.random() - 0.5) * 0.12 * w
        out.append(poly([(-half, y - h * 0.04), (half, y - h * 0.04 + 0.05 * h * (r.random() - 0.5)),
                         (lean, top)], color, sort))
    return out


# ---- the backdrop --------------------------------------------------------------------------

def sky_colour(chapter):
    return rgba(CHAPTERS[chapter]['sky'])


def layer(ids, name, factor, cam_start, children, cam="@camera/Camera"):
    return {"id": ids(name), "name": name.capitalize() + " Layer",
            "components": [{"type": "Parallax", "cam": cam, "parallaxX": factor,
                            "parallaxY": factor, "CamXPosition": round(cam_start[0], 3),
                            "CamYPosition": round(cam_start[1], 3)}],
            "children": children}


def mist(ids, pal, x0, x1, y, sort, height=2.4, alpha=0.14):
    """A pale band of air at the foot of a layer: the farther, the paler."""
    w = x1 - x0
    return [obj(ids, "Mist", ((x0 + x1) / 2, y + height * 0.5),
                [spr("rectangle", rgba(pal['haze'], alpha), sort, size=[w, height])])]


def moon_place(ch, cam_start, variant):
    """Where the moon stands on the screen (world units at cam_start) and its size: to one
    side of the hint over the middle, and inside the narrowest screen (4:3 shows 6.9 units
    either side of the middle) with its halo."""
    cx, cy = cam_start
    side = 1 if variant % 2 else -1
    size = 1.5 if ch != 'night' else 2.3
    mx = cx + side * (3.0 + (variant * 1.7) % 1.4)
    # Its top stays under the hearts, the pause button and a line of hint.
    my = cy + 3.8 - size / 2 - 0.2 * ((variant * 7) % 3) / 2
    return mx, my, size


def sky(ids, ch, pal, cam_start, variant, rng):
    """What stays put on the screen: sky bands, the moon, stars."""
    cx, cy = cam_start
    out = []
    # The sky brightens towards the horizon in eight small steps of solid colour (no step
    # shows, and solid bands cost the rasterizer nearly nothing).
    horizon = cy - 1.2
    # The top of the sky is the camera's clear colour; the lowest band only goes as far
    # down as the layers in front can leave open. A cave has a roof instead.
    for k in range(7 if ch != 'cave' else 0):
        lo = horizon + k * 0.9 if k else horizon - 3
        hi = horizon + (k + 1) * 0.9
        c = mix(pal['sky'], pal['haze'], 0.5 * (1 - k / 8) ** 1.3)
        out.append(obj(ids, "Sky Band", (cx, (lo + hi) / 2),
                       [spr("rectangle", rgba(c), -64, size=[80, hi - lo])]))
    if pal['moon'] is not None:
        mx, my, size = moon_place(ch, cam_start, variant)
        # The halo: rings of air lit by the moon, a step fainter each (flat shapes).
        halo = [spr("ellipse", rgba(pal['moon'], 0.05), -59, size=[size * k, size * k])
                for k in (2.6, 2.0, 1.5)]
        moon = obj(ids, "Moon", (mx, my),
                   halo + [spr("ellipse", rgba(pal['moon']), -58, size=[size, size]),
                           light(pal['moon'], size * 1.3, 0.5)])
        # A few darker seas on it.
        moon["children"] = [obj(ids, "Moon Sea", (dx * size, dy * size),
                                [spr("ellipse", rgba(mix(pal['moon'], pal['haze'], 0.35), 0.6),
                                     -57, size=[s * size, s * size * 0.8])])
                            for dx, dy, s in ((-0.18, 0.1, 0.3), (0.15, -0.12, 0.22),
                                              (0.05, 0.22, 0.14))]
        out.append(moon)
    if ch in ('forest', 'lake', 'night', 'ruins'):
        count = {'night': 34, 'lake': 20, 'forest': 14, 'ruins': 10}[ch]
        for k in range(count):
            sx = cx - 13 + 26 * rng.random()
            sy = cy + 0.8 + 4.2 * rng.random() ** 0.7
            s = 0.05 + 0.06 * rng.random()
            out.append(obj(ids, "Star", (sx, sy),
                           [spr("ellipse", rgba(mix(pal['moon'] or (1, 1, 1), (1, 1, 1), 0.5),
                                                0.55 + 0.45 * rng.random()), -59, size=[s, s])]))
    return out


def forest_layer(ids, depth, pal, x0, x1, variant, rng, moon=None):
    """Pines, firs, ferns, old trunks and roots."""
    col, sort = layer_look(pal, depth)
    out = []
    kind = variant % 4
    if depth == 'far':
        out.append(obj(ids, "Ridge", (0, 0), [*ridge(ridge_points(x0 - 20, x1 + 20, 1.5, 3.0 + kind,
                                                                 0.3, 1.5, variant * 11, dip=moon),
                                                     col, sort)]))
        x = x0 - 14
        while x < x1 + 14:
            h = 2.6 + 1.8 * rng.random()
            at, w, seed = (x, 1.2 + rng.random()), 1.3 + 0.5 * rng.random(), rng.random()
            # No far pine stands in front of the moon where the page opens.
            if moon is None or abs(x - moon[0]) > 1.4 or at[1] + h < moon[1]:
                out.append(obj(ids, "Far Pine", at, pine(h, w, 3, seed, col, sort + 1)))
            x += 1.8 + 1.8 * rng.random()
    elif depth == 'mid':
        x = x0 - 12
        while x < x1 + 12:
            if kind == 1 and rng.random() < 0.3:
                # Birches: pale trunks with dark marks.
                h = 8
                bark = rgba(mix(pal['haze'], (0.9, 0.9, 0.85), 0.35))
                marks = [obj(ids, "Birch Mark", (0, 1 + k * 1.3 + rng.random()),
                             [spr("rectangle", col, sort + 2, size=[0.36, 0.09])])
                         for k in range(5)]
                out.append(obj(ids, "Birch", (x, 0), [spr("rectangle", bark, sort + 1,
                                                          size=[0.34, 16], offset=[0, 2])], marks))
            else:
                h = 4.2 + 2.8 * rng.random()
                out.append(obj(ids, "Pine", (x, -0.4 + 0.6 * rng.random()),
                               pine(h, 2.2 + rng.random(), 4, rng.random(), col, sort + 1)))
            x += 2.4 + 2.6 * rng.random()
        out += mist(ids, pal, x0 - 20, x1 + 20, -0.5, sort + 5, 1.6, 0.1)
    else:
        x = x0 - 8 + 3 * rng.random()
        while x < x1 + 8:
            r = rng.random()
            if r < 0.35 + 0.1 * (kind == 2):
                # An old trunk going up out of the picture, flared at its roots.
                w = 0.9 + 0.7 * rng.random()
                trunk = [(-w * 1.3, -3), (-w * 0.5, 0.6), (-w * 0.45, 14), (w * 0.45, 14),
                         (w * 0.5, 0.6), (w * 1.3, -3)]
                knot = obj(ids, "Knot", (0.1, 2.2 + 2 * rng.random()),
                           [spr("ellipse", rgba(mix(pal['sil'], pal['haze'], 0.05)), sort + 2,
                                size=[0.28 * w, 0.5 * w])])
                out.append(obj(ids, "Trunk", (x, -0.3), [poly(trunk, col, sort + 1)], [knot]))
                x += 4 + 4 * rng.random()
            elif r < 0.75:
                # A fern: fronds fanned out from one foot.
                fronds = []
                n = 5 + int(3 * rng.random())
                size = 1.1 + 0.9 * rng.random()
                for k in range(n):
                    ang = -70 + 140 * k / (n - 1) + 8 * (rng.random() - 0.5)
                    fronds.append(poly(fern_leaf(size * (1 - abs(ang) / 150), 0.45 * size, ang,
                                                 seed=rng.random()), col, sort + 3))
                out.append(obj(ids, "Fern", (x, -0.15), fronds))
                x += 2 + 3 * rng.random()
            else:
                out.append(obj(ids, "Bush", (x, -0.3),
                               [poly(blob_points(2.4 + 1.5 * rng.random(), 1.4 + rng.random(),
                                                 11, seed=rng.random()), col, sort + 2)]))
                x += 2.5 + 2.5 * rng.random()
        if kind == 3:
            # Roots arching out of the ground in the foreground of the backdrop.
            for k in range(3):
                rx = x0 + (x1 - x0) * (k + 0.3 + 0.4 * rng.random()) / 3
                span, hgt = 2.5 + 2 * rng.random(), 0.8 + 0.7 * rng.random()
                out.append(obj(ids, "Root", (rx, -0.3),
                               arch(span, hgt, 0.28, col, sort + 4, 6)))
    return out


def cave_layer(ids, depth, pal, x0, x1, variant, rng, moon=None):
    """A roof of stalactites, pillars, stalagmites, crystals."""
    col, sort = layer_look(pal, depth)
    out = []
    kind = variant % 3
    if depth == 'far':
        out.append(obj(ids, "Cave Wall", (0, 0), [*ridge(ridge_points(x0 - 20, x1 + 20, 2.0,
                                                                     2.5 + kind, 0.5, 1.2,
                                                                     variant * 13), col, sort)]))
        out.append(obj(ids, "Roof", (0, 0), [*band_with_teeth(stalactite_band(x0 - 20, x1 + 20, 9.5,
                                                                   variant * 17, 6, 1.0),
                                                  col, sort)]))
        # Far crystal veins that glow faintly.
        for k in range(6):
            cx = x0 + (x1 - x0) * rng.random()
            out.append(obj(ids, "Far Crystal", (cx, 3 + 4 * rng.random()),
                           [spr("ellipse", rgba(pal['accent'], 0.1), sort + 1, size=[0.5, 0.5]),
                            spr("ellipse", rgba(pal['accent'], 0.6), sort + 1, size=[0.12, 0.12])]))
    elif depth == 'mid':
        x = x0 - 12
        while x < x1 + 12:
            r = rng.random()
            if r < 0.4:
                # A pillar where a stalactite met a stalagmite.
                w = 0.8 + 0.8 * rng.random()
                pts = [(-w, -4), (-w * 0.4, 3), (-w * 0.25, 5), (-w * 0.45, 7.5), (-w, 12),
                       (w, 12), (w * 0.45, 7.2), (w * 0.3, 5.2), (w * 0.45, 3), (w, -4)]
                out.append(obj(ids, "Pillar", (x, 0), [poly(pts, col, sort + 1)]))
                x += 4 + 3 * rng.random()
            else:
                h = 1.2 + 2.2 * rng.random()
                w = 0.7 + 0.6 * rng.random()
                out.append(obj(ids, "Stalagmite", (x, -0.2),
                               [poly([(-w, -3), (-w * 0.3, h * 0.6), (0.05, h), (w * 0.35, h * 0.5),
                                      (w, -3)], col, sort + 1)]))
                x += 1.5 + 2 * rng.random()
        out.append(obj(ids, "Roof", (0, 0), [*band_with_teeth(stalactite_band(x0 - 20, x1 + 20, 8.8,
                                                                   variant * 19 + 1, 6, 1.6),
                                                  col, sort + 2)]))
        out += mist(ids, pal, x0 - 20, x1 + 20, -0.4, sort + 5, 1.5, 0.1)
    else:
        x = x0 - 8 + 2 * rng.random()
        while x < x1 + 8:
            r = rng.random()
            if r < 0.45:
                h = 1.0 + 1.6 * rng.random()
                w = 0.9 + 0.8 * rng.random()
                out.append(obj(ids, "Rock", (x, -0.3),
                               [poly(blob_points(w * 2, h, 9, seed=rng.random()), col, sort + 1)]))
                x += 2 + 2.5 * rng.random()
            else:
                # A cluster of crystals; the big ones glow.
                n = 3 + int(3 * rng.random())
                kids = []
                glow = kind != 2 or rng.random() < 0.5
                for k in range(n):
                    h = 0.6 + 1.3 * rng.random()
                    lean = 25 * (rng.random() - 0.5)
                    a = math.radians(lean)
                    w = 0.2 + 0.15 * rng.random()
                    pts = [(-w, 0), (-w * 0.8 + math.sin(a) * h * 0.7, h * 0.7),
                           (math.sin(a) * h, h * math.cos(a)), (w * 0.8 + math.sin(a) * h * 0.6, h * 0.6),
                           (w, 0)]
                    kids.append(obj(ids, "Crystal", (0.35 * (k - n / 2), 0),
                                    [poly(pts, rgba(mix(pal['accent'], pal['sil'], 0.25 + 0.3 *
                                                        rng.random()), 0.95), sort + 2)]))
                comps = [light(pal['accent'], 2.2, 0.5, 0.2, 0.4)] if glow else []
                out.append(obj(ids, "Crystals", (x, -0.05), comps, kids))
                x += 3 + 3 * rng.random()
        out.append(obj(ids, "Roof", (0, 0), [*band_with_teeth(stalactite_band(x0 - 20, x1 + 20, 8.6,
                                                                   variant * 23 + 2, 6, 2.2),
                                                  col, sort + 3)]))
    return out


def lake_layer(ids, depth, pal, x0, x1, variant, rng, moon=None):
    """Mountains over the water, a line of trees on the far shore, reeds."""
    col, sort = layer_look(pal, depth)
    out = []
    if depth == 'far':
        out.append(obj(ids, "Mountains", (0, 0),
                       [*ridge(ridge_points(x0 - 20, x1 + 20, 1.8, 4.5 + variant % 3, 0.8, 2.2,
                                          variant * 29, dip=moon), col, sort)]))
        # Snow on the peaks: the same line a little lower, paler, cut to the tops.
        water = mix(pal['haze'], pal['sky'], 0.25)
        out.append(obj(ids, "Lake", (0, -0.2),
                       [spr("rectangle", rgba(water), sort + 2, size=[(x1 - x0) + 60, 3.2],
                            offset=[(x0 + x1) / 2, 0])]))
        for k in range(10):
            gx = x0 - 6 + (x1 - x0 + 12) * rng.random()
            out.append(obj(ids, "Glimmer", (gx, 0.9 - 1.6 * rng.random()),
                           [spr("roundedRectangle", rgba(mix(water, (1, 1, 1), 0.45), 0.5),
                                sort + 3, size=[0.6 + 1.4 * rng.random(), 0.05],
                                cornerRadius=0.025)]))
    elif depth == 'mid':
        x = x0 - 12
        while x < x1 + 12:
            h = 1.6 + 1.6 * rng.random()
            out.append(obj(ids, "Shore Tree", (x, 0.8),
                           pine(h, 1.2 + 0.5 * rng.random(), 2, rng.random(), col, sort + 1,
                                depth=1.6)))
            x += 1.1 + 1.4 * rng.random()
        out += mist(ids, pal, x0 - 20, x1 + 20, 0.2, sort + 5, 1.6, 0.12)
    else:
        x = x0 - 8
        while x < x1 + 8:
            # Reeds and bulrushes in bunches.
            kids = []
            n = 3 + int(3 * rng.random())
            for k in range(n):
                h = 1.2 + 1.6 * rng.random()
                lean = 0.4 * (rng.random() - 0.5)
                kids.append(poly([(-0.05 + 0.12 * k, -1), (lean + 0.12 * k, h),
                                  (0.05 + 0.12 * k, -1)], col, sort + 1))
                if rng.random() < 0.4:
                    kids.append(spr("roundedRectangle", col, sort + 2, size=[0.14, 0.45],
                                    cornerRadius=0.07, offset=[lean * 0.9 + 0.12 * k, h * 0.82]))
            out.append(obj(ids, "Reeds", (x, -0.3), kids))
            x += 2.2 + 3 * rng.random()
    return out


def ruins_layer(ids, depth, pal, x0, x1, variant, rng, moon=None):
    """Towers and domes far off, arches and broken columns nearer, vines."""
    col, sort = layer_look(pal, depth)
    out = []
    if depth == 'far':
        out.append(obj(ids, "Hills", (0, 0), [*ridge(ridge_points(x0 - 20, x1 + 20, 1.0, 2.0, 0.2,
                                                                 2.0, variant * 31), col, sort)]))
        x = x0 - 12
        while x < x1 + 12:
            w = 0.8 + 1.0 * rng.random()
            h = 3 + 4 * rng.random()
            kids = [spr("rectangle", col, sort + 1, size=[w, h + 6], offset=[0, (h - 6) / 2])]
            if rng.random() < 0.5:
                kids.append(spr("ellipse", col, sort + 1, size=[w * 1.3, w * 1.1],
                                offset=[0, h]))
            else:
                kids.append(poly([(-w * 0.7, h), (w * 0.7, h), (0, h + w * 1.4)], col, sort + 1))
            # No tower stands in front of the moon where the page opens.
            if moon is None or abs(x - moon[0]) > w / 2 + 1.1 or 0.5 + h + w * 1.4 < moon[1]:
                out.append(obj(ids, "Tower", (x, 0.5), kids))
            x += 2.5 + 4 * rng.random()
    elif depth == 'mid':
        x = x0 - 12
        while x < x1 + 12:
            if rng.random() < 0.45:
                w, h = 3 + 1.5 * rng.random(), 4 + 2 * rng.random()
                out.append(obj(ids, "Arch", (x, -0.2), [*arch(w, h, 0.7, col,
                                                              sort + 1)]))
                x += w + 2 + 3 * rng.random()
            else:
                w, h = 0.8 + 0.3 * rng.random(), 2 + 4 * rng.random()
                out.append(obj(ids, "Column", (x, -0.2),
                               [poly(broken_column_points(w, h, rng.random()), col, sort + 1),
                                spr("rectangle", col, sort + 1, size=[w * 1.5, 0.35],
                                    offset=[0, 0.1])]))
                x += 2 + 3 * rng.random()
        out += mist(ids, pal, x0 - 20, x1 + 20, -0.5, sort + 5, 1.5, 0.1)
    else:
        x = x0 - 8
        while x < x1 + 8:
            r = rng.random()
            if r < 0.5:
                w, h = 1.1 + 0.4 * rng.random(), 3 + 5 * rng.random()
                vine = [poly([(0.2, h * 0.9), (0.32, h * 0.5), (0.22, h * 0.2), (0.3, h * 0.05),
                              (0.18, h * 0.2), (0.1, h * 0.5)], rgba(mix(col[:3], (0.2, 0.3, 0.12),
                                                                         0.4)), sort + 3)]
                out.append(obj(ids, "Broken Column", (x, -0.3),
                               [poly(broken_column_points(w, h, rng.random()), col, sort + 1)] +
                               vine))
                x += 3 + 4 * rng.random()
            else:
                out.append(obj(ids, "Rubble", (x, -0.3),
                               [poly(blob_points(1.6 + rng.random(), 0.6 + 0.5 * rng.random(), 7,
                                                 seed=rng.random()), col, sort + 1)]))
                x += 2 + 3 * rng.random()
    return out


def night_layer(ids, depth, pal, x0, x1, variant, rng, moon=None):
    """Mountains under the big moon, hills of pines, bare trees."""
    col, sort = layer_look(pal, depth)
    out = []
    if depth == 'far':
        out.append(obj(ids, "Mountains", (0, 0),
                       [*ridge(ridge_points(x0 - 20, x1 + 20, 1.0, 5 + variant % 2, 1.2, 1.6,
                                          variant * 37, dip=moon), col, sort)]))
    elif depth == 'mid':
        out.append(obj(ids, "Hills", (0, 0), [*ridge(ridge_points(x0 - 20, x1 + 20, 0.2, 2.0, 0.2,
                                                                 1.4, variant * 41), col, sort)]))
        x = x0 - 12
        while x < x1 + 12:
            h = 2 + 2 * rng.random()
            out.append(obj(ids, "Hill Pine", (x, 1.2 + 0.8 * rng.random()),
                           pine(h, 1.3, 4, rng.random(), col, sort + 1)))
            x += 0.8 + 2.5 * rng.random()
        out += mist(ids, pal, x0 - 20, x1 + 20, -0.3, sort + 5, 1.4, 0.1)
    else:
        x = x0 - 8
        while x < x1 + 8:
            # A bare tree: a trunk and a few forked branches.
            h = 4 + 3 * rng.random()
            kids = [poly([(-0.3, -3), (-0.18, h), (0.18, h), (0.3, -3)], col, sort + 1)]
            for k in range(4):
                by = h * (0.45 + 0.14 * k)
                side = 1 if k % 2 else -1
                length = 1.2 + 1.2 * rng.random()
                kids.append(poly([(0, by - 0.12), (side * length, by + 0.9 + 0.6 * rng.random()),
                                  (side * length * 1.05, by + 1.0), (0, by + 0.12)], col, sort + 1))
            out.append(obj(ids, "Bare Tree", (x, -0.2), kids))
            x += 5 + 5 * rng.random()
    return out


def lantern(ids, name, at, color, sort, radius=2.4, intensity=0.7):
    """A small hanging lantern: a hook, a cap, a glowing body in a faint glow, a foot, and its
    light."""
    iron = [0.3, 0.22, 0.15, 1]
    return obj(ids, name, at, [spr("ellipse", rgba(color, 0.16), sort, size=[0.75, 0.8]),
                               spr("rectangle", iron, sort, size=[0.04, 0.42], offset=[0, 0.42]),
                               spr("roundedRectangle", iron, sort, size=[0.32, 0.09],
                                   cornerRadius=0.03, offset=[0, 0.2]),
                               spr("ellipse", rgba(color), sort, size=[0.24, 0.32]),
                               spr("roundedRectangle", iron, sort, size=[0.2, 0.07],
                                   cornerRadius=0.03, offset=[0, -0.17]),
                               light(color, radius, intensity, 0.15, 0.9)])


def mushroom(ids, at, size, color, stem, sort, lit=True):
    """A big mushroom: a stem and a half-round cap, glowing if `lit`."""
    cap = [(-size, 0)] + [(-size * math.cos(math.pi * k / 8), size * 0.55 * math.sin(math.pi * k / 8))
                          for k in range(1, 8)] + [(size, 0)]
    comps = [spr("rectangle", stem, sort, size=[size * 0.32, size * 1.6], offset=[0, size * 0.8]),
             poly([(x, y + size * 1.5) for x, y in cap], rgba(color), sort + 1)]
    if lit:
        comps.append(light(color, size * 2.6, 0.6, 0.2, 0.5, offset=[0, size * 1.7]))
    return obj(ids, "Mushroom", at, comps)


def features(ids, ch, depth, pal, x0, x1, variant, rng):
    """What makes one page of a chapter its own: a few things of the variant's theme, added
    to a layer (mushroom groves, mine props, a waterfall, roots, webs, lanterns, a tower,
    an aurora, a dock, a boat, lotuses, a statue, an aqueduct, flowers, a stone circle...)."""
    col, sort = layer_look(pal, depth)
    sort += 1
    warm = (1.0, 0.78, 0.45)
    out = []
    span = x1 - x0
    spots = [x0 + span * (k + 0.5) / 4 for k in range(4)]
    if ch == 'cave':
        v = variant % 6
        if v == 0 and depth == 'near':
            for k, x in enumerate(spots):
                out.append(mushroom(ids, (x + rng.random(), -0.3), 0.6 + 0.4 * rng.random(),
                                    pal['accent'], col, sort))
        elif v == 1 and depth == 'mid':
            wood = rgba(mix(col[:3], (0.45, 0.32, 0.2), 0.35))
            for x in spots[::2]:
                out.append(obj(ids, "Mine Frame", (x, 0), [
                    spr("rectangle", wood, sort, size=[0.35, 6.6], offset=[-1.6, 2.5]),
                    spr("rectangle", wood, sort, size=[0.35, 6.6], offset=[1.6, 2.5]),
                    spr("rectangle", wood, sort, size=[4, 0.4], offset=[0, 5.8])]))
                out.append(lantern(ids, "Mine Lantern", (x, 5.2), warm, sort + 1))
        elif v == 2 and depth == 'mid':
            for x in spots[1:3]:
                h = 3 + 2 * rng.random()
                out.append(obj(ids, "Great Crystal", (x, -0.2), [
                    poly([(-0.7, 0), (-0.5, h * 0.7), (0.1, h), (0.6, h * 0.6), (0.7, 0)],
                         rgba(mix(pal['accent'], pal['sil'], 0.35), 0.95), sort),
                    light(pal['accent'], 3.5, 0.55, 0.15, 0.4, offset=[0, h * 0.5])]))
        elif v == 3 and depth == 'far':
            x = spots[2]
            out.append(obj(ids, "Waterfall", (x, 0), [
                spr("rectangle", rgba(mix(pal['accent'], (1, 1, 1), 0.3), 0.35), sort,
                    size=[1.2, 12], offset=[0, 4]),
                spr("rectangle", rgba((1, 1, 1), 0.25), sort, size=[0.25, 12], offset=[-0.25, 4]),
                spr("ellipse", rgba((1, 1, 1), 0.3), sort, size=[2.6, 0.6], offset=[0, -1.0]),
                light(pal['accent'], 3.0, 0.4, 0.2, 0.6)]))
        elif v == 4 and depth == 'near':
            for k in range(7):
                x = x0 + span * (k + rng.random()) / 7
                length = 1.5 + 2.5 * rng.random()
                out.append(obj(ids, "Hanging Root", (x, 9.5), [
                    poly([(-0.12, 0), (0.12, 0), (0.05, -length * 0.7), (0.0, -length)], col, sort)]))
        elif v == 5 and depth == 'mid':
            silk = rgba((0.85, 0.88, 0.95), 0.35)
            for x in spots[::2]:
                kids = [spr("ellipse", [0, 0, 0, 0], sort, size=[d, d], outline=0.04,
                            outlineColor=silk) for d in (1.0, 2.0, 3.0)]
                kids += [spr("rectangle", silk, sort, size=[0.04, 3.2]),
                         spr("rectangle", silk, sort, size=[3.2, 0.04])]
                out.append(obj(ids, "Web", (x, 5.5), kids))
    elif ch == 'night':
        v = variant % 3
        if v == 0 and depth == 'near':
            for x in spots:
                out.append(obj(ids, "Lantern Post", (x, -0.3), [
                    spr("rectangle", col, sort, size=[0.16, 2.6], offset=[0, 1.1])]))
                out.append(lantern(ids, "Post Lantern", (x, 2.6), warm, sort + 1, 2.2, 0.6))
        elif v == 1 and depth == 'mid':
            x = spots[2]
            out.append(obj(ids, "Tower", (x, 0), [
                spr("rectangle", col, sort, size=[1.6, 9], offset=[0, 2.5]),
                poly([(-1.1, 7), (1.1, 7), (0, 8.6)], col, sort),
                spr("roundedRectangle", rgba(warm), sort + 1, size=[0.3, 0.5], cornerRadius=0.1,
                    offset=[0, 5.6]),
                light(warm, 2.0, 0.6, 0.2, 0.7, offset=[0, 5.6])]))
        elif v == 2 and depth == 'far':
            for k, (c, y) in enumerate((((0.35, 0.95, 0.7), 6.2), ((0.45, 0.7, 1.0), 7.0))):
                pts = [(x0 - 10 + i * 2.0, y + 0.7 * math.sin(i * 0.8 + k)) for i in range(int((span + 20) / 2) + 1)]
                band = pts + [(x, y2 - 0.9) for x, y2 in reversed(pts)]
                for i in range(0, len(pts) - 4, 4):
                    piece = pts[i:i + 5]
                    out.append(obj(ids, "Aurora", (0, 0), [
                        poly(piece + [(x, y2 - 0.9) for x, y2 in reversed(piece)], rgba(c, 0.12),
                             -58)]))
    elif ch == 'lake':
        v = variant % 5
        if v == 0 and depth == 'near':
            wood = rgba(mix(col[:3], (0.35, 0.25, 0.15), 0.3))
            x = spots[1]
            out.append(obj(ids, "Dock", (x, 0), [
                spr("rectangle", wood, sort, size=[6, 0.25], offset=[0, 0.6])] + [
                spr("rectangle", wood, sort, size=[0.22, 2.2], offset=[-2.8 + 1.4 * k, -0.3])
                for k in range(5)]))
            out.append(lantern(ids, "Dock Lantern", (x + 2.8, 1.6), warm, sort + 1, 2.2, 0.6))
        elif v == 1 and depth == 'far':
            for x in spots:
                out.append(obj(ids, "Lotus", (x + rng.random(), -0.6 + 0.6 * rng.random()), [
                    spr("ellipse", rgba(mix(pal['haze'], (0.2, 0.4, 0.3), 0.5)), sort + 3,
                        size=[0.9, 0.2]),
                    spr("ellipse", rgba((1.0, 0.8, 0.9)), sort + 4, size=[0.22, 0.16],
                        offset=[0, 0.08]),
                    light((1.0, 0.75, 0.85), 1.4, 0.5, 0.2, 0.5)]))
        elif v == 2 and depth == 'far':
            # Water pours over the lip of a crag into the lake: the crag in the layer's
            # colour (a notch where the water runs), strands of falling water, foam below.
            x = spots[3]
            rock = rgba(mix(col[:3], pal['sil'], 0.35))
            out.append(obj(ids, "Waterfall", (x, 0), [
                poly([(-3.2, 0.6), (-2.4, 4.6), (-1.3, 5.9), (-0.5, 5.5)], rock, sort + 1),
                poly([(-3.2, 0.6), (-0.5, 5.5), (-0.5, 0.6)], rock, sort + 1),
                poly([(0.5, 0.6), (0.5, 5.5), (1.5, 6.1), (2.6, 5.0)], rock, sort + 1),
                poly([(0.5, 0.6), (2.6, 5.0), (3.3, 0.6)], rock, sort + 1),
                spr("rectangle", rock, sort + 1, size=[1.0, 0.5], offset=[0, 5.15]),
                spr("rectangle", rgba((0.85, 0.95, 1.0), 0.35), sort + 2, size=[0.9, 4.6],
                    offset=[0, 3.05]),
                spr("rectangle", rgba((1, 1, 1), 0.3), sort + 2, size=[0.16, 4.6],
                    offset=[-0.2, 3.05]),
                spr("rectangle", rgba((1, 1, 1), 0.2), sort + 2, size=[0.1, 4.6],
                    offset=[0.25, 3.05]),
                spr("ellipse", rgba((1, 1, 1), 0.3), sort + 2, size=[2.2, 0.5], offset=[0, 0.7]),
                spr("ellipse", rgba((1, 1, 1), 0.2), sort + 2, size=[1.4, 0.7], offset=[0, 0.95])]))
        elif v == 3 and depth == 'mid':
            x = spots[1]
            out.append(obj(ids, "Boat", (x, 0.9), [
                poly([(-1.2, 0.3), (1.2, 0.3), (0.8, -0.15), (-0.8, -0.15)], col, sort),
                spr("rectangle", col, sort, size=[0.06, 1.4], offset=[0, 1.0])]))
            out.append(lantern(ids, "Boat Lantern", (x + 0.5, 1.8), warm, sort + 1, 2.0, 0.6))
        elif v == 4 and depth == 'near':
            for x in spots:
                out.append(mushroom(ids, (x, -0.3), 0.4, pal['accent'], col, sort))
    elif ch == 'ruins':
        v = variant % 4
        if v == 0 and depth == 'mid':
            x = spots[2]
            out.append(obj(ids, "Statue", (x, 0), [
                spr("rectangle", col, sort, size=[1.8, 1.2], offset=[0, 0.2]),
                poly([(-0.45, 0.8), (0.45, 0.8), (0.3, 3.2), (-0.3, 3.2)], col, sort),
                spr("ellipse", col, sort, size=[0.7, 0.8], offset=[0, 3.6]),
                poly([(0.3, 2.9), (1.4, 3.8), (1.5, 3.6), (0.35, 2.6)], col, sort)]))
        elif v == 1 and depth == 'far':
            for k in range(5):
                out.append(obj(ids, "Aqueduct", (spots[0] + k * 2.6, 1.4),
                               arch(2.6, 3.0, 0.45, col, sort + 1, 6)))
            out.append(obj(ids, "Aqueduct Top", (spots[0] + 5.2, 4.6),
                           [spr("rectangle", col, sort + 1, size=[13.5, 0.6])]))
        elif v == 2 and depth == 'near':
            chain = rgba(mix(col[:3], (0.5, 0.45, 0.4), 0.3))
            for x in spots:
                out.append(obj(ids, "Chain", (x, 0), [spr("rectangle", chain, sort,
                                                          size=[0.05, 4], offset=[0, 7])]))
                out.append(lantern(ids, "Ruin Lantern", (x, 4.9), warm, sort + 1, 2.2, 0.65))
        elif v == 3 and depth == 'near':
            for k in range(8):
                x = x0 + span * (k + rng.random()) / 8
                c = (1.0, 0.55 + 0.3 * rng.random(), 0.8)
                out.append(obj(ids, "Flower", (x, -0.2), [
                    spr("rectangle", col, sort, size=[0.06, 1.2], offset=[0, 0.5]),
                    spr("ellipse", rgba(c), sort + 1, size=[0.34, 0.3], offset=[0, 1.15]),
                    light(c, 1.2, 0.45, 0.2, 0.7, offset=[0, 1.15])]))
    elif ch == 'forest':
        v = variant
        if v == 4 and depth == 'mid':
            stone = rgba(mix(col[:3], (0.5, 0.5, 0.5), 0.2))
            for k in range(5):
                x = spots[1] + k * 1.3
                h = 1.6 + 0.8 * (k % 2)
                out.append(obj(ids, "Standing Stone", (x, -0.2), [
                    poly([(-0.35, 0), (0.35, 0), (0.28, h), (-0.2, h * 1.05)], stone, sort)]))
        elif v == 5 and depth == 'near':
            x = spots[2]
            out.append(obj(ids, "Fallen Log", (x, 0.1), [
                spr("roundedRectangle", col, sort, size=[6, 0.9], cornerRadius=0.45),
                spr("ellipse", rgba(mix(col[:3], (0.4, 0.3, 0.2), 0.3)), sort, size=[0.7, 0.9],
                    offset=[3, 0])]))
            out.append(mushroom(ids, (x - 1.5, 0.55), 0.28, pal['accent'], col, sort + 1))
        elif v == 6 and depth == 'near':
            for x in spots:
                out.append(mushroom(ids, (x + rng.random(), -0.3), 0.35 + 0.2 * rng.random(),
                                    pal['accent'], col, sort))
    return out


LAYER_MAKERS = {'forest': forest_layer, 'cave': cave_layer, 'lake': lake_layer,
                'ruins': ruins_layer, 'night': night_layer}


# Half the height the follow camera shows (its Camera's size).
CAMERA_SIZE = 5.2


def backdrop(ch, x0, x1, variant, cam_start, cam="@camera/Camera", prefix="art", cam_top=None):
    """The page's backdrop: the sky on the screen and three layers that drift with the camera,
    built for the camera standing at `cam_start` and going no higher than `cam_top`."""
    pal = CHAPTERS[ch]
    rng = random.Random(f"{ch}/{variant}")
    ids = Ids(prefix)
    out = [layer(ids, "sky", 1.0, cam_start, sky(ids, ch, pal, cam_start, variant, rng), cam)]
    make = LAYER_MAKERS[ch]
    for name, factor, layer_sort in LAYERS[1:]:
        # Each layer is built around the place the camera shows it at, so that it covers
        # the page for every camera position.
        lx0 = cam_start[0] + (x0 - cam_start[0]) * (1 - factor)
        lx1 = cam_start[0] + (x1 - cam_start[0]) * (1 - factor)
        # The far layer's mountains open a saddle under the moon where the page opens.
        moon = None
        if name == 'far' and pal['moon'] is not None:
            mx, my, size = moon_place(ch, cam_start, variant)
            moon = (mx, my - size * 0.3)
        kids = make(ids, name, pal, lx0, lx1, variant, rng, moon=moon)
        kids += features(ids, ch, name, pal, lx0, lx1, variant, rng)
        # A layer rises with a rising camera by `factor` of its rise, the screen's bottom
        # by all of it: the layer's own ground goes down to where the bottom of the
        # screen can reach, so no gap opens under its silhouettes.
        top = cam_start[1] if cam_top is None else max(cam_top, cam_start[1])
        foot = top * (1 - factor) + cam_start[1] * factor - CAMERA_SIZE - 0.6
        if foot < 0:
            floor = spr("rectangle", layer_look(pal, name)[0], layer_sort - 1,
                        size=[round(lx1 - lx0 + 40, 3), round(-foot, 3)],
                        offset=[round((lx0 + lx1) / 2, 3), round(foot / 2, 3)])
            kids.insert(0, obj(ids, "Layer Ground", (0, 0), [floor]))
        out.append(layer(ids, name, factor, cam_start, kids, cam))
    return out


def ambient(ch, variant=0, darker=0.0):
    pal = CHAPTERS[ch]
    d = min(0.85, pal['darkness'] + 0.015 * (variant % 4) + darker)
    return {"id": "ambient", "name": "Ambient Light",
            "components": [{"type": "AmbientLight", "darkness": round(d, 3),
                            "tint": rgba(pal['tint'])}]}


# Motes drift in the page's own plane but behind its ground: one that drifts over a block
# goes behind it instead of floating inside it.
MOTE_SORT = -11


def motes(ch, x0, x1, variant, y0=0.6, y1=7.0, prefix="mote"):
    """Things drifting in the air of the page: fireflies, dust, seeds, leaves, sparks."""
    pal = CHAPTERS[ch]
    rng = random.Random(f"motes/{ch}/{variant}")
    ids = Ids(prefix)
    out = []
    n = {'forest': 14, 'cave': 16, 'lake': 12, 'ruins': 12, 'night': 18}[ch]
    lit = 0
    for k in range(n):
        x = x0 + (x1 - x0) * (k + rng.random()) / n
        y = y0 + (y1 - y0) * rng.random()
        if ch in ('forest', 'lake'):
            s = 0.07 + 0.05 * rng.random()
            comps = [spr("ellipse", rgba(pal['mote'], 0.1), MOTE_SORT, size=[s * 5, s * 5]),
                     spr("ellipse", rgba(pal['mote'], 0.3), MOTE_SORT, size=[s * 2.6, s * 2.6]),
                     spr("ellipse", rgba(mix(pal['mote'], (1, 1, 1), 0.3)), MOTE_SORT, size=[s, s]),
                     {"type": "Drift", "amplitude": [0.6 + 0.6 * rng.random(), 0.35],
                      "period": 5 + 4 * rng.random()}]
            if lit < 5 and k % 3 == 0:
                comps.append(light(pal['mote'], 1.1, 0.4, 0.5, 0.8))
                lit += 1
            out.append(obj(ids, "Firefly Mote", (x, y), comps))
        elif ch == 'ruins':
            s = 0.16 + 0.1 * rng.random()
            leaf = [(-s, 0), (-s * 0.3, s * 0.45), (s, 0), (-s * 0.3, -s * 0.45)]
            c = mix(pal['mote'], (0.6, 0.2, 0.1), rng.random() * 0.6)
            out.append(obj(ids, "Leaf", (x, y),
                           [poly(leaf, rgba(c), MOTE_SORT),
                            {"type": "Drift", "amplitude": [0.8, 0.15], "period": 3 + 2 * rng.random(),
                             "fall": [-0.25, -0.45 - 0.3 * rng.random()], "wrap": [0, y1 - y0 + 2],
                             "swing": 40}]))
        else:
            s = 0.04 + 0.04 * rng.random()
            fall = [0, -0.12] if ch == 'night' else [0.03, 0.05]
            out.append(obj(ids, "Mote", (x, y),
                           [spr("ellipse", rgba(pal['mote'], 0.45 + 0.3 * rng.random()), MOTE_SORT,
                                size=[s, s]),
                            {"type": "Drift", "amplitude": [0.3, 0.25], "period": 6 + 5 * rng.random(),
                             "fall": fall, "wrap": [0, y1 - y0 + 1]}]))
    return out


def cog_points(outer, inner, teeth):
    """A cog wheel's outline, centred on (0, 0)."""
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = outer if i % 4 in (1, 2) else inner
        pts.append((math.cos(a) * r, math.sin(a) * r))
    return pts


def machine_parts(prefix, accent=(0.55, 0.88, 1.0)):
    """What a firefly machine shows around its body: a frame, two cogs, pipes and rivets."""
    iron, dark = [0.25, 0.3, 0.36, 1], [0.1, 0.12, 0.15, 1]
    brass = [0.62, 0.5, 0.3, 1]
    parts = [
        {"id": f"{prefix}Frame", "name": "Frame",
         "components": [spr("roundedRectangle", iron, 1, size=[1.5, 1.5], cornerRadius=0.3,
                            outline=0.07, outlineColor=dark)]},
        {"id": f"{prefix}CogA", "name": "Cog", "position": [-0.75, 0.55],
         "components": [poly(cog_points(0.34, 0.26, 8), brass, 0, outline=0.03,
                             outlineColor=dark)]},
        {"id": f"{prefix}CogB", "name": "Cog", "position": [0.8, -0.5],
         "components": [poly(cog_points(0.26, 0.19, 7), brass, 0, outline=0.03,
                             outlineColor=dark)]},
        {"id": f"{prefix}Pipe", "name": "Pipe", "position": [0, -0.95],
         "components": [spr("roundedRectangle", iron, 0, size=[0.22, 0.5], cornerRadius=0.08,
                            outline=0.03, outlineColor=dark)]},
        {"id": f"{prefix}Foot", "name": "Foot", "position": [0, -1.2],
         "components": [poly([(-0.6, -0.1), (0.6, -0.1), (0.35, 0.12), (-0.35, 0.12)], iron, 0,
                             outline=0.03, outlineColor=dark)]},
    ]
    for k, (x, y) in enumerate(((-0.6, 0.6), (0.6, 0.6), (-0.6, -0.6), (0.6, -0.6))):
        parts.append({"id": f"{prefix}Rivet{k}", "name": "Rivet", "position": [x, y],
                      "components": [spr("ellipse", [0.6, 0.64, 0.7, 1], 4, size=[0.09, 0.09])]})
    parts.append({"id": f"{prefix}Lens", "name": "Lens Ring",
                  "components": [spr("ellipse", [0, 0, 0, 0], 3, size=[0.7, 0.7], outline=0.06,
                                     outlineColor=rgba(accent, 0.9))]})
    return parts


def machine_light(accent=(0.55, 0.88, 1.0)):
    """The light a machine throws; its animation turns it up when the machine runs."""
    return light(accent, 3.0, 0.12, 0.1, 1.5)


def spike_row(prefix, width, pitch, height, foot):
    """The teeth of a row of spikes `width` wide, each `pitch` wide and `height` tall, their
    feet at y = `foot` (relative to the spikes' object): steel teeth with a bright edge each,
    on a bolted plate. Only the drawing: the page keeps its own collider."""
    steel, dark, shine = [0.74, 0.76, 0.82, 1], [0.3, 0.3, 0.36, 1], [0.93, 0.94, 0.98, 1]
    n = max(1, int(round(width / pitch)))
    kids = [{"id": f"{prefix}Plate", "name": "Plate", "position": [0, round(foot + 0.04, 3)],
             "components": [spr("roundedRectangle", [0.28, 0.28, 0.33, 1], 5,
                                size=[round(width + 0.1, 3), 0.1], cornerRadius=0.04,
                                outline=0.025, outlineColor=[0.12, 0.12, 0.15, 1])]}]
    for i in range(n):
        x = round(-width / 2 + pitch / 2 + i * pitch, 3)
        h = height * (0.9 if i % 2 else 1.0)
        half = pitch / 2
        kids.append({"id": f"{prefix}T{i}", "name": "Tooth", "position": [x, round(foot, 3)],
                     "components": [
                         poly([(-half, 0), (half, 0), (0, h)], steel, 4, outline=0.03,
                              outlineColor=dark),
                         poly([(-half * 0.8, 0.03), (-half * 0.08, 0.03), (0, h * 0.9)], shine, 4)]})
    return kids


def floating_island(prefix, width, height, palette):
    """A floating ledge's look around its body (`width` x `height`, centred): a rock belly
    tapering under it, a lip of grass or moss on top and roots hanging from the belly."""
    top, top_dark, rock, root = {
        'lake': ([0.52, 0.78, 0.63, 1], [0.36, 0.61, 0.51, 1], [0.2, 0.31, 0.33, 1],
                 [0.17, 0.24, 0.22, 1]),
        'forest': ([0.46, 0.74, 0.36, 1], [0.31, 0.55, 0.28, 1], [0.22, 0.28, 0.2, 1],
                   [0.25, 0.18, 0.12, 1]),
    }.get(palette, ([0.6, 0.55, 0.76, 1], [0.45, 0.41, 0.61, 1], [0.26, 0.23, 0.35, 1],
                    [0.18, 0.16, 0.26, 1]))
    w, h = width / 2, height / 2
    belly = [(-w, h * 0.2), (w, h * 0.2), (w * 0.8, -h * 1.6), (w * 0.35, -h * 3.2),
             (-w * 0.1, -h * 3.6), (-w * 0.55, -h * 2.6), (-w * 0.9, -h * 1.4)]
    kids = [{"id": f"{prefix}Belly", "name": "Belly",
             "components": [poly(belly, rock, 0, outline=0.05, outlineColor=[0.1, 0.12, 0.14, 1])]},
            {"id": f"{prefix}Lip", "name": "Lip", "position": [0, round(h - 0.05, 3)],
             "components": [spr("roundedRectangle", top, 2, size=[round(width + 0.16, 3), 0.2],
                                cornerRadius=0.08)]}]
    for k, (x, length) in enumerate(((-0.6, 0.9), (0.1, 1.3), (0.7, 0.7))):
        kids.append({"id": f"{prefix}Root{k}", "name": "Root", "position": [round(x * w, 3),
                                                                            round(-h * 1.5, 3)],
                     "components": [poly([(-0.04, 0), (0.04, 0), (0.06, -length * 0.6),
                                          (0, -length)], root, 0)]})
    for k in range(int(width / 0.7)):
        x = -w + 0.35 + k * 0.7
        kids.append({"id": f"{prefix}Tuft{k}", "name": "Tuft", "position": [round(x, 3),
                                                                            round(h + 0.03, 3)],
                     "components": [poly([(-0.16, 0), (-0.1, 0.22), (-0.04, 0), (0.02, 0.28),
                                          (0.08, 0), (0.14, 0.18), (0.18, 0)],
                                         top_dark if k % 2 else top, 3)]})
    return kids


def portal_frame(prefix):
    """A portal's stone ring with runes, around a glow of about 1.4 x 2."""
    stone, dark, hole = [0.3, 0.28, 0.36, 1], [0.14, 0.12, 0.18, 1], [0.08, 0.05, 0.14, 1]
    kids = [{"id": f"{prefix}Frame", "name": "Frame",
             "components": [spr("ellipse", stone, 0, size=[2.3, 3.0], outline=0.1,
                                outlineColor=dark)]},
            {"id": f"{prefix}Hole", "name": "Hole",
             "components": [spr("ellipse", hole, 0, size=[1.75, 2.45])]}]
    for i in range(7):
        a = math.pi * (0.12 + 0.76 * i / 6)
        kids.append({"id": f"{prefix}Rune{i}", "name": "Rune",
                     "position": [round(-math.cos(a) * 1.05, 3), round(math.sin(a) * 1.4 - 0.1, 3)],
                     "components": [spr("roundedRectangle", [0.72, 0.9, 1, 0.9], 1,
                                        size=[0.09, 0.16], cornerRadius=0.03)]})
    return kids


def hero_light():
    """A faint warm light that the character carries, so that it reads in the dark."""
    return {"id": "heroLight", "name": "Hero Light", "position": [0, 0.4],
            "components": [light((1.0, 0.86, 0.62), 2.4, 0.32)]}
