"""Set pieces drawn from the engine's shapes: the game's logo, and the wood behind the start
screen, the menu, the ending and the credits (a dark wood, lit by the great tree and its
fireflies as the story goes on). Used by tools/pages/menus.py; the pages' own backdrops are
the chapters' generators'.

Every function returns scene objects (plain dicts); ids are prefixed so that one scene can hold
several pieces.
"""
import math


def sprite(shape, color, sort, size=None, **kw):
    c = {"type": "Sprite", "shape": shape, "color": list(color), "sortOrder": sort}
    if size is not None:
        c["size"] = list(size)
    c.update(kw)
    return c


def obj(id_, pos=(0, 0), components=(), children=(), **kw):
    o = {"id": id_, "name": kw.pop("name", id_), "position": [round(p, 3) for p in pos],
         "components": list(components)}
    if children:
        o["children"] = list(children)
    o.update(kw)
    return o


def rounded(points):
    return [[round(x, 3), round(y, 3)] for x, y in points]


def stroke(id_, a, b, width, color, sort, **kw):
    """A straight stroke with round ends from a to b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy) + width
    return obj(id_, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2),
               [sprite("roundedRectangle", color, sort, [round(length, 3), width],
                       cornerRadius=width / 2, **kw)],
               rotation=round(math.degrees(math.atan2(dy, dx)), 2))


def arc_points(cx, cy, r, width, a0, a1, n=24):
    """A band along a circle of outer radius r from angle a0 to a1 (degrees)."""
    outer, inner = [], []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        outer.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        inner.append((cx + (r - width) * math.cos(a), cy + (r - width) * math.sin(a)))
    return rounded(outer + inner[::-1])


def leaf_points(length, width, n=10):
    """A leaf along +x from the origin: two arcs meeting at both tips."""
    top = [(length * i / n, width * math.sin(math.pi * i / n)) for i in range(n + 1)]
    bottom = [(length * i / n, -width * 0.6 * math.sin(math.pi * i / n)) for i in range(n - 1, 0, -1)]
    return rounded(top + bottom)


# --- the logo --------------------------------------------------------------------------------

INK = [1.0, 0.9, 0.6]           # the letters: warm light
INK_GLOW = [1.0, 0.85, 0.4, 0.28]
LEAF = [0.55, 0.9, 0.55]


def logo(prefix, x, y, scale=1.0, sort=40):
    """The word "glowwood" drawn in strokes of light, a leaf sprouting from the l and a
    firefly over the double o: lower case, round and soft, about 8.4 units wide and 2.6 tall
    at scale 1, its baseline at y. Each stroke carries a soft glow."""
    w = 0.3  # stroke width, the x-height being 1
    parts = []
    n = [0]

    def pid(kind):
        n[0] += 1
        return f"{prefix}{kind}{n[0]}"

    glow = {"glow": 0.22, "glowColor": INK_GLOW}

    def ring(cx, cy=0.5, r=0.5):
        parts.append(obj(pid("O"), (cx, cy), [sprite("ellipse", INK + [0], sort, [2 * r, 2 * r],
                                                     outline=w, outlineColor=INK, **glow)]))

    def bar(a, b):
        parts.append(stroke(pid("S"), a, b, w, INK, sort, **glow))

    def band(points):
        parts.append(obj(pid("A"), (0, 0), [sprite("polygon", INK, sort, points=points, **glow)]))

    cx = 0.0
    gap = 0.2
    # g: a bowl, its stem and a hook below the line
    ring(cx + 0.5)
    bar((cx + 1 - w / 2, 0.85), (cx + 1 - w / 2, -0.3))
    band(arc_points(cx + 0.5, -0.3, 0.5, w, 0, -165))
    cx += 1 + gap
    # l: a tall stem with a leaf at its top
    bar((cx + w / 2, w / 2), (cx + w / 2, 1.75))
    parts.append(obj(pid("Leaf"), (cx + w / 2 + 0.05, 1.75),
                     [sprite("polygon", LEAF, sort, points=leaf_points(0.75, 0.26),
                             glow=0.15, glowColor=[0.5, 1, 0.5, 0.3])], rotation=35))
    cx += w + gap
    # o
    ring(cx + 0.5)
    cx += 1 + gap
    # w, w: four strokes each
    for _ in range(2):
        pts = [(cx, 1), (cx + 0.3, 0), (cx + 0.6, 0.72), (cx + 0.9, 0), (cx + 1.2, 1)]
        for a, b in zip(pts, pts[1:]):
            bar((a[0] + w / 2 * (1 if a[1] > b[1] else 0), a[1]), b)
        cx += 1.2 + gap
    # o, o: the second one the firefly's lantern
    ring(cx + 0.5)
    cx += 1 + gap
    lantern = cx + 0.5
    ring(cx + 0.5)
    cx += 1 + gap
    # d: a bowl and a tall stem
    ring(cx + 0.5)
    bar((cx + 1 - w / 2, w / 2), (cx + 1 - w / 2, 1.75))
    cx += 1
    width = cx
    # the firefly resting over the double o, its light the logo's brightest point
    parts.append(obj(pid("Fly"), (lantern - 0.6, 1.45), [
        sprite("ellipse", [1, 0.95, 0.6], sort + 1, [0.18, 0.18], glow=0.9,
               glowColor=[1, 0.9, 0.45, 0.35])],
        children=[obj(pid("Wing"), (-0.05, 0.1), [sprite("ellipse", [0.85, 0.95, 1, 0.6], sort + 1,
                                                          [0.22, 0.1])], rotation=25)]))
    # centred on x, the whole word scaled about its baseline
    return obj(prefix, (x, y), children=[
        obj(prefix + "Word", (-width / 2, 0), children=parts)], scale=[scale, scale, 1])


# --- the wood --------------------------------------------------------------------------------

SKY_HAZE = [0.16, 0.22, 0.32]
FAR = [0.12, 0.17, 0.24]      # the far ridge: pale and blue
MID = [0.08, 0.12, 0.16]
NEAR = [0.05, 0.08, 0.09]
GROUND = [0.06, 0.12, 0.1]
RIM = [0.12, 0.24, 0.16]
TRUNK = [0.1, 0.07, 0.08]
CANOPY = [0.06, 0.13, 0.11]
GOLD = [1, 0.86, 0.45]


def rand(seed):
    """A small repeatable sequence of numbers in [0, 1) (the scenes must not change from one
    run of the generator to the next)."""
    state = [seed * 9301 + 49297]

    def next_():
        state[0] = (state[0] * 1103515245 + 12345) % 2147483648
        return state[0] / 2147483648
    return next_


def pine_points(h, w, tiers=4):
    """A pine's silhouette standing on the origin."""
    pts = [(-0.08 * w, 0)]
    for i in range(tiers):
        y0 = h * (0.15 + 0.8 * i / tiers)
        half = w * (1 - i / tiers) * 0.5
        pts += [(-half, y0), (-half * 0.45, y0 + h * 0.12)]
    pts.append((0, h))
    right = [(-x, y) for x, y in reversed(pts[1:-1])]
    return rounded(pts + right + [(0.08 * w, 0)])


def ridge_points(x0, x1, base, height, bumps, r):
    pts = [(x0, base - 4)]
    steps = 36
    phase = r() * 6
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = base + height * (0.55 + 0.3 * math.sin(x * bumps + phase) + 0.15 * math.sin(x * bumps * 2.7))
        pts.append((x, y))
    pts.append((x1, base - 4))
    return rounded(pts)


def hill_y(x, ground_y=-0.6, tree_x=-6.5):
    """The height of the wood's hill at x: it rolls, and falls away a little from the tree."""
    return (ground_y + 0.35 * math.sin(x * 0.45 + 1) + 0.2 * math.sin(x * 1.3)
            - 0.5 * max(0, abs(x - tree_x) - 3) / 10)


def wood(prefix, x0=-14, x1=14, ground_y=-0.6, lit=0.0, seed=3, tree_x=-6.5):
    """A wood at night for a fixed camera (0, 2.5) of size 5.2: a far ridge, two rows of pines
    fading into the haze, a rolling hill for ground (never a flat slab) with grass along its
    rim, the great tree with its canopy, ferns framing the front, the moon and drifting
    fireflies. `lit` (0 to 1) is how much the tree and the wood glow: its lanterns, the
    mushrooms and the fireflies. The tree's lights are grouped under `<prefix>Lights`, the
    fireflies are `<prefix>Flies` (a ParticleEmitter), so that a scene can bring them in."""
    r = rand(seed)
    objs = []
    # the haze low over the hills and the moon
    objs.append(obj(prefix + "Haze", (0, 1.8), [sprite("ellipse", SKY_HAZE + [0.0], -40, [40, 7],
                                                        glow=6, glowColor=SKY_HAZE + [0.5])]))
    objs.append(obj(prefix + "Moon", (7.5, 6.4), [sprite("ellipse", [0.92, 0.94, 0.84], -39, [1.5, 1.5],
                                                          glow=1.6, glowColor=[0.8, 0.88, 1, 0.22])]))
    objs.append(obj(prefix + "Ridge", (0, 0), [sprite("polygon", FAR, -36,
                    points=ridge_points(x0, x1, 1.2, 2.6, 0.35, r))]))
    # two rows of pines, the farther paler
    for row, (color, sort, hmin, hmax, base, step) in enumerate(
            [(FAR, -34, 2.5, 4.0, 0.6, 1.4), (MID, -30, 3.5, 6.0, -0.1, 2.1)]):
        x = x0 - 1 + r() * step
        i = 0
        while x < x1 + 1:
            h = hmin + (hmax - hmin) * r()
            objs.append(obj(f"{prefix}Pine{row}_{i}", (x, base), [sprite("polygon", color, sort,
                            points=pine_points(h, h * 0.42))]))
            x += step * (0.7 + 0.6 * r())
            i += 1
    # the great tree: roots, a twisting trunk, boughs and a round canopy
    t = tree_x
    trunk = rounded([(t - 1.4, ground_y - 0.2), (t - 0.7, ground_y + 0.25), (t - 0.45, ground_y + 1.6),
                     (t - 0.6, ground_y + 3.4), (t - 1.6, ground_y + 4.6), (t - 1.3, ground_y + 4.8),
                     (t - 0.2, ground_y + 3.9), (t + 0.3, ground_y + 4.9), (t + 1.7, ground_y + 5.3),
                     (t + 1.7, ground_y + 5.0), (t + 0.65, ground_y + 3.6), (t + 0.5, ground_y + 1.6),
                     (t + 0.8, ground_y + 0.3), (t + 1.6, ground_y - 0.2)])
    objs.append(obj(prefix + "Trunk", (0, 0), [sprite("polygon", TRUNK, -22, points=trunk,
                                                       outline=0.06, outlineColor=[0.05, 0.04, 0.05])]))
    canopy = []
    for i, (dx, dy, sx, sy) in enumerate([(-1.8, 5.2, 3.2, 2.2), (1.2, 5.6, 3.6, 2.4), (-0.2, 6.5, 3.4, 2.2),
                                          (2.8, 4.9, 2.4, 1.7), (-3.0, 4.6, 2.3, 1.6), (0.4, 4.7, 2.6, 1.6)]):
        canopy.append(obj(f"{prefix}Canopy{i}", (t + dx, ground_y + dy),
                          [sprite("ellipse", CANOPY, -21, [sx, sy], outline=0.08,
                                  outlineColor=[0.09, 0.18, 0.14])]))
    objs += canopy
    # its lights: lanterns of leaves in the canopy, brighter as the wood wakes
    lights = []
    for i in range(int(10 + 22 * lit)):
        a = r() * math.pi * 2
        rr = math.sqrt(r())
        lx, ly = t + 0.4 + math.cos(a) * 3.3 * rr, ground_y + 5.4 + math.sin(a) * 1.4 * rr
        warm = GOLD if r() < 0.7 else [0.6, 1, 0.7]
        size = 0.07 + 0.08 * r()
        alpha = 0.35 + 0.65 * lit
        lights.append(obj(f"{prefix}Lantern{i}", (lx, ly), [sprite("ellipse", warm + [alpha], -20,
                          [size, size], glow=0.25 + 0.35 * lit, glowColor=warm + [0.18 + 0.3 * lit])]))
    if lit > 0:
        lights.append(obj(prefix + "TreeGlow", (t + 0.4, ground_y + 4.8), [
            sprite("ellipse", GOLD + [0.0], -23, [6, 4], glow=2.5 * lit, glowColor=GOLD + [0.16 * lit])]))
    objs.append(obj(prefix + "Lights", (0, 0), children=lights))
    # the hill: a rolling top edge with a rim of grass, the tree's roots on its crest
    top = []
    steps = 40
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        top.append((x, hill_y(x, ground_y, t)))
    hill = rounded([(x0, ground_y - 5)] + top + [(x1, ground_y - 5)])
    rim = rounded(top + [(x, y - 0.16) for x, y in reversed(top)])
    objs.append(obj(prefix + "Hill", (0, 0), [sprite("polygon", GROUND, -12, points=hill)]))
    objs.append(obj(prefix + "Rim", (0, 0), [sprite("polygon", RIM, -11, points=rim)]))
    tufts = []
    for i in range(int((x1 - x0) * 1.6)):
        k = r() * steps
        j = int(k)
        xa, ya = top[j]
        xb, yb = top[min(j + 1, steps)]
        f = k - j
        x, y = xa + (xb - xa) * f, ya + (yb - ya) * f
        h = 0.15 + 0.25 * r()
        tufts.append(obj(f"{prefix}Tuft{i}", (x, y - 0.05), [sprite("triangle", RIM, -10,
                         points=rounded([(-0.06, 0), (0.06, 0), (0.03 * (r() - 0.5), h)]))]))
    objs.append(obj(prefix + "Grass", (0, 0), children=tufts))
    # glowing mushrooms at the tree's roots
    shrooms = []
    for i, dx in enumerate([-2.2, -1.7, 1.9, 2.5, 3.0]):
        x = t + dx
        y = hill_y(x, ground_y, t) - 0.08
        glow_a = 0.12 + 0.35 * lit
        shrooms.append(obj(f"{prefix}Shroom{i}", (x, y), [
            sprite("roundedRectangle", [0.75, 0.8, 0.78], -9, [0.06, 0.16], offset=[0, 0.08], cornerRadius=0.03)],
            children=[obj(f"{prefix}Cap{i}", (0, 0.17), [sprite("ellipse", [0.5, 0.95, 0.9, 0.6 + 0.4 * lit], -9,
                          [0.24, 0.12], glow=0.25 + 0.3 * lit, glowColor=[0.4, 1, 0.9, glow_a])])]))
    objs.append(obj(prefix + "Mushrooms", (0, 0), children=shrooms))
    # ferns framing the front corners, darkest of all
    ferns = []
    for i, (fx, fy, turn, size) in enumerate([(x0 + 1.0, ground_y - 1.0, 55, 3.2), (x0 + 2.2, ground_y - 1.4, 80, 2.6),
                                              (x1 - 1.0, ground_y - 1.0, 125, 3.2), (x1 - 2.4, ground_y - 1.5, 100, 2.4),
                                              (x0 + 0.2, ground_y + 6.5, -40, 2.8), (x1 - 0.2, ground_y + 6.8, 220, 2.6)]):
        ferns.append(obj(f"{prefix}Fern{i}", (fx, fy), [sprite("polygon", NEAR, 25,
                         points=leaf_points(size, size * 0.16))], rotation=turn))
    objs.append(obj(prefix + "Ferns", (0, 0), children=ferns))
    # fireflies drifting through it all
    objs.append(obj(prefix + "Flies", (t + 2, ground_y + 3.0), [{
        "type": "ParticleEmitter", "emitting": True, "rate": round(2 + 10 * lit, 2), "burst": int(6 + 14 * lit),
        "maxParticles": 60, "lifetime": [3, 5], "speed": [0.15, 0.5], "spread": 360, "area": [x1 - x0 - 4, 6],
        "gravity": [0, 0.05], "sizeStart": [0.09, 0.09], "sizeEnd": [0.05, 0.05], "scale": [0.6, 1.4],
        "colorStart": [1, 0.92, 0.55, 1], "colorEnd": [1, 0.85, 0.45, 0], "fadeIn": 0.3, "glow": 0.12,
        "glowAlpha": 0.45, "sortOrder": 15}]))
    return objs


def hero(id_, x, face=1, ground_y=-0.6, tree_x=-6.5):
    """The character standing on the hill at x, still (breathing, blinking): its drawn parts
    and its animator, nothing that plays."""
    return obj(id_, (x, hill_y(x, ground_y, tree_x) + 0.62), [{"type": "Animator", "controller": "Player"}],
               children=[{"id": id_ + "Look", "template": "HeroLook", "position": [0, -0.65]}],
               scale=[face, 1, 1])


def pet(id_, x, y):
    """The firefly hovering, wings beating."""
    return obj(id_, (x, y), [{"type": "Animator", "controller": "firefly"}],
               children=[{"id": id_ + "Look", "template": "FireflyLook"}])
