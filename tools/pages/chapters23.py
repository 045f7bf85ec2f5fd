#!/usr/bin/env python3
"""Writes the pages of chapters 2 and 3 (assets/scenes/Chapter2Page0..4.json and
Chapter3Page0..4.json, with the spider's page Chapter2Page5 closing chapter 2).

Chapter 2 is the cave and chapter 3 the lake. Every page holds chapter 1's furniture
(chapter1.furniture: sounds, music, camera, character, hearts, controls, pause, completion and
game-over screens, hint) plus what the firefly brings: the firefly and the point it circles,
the swap button (a child of the controls, so it goes with them), the layout editor and the
swap/sword buttons' keeper. Run from the repository root: python3 tools/pages/chapters23.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chapter1 as c1  # noqa: E402
import ui  # noqa: E402
from wiring import wire  # noqa: E402

import art  # noqa: E402





def terrain(palette, width, heights, ledges=(), x0=-12, bottom=-3):
    """heights: list of (x_from, x_to, top) ground tops (integers, top of ground in world y).
    ledges: (x_from, x_to, y) wooden ledges one cell thick whose top is y."""
    top = max([h[2] for h in heights] + [l[2] for l in ledges]) + 1
    rows = []
    for y in range(top - 1, bottom - 1, -1):  # cell covering [y, y+1]
        row = ''
        for cx in range(x0, x0 + width):
            ch = '.'
            for a, b, t in heights:
                if a <= cx < b and y < t:
                    ch = '#'
            for a, b, t in ledges:
                if a <= cx < b and y == t - 1:
                    ch = '='
            row += ch
        rows.append(row)
    return {"cell": 1, "origin": [x0, bottom], "palette": palette, "layer": 8, "rows": rows}


def sprite(shape, size, color, sort=0, **kw):
    d = {"type": "Sprite", "shape": shape, "size": size, "color": color, "sortOrder": sort}
    if size is None:
        del d["size"]
    d.update(kw)
    return d


def swap_calls(sfx):
    """Swapping, either way: the character gets its speeds back first, so that swapping to
    the firefly (which freezes it) leaves it frozen and swapping back hands it control again
    (a key does not bring a frozen character back)."""
    return [c1.call(sfx, "UISFX", "PlaySfx", "swap"),
            c1.call("@player", "Player", "SetSpeed", 205.0),
            c1.call("@player", "Player", "SetJumpSpeed", 405.0),
            c1.call("@firefly", "Fireflies", "Swap")]


def swap_button():
    """The swap control, a see-through round button like the others (hidden until owned)."""
    b = ui.control("swapbutton", "Swap", (1, 0), (-165, 405), 170, ["Q", "PadY"], font=44,
                   name="Swap Button")
    b["active"] = False
    b["components"][2]["onClick"] = swap_calls("@uisfx")
    b["children"][0]["id"] = "swaplabel"
    return b


def furniture(spawn, cam_min, cam_max, hint, earns=None, next_scene=c1.SELECT_SCENE,
              chapter="cave"):
    """Chapter 1's furniture with the firefly's part (the camera also following it, its point
    on the character), the swap button among the controls and in the stored layout, and the
    firefly itself."""
    objs = c1.furniture(spawn, cam_min, cam_max, hint, pet=True, earns=earns,
                        next_scene=next_scene, chapter=chapter)
    for o in objs:
        if o["id"] == "controls":
            o.setdefault("children", []).append(swap_button())
            # The swap button takes the player's button size too.
            o["set"]["ControlsLook"] = {"buttons": [
                "@controls/Left", "@controls/Right", "@controls/Jump", "@controls/Attack",
                "@swapbutton"]}
        elif o["id"] == "editor":
            o["set"]["HandleCostumizeSavePosition"]["controllerButtons"][4] = "@swapbutton"
        elif o["id"] == "owned":
            o["components"][0]["buttonSwap"][0] = "@swapbutton"
    # Button images are left out of the firefly's list: coming back it paints them opaque
    # white, and the controls' looks are see-through.
    objs.append({"id": "firefly", "template": "Firefly", "position": [spawn[0], spawn[1] + 1.9],
                 "set": {"Fireflies": {"allbuttons": []},
                         "Back/UIButton": {"onClick": swap_calls("@firefly/Sfx")}}})
    return objs


def box(i, x, y):
    return c1.box_dust({"id": f"box{i}", "template": "Box", "position": [x, y],
                        "components": [], "children": []}, color=(0.72, 0.68, 0.78))


def pbutton(id, x, ytop):
    return {"id": id, "template": "PressureButton", "position": [x, ytop + 0.06],
            "set": {"Button": {"up": ytop + 0.06, "down": ytop - 0.06}}}


def cog(id, x, y, r, teeth, sort):
    """A brass cog: `teeth` teeth round a wheel of radius r."""
    pts = []
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        rr = r if i % 2 == 0 else r * 0.78
        for d in (-0.22, 0.22):
            t = a + d * math.pi / teeth
            pts.append([round(rr * math.cos(t), 3), round(rr * math.sin(t), 3)])
    return {"id": id, "name": "Cog", "position": [x, y],
            "components": [sprite("polygon", None, [0.62, 0.5, 0.3], sort, points=pts,
                                  outline=0.03, outlineColor=[0.3, 0.22, 0.12])],
            "children": [{"id": id + "Hub", "name": "Hub",
                          "components": [sprite("ellipse", [r * 0.5, r * 0.5],
                                                [0.3, 0.22, 0.12], sort)]}]}


def machine(id, x, y, behaviour, op, fields, interact_via_self=False, ground=None):
    """A firefly machine: trigger area, Machine animator, its behaviour and an interact button
    (the Use control, shown while the firefly is at it). It reads as a thing of the world: an
    iron case with brass cogs and rivets round its glowing lens, and, with `ground` (the y of
    the ground under it), a post and foot standing on it. interact_via_self: the behaviour
    shows its own button (Chapter2Page1Portal); otherwise an InteractButton does."""
    case = [[-0.62, -0.3], [-0.3, -0.62], [0.3, -0.62], [0.62, -0.3], [0.62, 0.3], [0.3, 0.62],
            [-0.3, 0.62], [-0.62, 0.3]]
    comps = [{"type": "CircleCollider", "isTrigger": True, "radius": 1.2},
             {"type": "Animator", "controller": "Machine"},
             {"type": "Sprite", "shape": "polygon", "points": case, "size": [1.24, 1.24],
              "color": [0.26, 0.3, 0.36], "outline": 0.07, "outlineColor": [0.62, 0.5, 0.3],
              "glowColor": [0.5, 0.85, 1, 0.5], "sortOrder": 2},
             # Its hum as it starts (the Machine animator's "starting" clip).
             {"type": "AudioSource", "clip": "portal", "volume": 0.6},
             {"type": "PlayingSfxInAnimation"}]
    b = {"type": behaviour}
    b.update(fields)
    if interact_via_self:
        b["interact"] = f"@{id}Interact"
    comps.append(b)
    if not interact_via_self:
        comps.append({"type": "InteractButton", "interactButton": f"@{id}Interact"})
    comps.append(art.machine_light())
    parts = art.machine_parts(id)
    if ground is not None:
        # Standing on the ground below: a post down to a foot there, in place of the short pipe.
        parts = [q for q in parts if q["name"] not in ("Pipe", "Foot")]
        h = y - 0.62 - ground
        parts += [
            {"id": f"{id}Post", "name": "Post", "position": [0, -0.62 - h / 2],
             "components": [sprite("rectangle", [0.22, h], [0.22, 0.25, 0.3], 1,
                                   outline=0.03, outlineColor=[0.1, 0.12, 0.15])]},
            {"id": f"{id}Foot", "name": "Foot", "position": [0, ground - y + 0.08],
             "components": [sprite("polygon", None, [0.22, 0.25, 0.3], 1,
                                   points=[[-0.55, -0.08], [0.55, -0.08], [0.3, 0.12],
                                           [-0.3, 0.12]])]}]
    use = ui.control(f"{id}Button", "Use", (1, 0), (-470, 670), 220, ["E", "PadB"], font=48,
                     name="Interact Button")
    use["components"][2]["onPress"] = [{"target": f"@{id}", "component": behaviour, "op": op}]
    use["children"][0]["id"] = f"{id}Label"
    return {"id": id, "name": "Machine", "position": [x, y], "components": comps,
            "children": parts + [
                {"id": f"{id}Core", "name": "Core",
                 "components": [sprite("ellipse", [0.5, 0.5], [0.75, 0.95, 1], 3, outline=0.05,
                                       outlineColor=[0.4, 0.6, 0.75])]},
                {"id": f"{id}Interact", "name": "Interact", "active": False,
                 "components": [{"type": "Canvas", "sortOrder": 5},
                                {"type": "ControlsLook", "buttons": [f"@{id}Button"]}],
                 "children": [use]}]}


def motor(id):
    """The sound of moving machinery (a gate's gears, a rising bridge): a looping gear sound
    under the sound switch and the pause; the machine's animation switches it on while it
    moves."""
    return {"id": id, "name": "Motor", "active": False, "components": [
        {"type": "AudioSource", "clip": "gear", "loop": True, "playOnAwake": True, "volume": 0.5},
        {"type": "GearSFX"}]}


def lamp(id, x, y):
    return {"id": id, "template": "Lamp", "position": [x, y]}


def sign(id, x, y, name="Sign"):
    """A red light that a machine turns green (the SignLight template)."""
    return {"id": id, "template": "SignLight", "position": [x, y], "name": name}


def spikes(id, x, ytop, width, respawn):
    return {"id": id, "name": "Spikes", "tag": "SpikeCanAttack", "position": [x, ytop + 0.3],
            "components": [{"type": "BoxCollider", "size": [width, 0.6]},
                           {"type": "Spike", "respawnPosition": respawn, "timeToRespawn": 1,
                            "player": "@player"}],
            "children": art.spike_row(id, width, 0.5, 0.6, -0.3)}


CANVASES = ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas"]
WALLS = [(-12, -11, 10), (31, 32, 10)]
CAM_MIN, CAM_MAX = [-2.7, 3], [21.7, 6]
pages = {}


def lengthened(pal, objs, heights, ledges, dx):
    """A page `dx` cells longer: what follows the start (its pieces, the ground's runs and
    ledges, the right wall) moves dx to the right, so that nothing dangerous waits under the
    controls in the first screen at any window shape. Returns the moved pieces and the
    terrain."""
    moved = []
    for o in objs:
        o = dict(o)
        if dx and "position" in o:  # its own place; children move with it
            o["position"] = [o["position"][0] + dx] + list(o["position"][1:])
        moved.append(o)
    heights = [(a if a == -11 else a + dx, b + dx, t) for a, b, t in heights]
    ledges = [(a + dx, b + dx, y) for a, b, y in ledges]
    walls = [WALLS[0], (WALLS[1][0] + dx, WALLS[1][1] + dx, WALLS[1][2])]
    return moved, terrain(pal, 44 + dx, walls + list(heights), ledges)


def canvases(d):
    d.update(c1.CANVASES)
    return d


def std(name, pal, objs, heights, hint, ledges=(), earns=None, dx=0):
    """A page of the chapter; dx > 0 makes it longer (lengthened)."""
    objs, ground = lengthened(pal, objs, heights, ledges, dx)
    o = (c1.look(pal, ground, int(name[-1]), [-8, 0.7])
         + furniture([-8, 0.7], CAM_MIN, CAM_MAX, hint, earns, chapter=pal) + objs)
    pages[name] = {"format": 1, "name": name, "terrain": ground, "objects": o}


def cave_ground(x0, x1, blocks, bottom=-4, top=13, pal="cave"):
    """A page's rock as solid blocks (x_from, x_to, y_from, y_to) in whole cells, for pages
    with overhangs, tunnels and roofs: the walls at both ends and the floor below y = -3
    (down to `bottom`) come with it."""
    blocks = [(x0, x0 + 1, bottom, top), (x1 - 1, x1, bottom, top), (x0, x1, bottom, -3)] + list(blocks)
    rows = []
    for y in range(top - 1, bottom - 1, -1):
        rows.append(''.join('#' if any(a <= cx < b and c <= y < d for a, b, c, d in blocks)
                            else '.' for cx in range(x0, x1)))
    return {"cell": 1, "origin": [x0, bottom], "palette": pal, "layer": 8, "rows": rows}


def shaped(name, pal, objs, ground, hint, spawn=(-8, 0.7), earns=None):
    """A page on its own ground (cave_ground): its art, the furniture and its pieces."""
    o = (c1.look(pal, ground, int(name[-1]), list(spawn))
         + furniture(list(spawn), CAM_MIN, CAM_MAX, hint, earns, chapter=pal) + objs)
    pages[name] = {"format": 1, "name": name, "terrain": ground, "objects": o}


def lintel(x0, floor=0):
    """The lintel over a low hole two cells wide from x0, on ground at `floor`: 1.15 over the
    floor, so a box slides under it and the character stops at it (only a box can press a
    button in the hole)."""
    return {"id": "lintel", "name": "Lintel", "tag": "Ground", "layer": 8,
            "position": [x0 + 1, floor + 1.575],
            "components": [{"type": "BoxCollider", "size": [2, 0.85]},
                           sprite("roundedRectangle", [2.1, 0.85], [0.3, 0.27, 0.4], 1,
                                  cornerRadius=0.1, outline=0.05, outlineColor=[0.14, 0.12, 0.2])]}


def web(id, x, y, w, h, sort=-3):
    """A web strung in a corner or across a passage: a few pale threads."""
    threads = []
    for k, (ax, ay, bx, by) in enumerate(((0, h, w, 0), (0, h * 0.5, w * 0.6, 0), (0, 0, w, h),
                                          (w * 0.3, h, w * 0.3, 0), (0, h * 0.2, w, h * 0.8))):
        length = math.hypot(bx - ax, by - ay)
        threads.append({"id": f"{id}T{k}", "name": "Thread",
                        "position": [round((ax + bx) / 2, 3), round((ay + by) / 2, 3)],
                        "rotation": round(math.degrees(math.atan2(by - ay, bx - ax)), 2),
                        "components": [sprite("rectangle", [round(length, 3), 0.03],
                                              [0.85, 0.85, 0.95, 0.35], sort)]})
    return {"id": id, "name": "Web", "position": [x, y], "components": [], "children": threads}


# --- Chapter 2, page 1 (key chapter2page0): the swap item and the powered machine ---
# The cave's mouth. The firefly's light lies by the entrance; a rock stair climbs to a
# gallery that ends over a drop into a low passage, where the box waits. The passage is too low
# to hop over a box and the drop too high to climb back, so whoever comes down is left of the
# box and the box only ever goes right: along the passage into the low hole at the foot of the
# tall rock, where the button is (a box fits under the hole's lintel, the character does not,
# so only a box can press it). The button powers the machine on the tall rock, where only the
# firefly goes, up the chimney at the passage's end. Secret: a crack in the roof above the
# entrance opens into a grotto of crystals that glows while the firefly is inside.
GALLERY = 3          # the gallery's floor
STAIR_X = 10         # the foot of the rock stair
DROP_X = 44          # where the gallery ends over the drop into the passage
HOLE_X = 82          # the low hole at the foot of the tall rock (its lintel 1.15 over the floor)
ROCK_TOP = 9         # the machine's rock
shaped("Chapter2Page0", "cave", [
    {"id": "swapitem", "template": "SwapItem", "position": [-4, 0.8]},
    # The lesson beside the firefly's light is for the first time only: once the character has
    # reached the light, "diactivate" is stored and the lesson is gone from the next visit on.
    {"id": "swapLesson", "template": "ClueText", "position": [-4, 2.6],
     "set": {"Hint/Panel/Words/Text": {"text": "The firefly's light: take it to steer the firefly."}}},
    {"id": "reached", "name": "Firefly Light Reached", "position": [-4, 1],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2]},
                    {"type": "DiactivateSomethingWhenGetItem", "diactivate": ["@swapLesson"]}]},
    # Light falls from the crack in the roof: the hint of the grotto above it.
    {"id": "crackBeam", "name": "Light Beam", "position": [-2.5, 0],
     "components": [art.poly([(-0.45, 9), (0.45, 9), (1.5, 0), (-1.5, 0)], [0.6, 0.9, 1, 0.1], -4),
                    art.light((0.55, 0.88, 1.0), 2.6, 0.45, 0.15, 0.4, offset=[0, 1.2])]},
    # The grotto in the roof: it glows while the firefly is in it.
    {"id": "grotto", "template": "HiddenObject", "position": [-3, 11],
     "set": {"Sprite": {"shape": "ellipse", "size": [0.7, 0.7], "color": [0.8, 0.97, 1, 0],
                        "glowColor": [0.55, 0.9, 1, 0.6], "glow": 0.9}}},
    *[{"id": f"grottoCrystal{k}", "name": "Crystal", "position": [x, 10.02], "rotation": r,
       "components": [art.poly([(-0.16, 0), (0, h), (0.16, 0)], [0.55, 0.9, 1, 0.95], 2)]
       + ([art.light((0.45, 0.9, 1.0), 1.8, 0.7, 0.2, 0.6)] if k % 2 == 0 else [])}
      for k, (x, h, r) in enumerate(((-4.6, 0.9, 12), (-4.2, 1.3, -6), (-3.6, 0.7, 8),
                                     (-2.4, 1.1, -14), (-1.6, 0.8, 4)))],
    box(1, DROP_X + 5, 0.5),
    lintel(HOLE_X),
    pbutton("button1", HOLE_X + 0.6, 0),
    lamp("lamp1", HOLE_X - 5, 1.6),
    lamp("lamp2", HOLE_X + 9, ROCK_TOP + 1.6),
    machine("machine", HOLE_X + 5, ROCK_TOP + 1.5, "Chapter2Page1Portal", "PressInteractButton",
            {"chapter": "2", "page": "0", "complete": "@complete",
             "allCanvasController": ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas", "@machineInteract"],
             "lamp1": "@lamp1", "lamp2": "@lamp2", "WaitTime": 2, "button": "@button1"},
            interact_via_self=True, ground=ROCK_TOP),
], cave_ground(-12, HOLE_X + 12, [
    (-11, STAIR_X, -3, 0),                # the entrance, a boulder in it
    (2, 3, 0, 1),
    (STAIR_X, STAIR_X + 2, -3, 1), (STAIR_X + 2, STAIR_X + 4, -3, 2),  # the rock stair
    (STAIR_X + 4, DROP_X, -3, GALLERY),   # the gallery's floor, two humps in it
    (STAIR_X + 14, STAIR_X + 19, GALLERY, GALLERY + 1),
    (DROP_X - 10, DROP_X - 7, GALLERY, GALLERY + 1),
    (STAIR_X + 10, DROP_X, GALLERY + 4, 13),  # its roof
    (DROP_X, HOLE_X + 2, -3, 0),          # the passage
    (DROP_X + 2, HOLE_X - 3, 2, 13),      # its low roof
    (HOLE_X - 1, HOLE_X, 2, ROCK_TOP),    # the chimney's right side, over the hole's mouth
    (HOLE_X, HOLE_X + 11, 2, ROCK_TOP),   # the tall rock over the hole
    (HOLE_X + 2, HOLE_X + 11, -3, 2),     # the hole's back
    (HOLE_X - 3, HOLE_X + 11, 12, 13),    # the roof over the rock
    (DROP_X, DROP_X + 2, 10, 13),         # the roof over the drop
    (-11, STAIR_X + 10, 12, 13), (-11, -5, 9, 12), (-1, STAIR_X + 10, 9, 12),  # the roof, the grotto
    (-5, -3, 9, 10), (-2, -1, 9, 10),     # and the crack into it
]), hint="A box on the button powers the machine up on the rock.\n{Swap}, {steer}, then {use}.")

# --- Chapter 2, page 2 (key chapter2page1): spikes the firefly switches off ---
# Up from the rim of a pit of spikes the firefly's machine hangs in the dark: using it puts
# the spikes away, lights the lamps and turns the sign by the far button green. The pit is
# then a way across (a step climbs out of it), and under its near rim, once the spikes are
# gone, a niche holds a heart (the secret). Beyond, a shaft climbs on ledges to a high
# walkway, where two more pits of spikes stay put: those are jumped (a respawn point before
# each; the second has a ledge in its middle). Down in the last hall, up two steps, stands the
# button. Nothing can
# be lost here: whoever falls in the shaft climbs again.


def rock_ledge(id, x0, x1, top, thick=0.4):
    """A floating rock ledge (layer 8, solid) whose top is `top`."""
    w = x1 - x0
    return {"id": id, "name": "Ledge", "tag": "Ground", "layer": 8,
            "position": [round((x0 + x1) / 2, 3), round(top - thick / 2, 3)],
            "components": [{"type": "BoxCollider", "size": [w, thick]},
                           sprite("roundedRectangle", [w, thick], [0.36, 0.32, 0.5], 1,
                                  cornerRadius=0.15)],
            "children": art.floating_island(id, w, thick, "cave")}


WALK = 8                # the high walkway's floor
shaped("Chapter2Page1", "cave", [
    {"id": "respawn", "name": "Respawn Point", "position": [11.5, 3.8]},
    spikes("spikes", 17, 0, 8, "@respawn"),
    {"id": "niche", "template": "HeartRefill", "position": [11, 0.8]},
    lamp("lamp1", 11.5, 4.6),
    lamp("lamp2", 28, 3.6),
    sign("sign1", 129, 3.4),
    machine("machine", 17.5, 8.5, "Chapter2Page2Portal", "ButtonInteractPressed",
            {"light1": "@lamp1", "light2": "@lamp2", "spikes": "@spikes", "signs": ["@sign1"]}),
    # The shaft: ledges climbing over a floor of spikes that stays.
    {"id": "respawn1", "name": "Respawn Point", "position": [27, 2.8]},
    spikes("spikes1", 39, 2, 16, "@respawn1"),
    rock_ledge("ledge1", 31, 33, 3.2), rock_ledge("ledge2", 35, 37, 4.4), rock_ledge("ledge3", 39, 41, 5.6),
    rock_ledge("ledge4", 43, 45, 6.8),
    # The walkway's pits: they stay too.
    {"id": "respawn2", "name": "Respawn Point", "position": [56, WALK + 0.8]},
    spikes("spikes2", 60.5, WALK - 2, 3, "@respawn2"),
    {"id": "respawn3", "name": "Respawn Point", "position": [74, WALK + 0.8]},
    spikes("spikes3", 81, WALK - 2, 8, "@respawn3"),
    rock_ledge("ledge5", 80, 82, WALK),
    pbutton("button1", 132, 2),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelTwoButton", "chapter": "2", "page": "1",
         "buttons": ["@sign1", "@button1"]})]},
], cave_ground(-12, 136, [
    (-11, 6, -3, 0), (2, 3, 0, 1),        # the start, a boulder, under a low roof
    (-11, 6, 4, 11),
    (6, 8, -3, 1), (8, 10, -3, 2),        # up to the rim
    (10, 13, 2, 3),                       # the rim, the niche under it
    (10, 22, -3, 0), (21, 22, 0, 1),      # the pit, a step out of it
    (22, 30, -3, 2),                      # the far bank
    (30, 47, -3, 2),                      # the shaft's floor
    (47, 59, -3, WALK), (62, 77, -3, WALK), (85, 93, -3, WALK),  # the walkway and its pits
    (59, 62, -3, WALK - 2), (77, 85, -3, WALK - 2),
    (93, 96, -3, 5), (96, 99, -3, 2),     # down to the button
    (99, 118, -3, 0), (106, 107, 0, 1), (112, 114, 0, 1),  # the last hall, boulders in it
    (118, 120, -3, -1), (120, 125, -3, 0),                 # a dip
    (125, 127, -3, 1), (127, 135, -3, 2),                  # steps up to the button
    (-11, 30, 11, 13), (30, 47, 12, 13), (47, 135, 11, 13),  # the roof
]), hint="Send the firefly to the machine to put the spikes away")

# --- Chapter 2, page 3 (key chapter2page2): gears lift the gate ---
# A dark hall climbs to a gate too tall to jump; the machine high over it (the firefly's) lights
# the three lamps and turns the gears that lift it. Behind the gate a box waits in a passage too
# low to hop over it, so it only goes on, to where the passage opens over a trench of spikes too
# wide to jump: pushed in, the box drops into the trench's first cell, where there are no spikes,
# its top level with the floor: a step from which the far side is a jump away. A respawn point before the trench; the box cannot go anywhere but
# into the trench, and in the trench it always lies where it is needed. Beyond, the way goes down
# to the button. Secret: two ledges up the hall's wall, from the boulder, to a heart.
FLOOR = 4               # the gate's and the passage's floor
GATE_X = 30
TRENCH_X = 50           # the trench of spikes, five cells wide and one deep
shaped("Chapter2Page2", "cave", [
    {"id": "gatework", "name": "Gate", "position": [GATE_X, FLOOR],
     "components": [{"type": "Animator", "controller": "Gate"}],
     "children": [
         {"id": "panel", "name": "panel", "layer": 8, "position": [0, 2.5],
          "components": [
              {"type": "RigidBody", "bodyType": "kinematic"},
              {"type": "BoxCollider", "size": [1, 5]},
              sprite("rectangle", [1, 5], [0.32, 0.28, 0.36], 1, outline=0.08,
                     outlineColor=[0.18, 0.15, 0.22])],
          "children": [{"id": f"panelBar{k}", "name": "Bar", "position": [0, -2 + k],
                        "components": [sprite("rectangle", [0.86, 0.12], [0.22, 0.19, 0.26], 2)]}
                       for k in range(5)] + [
              {"id": f"panelBolt{k}", "name": "Bolt", "position": [x, y],
               "components": [sprite("ellipse", [0.1, 0.1], [0.6, 0.58, 0.66], 3)]}
              for k, (x, y) in enumerate(((-0.35, 2.3), (0.35, 2.3), (-0.35, -2.3), (0.35, -2.3)))]},
         {"id": "cogA", "name": "cogA", "position": [-0.9, 8.2],
          "components": [art.poly(art.cog_points(0.7, 0.56, 10), [0.6, 0.5, 0.3, 1], 2,
                                  outline=0.08, outlineColor=[0.35, 0.28, 0.15, 1])],
          "children": [{"id": "cogAspoke", "components": [sprite("rectangle", [1.1, 0.18], [0.35, 0.28, 0.15], 3)]},
                       {"id": "cogAhub", "components": [sprite("ellipse", [0.3, 0.3], [0.35, 0.28, 0.15], 3)]}]},
         {"id": "cogB", "name": "cogB", "position": [0.5, 8.9],
          "components": [art.poly(art.cog_points(0.5, 0.39, 8), [0.6, 0.5, 0.3, 1], 2,
                                  outline=0.07, outlineColor=[0.35, 0.28, 0.15, 1])],
          "children": [{"id": "cogBspoke", "components": [sprite("rectangle", [0.76, 0.14], [0.35, 0.28, 0.15], 3)]},
                       {"id": "cogBhub", "components": [sprite("ellipse", [0.22, 0.22], [0.35, 0.28, 0.15], 3)]}]},
         motor("gateMotor")]},
    {"id": "ceiling", "name": "Lintel", "layer": 8, "position": [GATE_X, FLOOR + 9.75],
     "components": [{"type": "BoxCollider", "size": [3, 0.5]},
                    sprite("rectangle", [3, 0.5], [0.2, 0.17, 0.25], 1)]},
    lamp("lamp1", GATE_X - 3, FLOOR + 1.6),
    lamp("lamp2", TRENCH_X + 7, FLOOR + 1.6),
    lamp("lamp3", 107, 1.6),
    rock_ledge("machineLedge", GATE_X - 6, GATE_X - 3, FLOOR + 6),
    machine("machine", GATE_X - 4.5, FLOOR + 7.5, "Chapter2Page3Portal", "InteractButtonPressed",
            {"lights": ["@lamp1", "@lamp2", "@lamp3"], "gears": "@gatework"}, ground=FLOOR + 6),
    box(1, GATE_X + 3, FLOOR + 0.5),
    {"id": "respawn", "name": "Respawn Point", "position": [TRENCH_X - 2, FLOOR + 0.8]},
    # The spikes leave the trench's first cell free: a box pushed in drops there, its top level
    # with the floor, and stays (the spikes hold it on the right, the wall on the left).
    spikes("trench", TRENCH_X + 3.15, FLOOR - 1, 3.7, "@respawn"),
    # The secret: up the hall's wall from the boulder.
    rock_ledge("wallLedge1", 5, 7, 2.6), rock_ledge("wallLedge2", 1, 3, 4.0),
    {"id": "wallHeart", "template": "HeartRefill", "position": [2, 4.8]},
    pbutton("button1", 110, 0),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelOneButton", "chapter": "2", "page": "2", "button": "@button1"})]},
], cave_ground(-12, 114, [
    (-11, 8, -3, 0), (3, 4, 0, 1),        # the hall, a boulder
    (8, 10, -3, 1), (10, 12, -3, 2), (12, 14, -3, 3),   # up to the gate
    (14, TRENCH_X, -3, FLOOR),            # the gate's floor and the passage
    (GATE_X + 1, TRENCH_X, FLOOR + 2, 16),  # the passage's low roof
    (TRENCH_X, TRENCH_X + 5, -3, FLOOR - 1),  # the trench
    (TRENCH_X + 5, 70, -3, FLOOR),        # on, and down a stair to the last hall
    (70, 72, -3, FLOOR - 1), (72, 74, -3, FLOOR - 2), (74, 76, -3, FLOOR - 3),
    (76, 93, -3, 0), (82, 83, 0, 1), (87, 90, 0, 1),   # boulders in it, a dip
    (93, 95, -3, -1), (95, 113, -3, 0), (103, 104, 0, 1),
    (-11, GATE_X - 1, 15, 16), (GATE_X + 1, 113, 15, 16), (TRENCH_X + 5, 113, 10, 15),  # the roof
], top=16), hint="The machine turns the gears that lift the gate")

# --- Chapter 2, page 4 (key chapter2page3): the firefly lights two signs, the character holds the button ---
# The button stands on a ledge too high to jump, at the end of a low passage; a box waits in the
# passage. The way there runs along the cave's upper floor (a notch of spikes, a pit of spikes
# crossed on two ledges, with a third one higher up holding a heart: the secret) and drops into
# the passage behind the box. The passage is too low to hop over a box and the drop too high to
# climb back, so the box only goes on, to the foot of the ledge, where the roof is high: a step
# up to the button. The character holds the button while the firefly flies to the machine on
# the tall rock beyond, which lights the two signs by it; all three at once end the page.
CORRIDOR = 52           # the drop into the passage
LEDGE_X = 94            # the foot of the button's ledge
shaped("Chapter2Page3", "cave", [
    {"id": "respawn1", "name": "Respawn Point", "position": [12, 2.8]},
    spikes("spikes1", 15.5, 1, 3, "@respawn1"),
    {"id": "respawn2", "name": "Respawn Point", "position": [24, 4.8]},
    spikes("spikes2", 31.5, 2, 11, "@respawn2"),
    rock_ledge("pitLedge1", 28.5, 30.5, 4), rock_ledge("pitLedge2", 34, 36, 4),
    rock_ledge("highLedge", 31, 33, 5.7, thick=0.3),
    {"id": "highHeart", "template": "HeartRefill", "position": [32, 6.5]},
    box(1, CORRIDOR + 5, 0.5),
    pbutton("button1", LEDGE_X + 3, 2),
    sign("sign1", LEDGE_X + 14.5, 10.4),
    sign("sign2", LEDGE_X + 19.5, 10.4),
    machine("machine", LEDGE_X + 17, 10.5, "Chapter2Page4Portal", "PressedButtonInteract",
            {"signs": ["@sign1", "@sign2"]}, ground=9),
    # This page ends while the firefly is steered: its swap canvas goes instead of the hearts.
    {"id": "done", "name": "Completion", "components": [dict(canvases(
        {"type": "CompleteLevelThreeButtons", "chapter": "2", "page": "3",
         "buttons": ["@sign1", "@sign2", "@button1"]}), canvasSwap="@firefly/SwapCanvas")]},
], cave_ground(-12, LEDGE_X + 24, [
    (-11, 6, -3, 3), (6, 14, -3, 2),      # the upper floor
    (14, 17, -3, 1), (17, 20, -3, 2),     # a notch of spikes
    (20, 22, -3, 3), (22, 26, -3, 4),
    (26, 37, -3, 2), (37, CORRIDOR, -3, 4),  # a pit of spikes
    (CORRIDOR, LEDGE_X, -3, 0),           # the passage
    (CORRIDOR + 2, LEDGE_X - 2, 2, 13),   # its low roof
    (LEDGE_X, LEDGE_X + 12, -3, 2),       # the button's ledge
    (LEDGE_X + 12, LEDGE_X + 23, -3, 9),  # the tall rock
    (-11, CORRIDOR, 9, 13), (CORRIDOR, CORRIDOR + 2, 10, 13),  # the roof
    (LEDGE_X - 2, LEDGE_X + 12, 8, 13), (LEDGE_X + 12, LEDGE_X + 23, 12, 13),
]), spawn=(-8, 3.7), hint="A box to climb, a button to hold: the firefly does the rest")

# --- Chapter 2, page 5 (key chapter2page4): two boxes, two buttons, a heart off the path ---
# Everything chapter 2 taught at once. The upper floor ends over a drop into a low passage
# (too low to hop over a box, the drop too high to climb back). Left of the drop a box waits;
# the passage's left end is a low hole under the upper floor, where the first button is: a box
# fits under its lintel, the character does not. Right of the drop the second box waits; the
# passage's right end is the foot of a ledge too high to jump, with the second button on it.
# Whoever comes down stands between the two boxes: the first only ever goes left, into the
# hole, the second only right, to the ledge's foot, where it is the step up; the character
# holds the second button. Secret, off the path: from a boulder on the upper floor two ledges
# climb to a heart. The page opens on a grove of glowing mushrooms by the start.
DROP4 = 30              # the drop into the passage
HOLE4 = 10              # the low hole (its mouth at HOLE4 + 2)
LEDGE4 = 64             # the foot of the second button's ledge
UP4 = 4                 # the upper floor
NOOK4 = 13              # how far right the boulder and the secret's ledges stand
GROVE4 = art.Ids("grove")
shaped("Chapter2Page4", "cave", [
    *[art.mushroom(GROVE4, (x, UP4), size, col, (0.55, 0.5, 0.62), -5)
      for x, size, col in ((-10.2, 0.55, (0.55, 0.95, 1.0)), (-6.4, 0.4, (0.75, 0.6, 1.0)),
                           (-5.6, 0.7, (0.55, 0.95, 1.0)), (-1.5, 0.45, (0.75, 0.6, 1.0)))],
    web("groveWeb", -11, UP4 + 4.2, 2.8, 2.6),
    rock_ledge("nookLedge1", NOOK4 + 5, NOOK4 + 7, UP4 + 2.6),
    rock_ledge("nookLedge2", NOOK4 + 1, NOOK4 + 3, UP4 + 4.0),
    {"id": "refill", "template": "HeartRefill", "position": [NOOK4 + 2, UP4 + 4.8]},
    box(1, 22, 0.5),
    lintel(HOLE4),
    pbutton("button1", HOLE4 + 1.4, 0),
    box(2, 40, 0.5),
    pbutton("button2", LEDGE4 + 3, 2),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelTwoButton", "chapter": "2", "page": "4",
         "buttons": ["@button1", "@button2"]})]},
], cave_ground(-12, LEDGE4 + 13, [
    (-11, HOLE4, -3, UP4), (NOOK4 + 3, NOOK4 + 4, UP4, UP4 + 1),  # the upper floor, a boulder
    (HOLE4, DROP4, 2, UP4),               # over the hole and the passage
    (-11, LEDGE4 + 12, -3, 0),            # the passage's floor
    (DROP4 + 2, LEDGE4 - 2, 2, 13),       # its low roof right of the drop
    (LEDGE4, LEDGE4 + 12, -3, 2),         # the second button's ledge
    (-11, DROP4 + 2, 11, 13), (LEDGE4 - 2, LEDGE4 + 12, 8, 13),  # the roof
]), spawn=(-8, UP4 + 0.7), hint="A box for each button, or a box and you")

# --- Chapter 2, page 6 (key chapter2page5): the spider closes the chapter ---
# The way down to the spider's lair, then the lair. From a high ledge the path goes down over
# a dip, across a floor of spikes on three pillars, through a low tunnel strung
# with webs (fallen rocks to hop, a second notch of spikes) and up a rock stair to the lip of
# the lair; a respawn point stands before each bed of spikes. Secret: a nook at the very back
# of the first ledge, behind the start, holds a heart. Dropping into the lair wakes the spider
# (the level music fades, the spider's music comes in). Slow phase: every few seconds it slams
# and rocks fall from the roof at three marked places. Below 71 hit points it rages: a heart
# shows at the back of the lair, and every couple of seconds a leg sweeps the floor from one
# side or the other (hop over it; it comes down first, so there is warning) or rocks and webs
# fall. Each sword hit takes one hit point; at 0 the portal opens and the page ends.
LAIR = 68               # how far right the lair stands (its drop at LAIR + 6)
SPIDER_HEALTH = 205     # its rage comes at 70: the slow phase is the longer part
SPIDER_X = LAIR + 20
SPIDER_FIGHT_X = SPIDER_X - 1.12  # where a character pressed against the spider's body stands


shaped("Chapter2Page5", "cave", [
    # The way down: a respawn point before each bed of spikes.
    {"id": "respawn2", "name": "Respawn Point", "position": [14, 3.8]},
    *[spikes(f"spikes2{k}", a + 1, 0, 2, "@respawn2") for k, a in enumerate((16, 20, 24, 28))],
    {"id": "respawn3", "name": "Respawn Point", "position": [45, 3.8]},
    spikes("spikes3", 48, 2, 2, "@respawn3"),
    {"id": "respawn4", "name": "Respawn Point", "position": [54.5, 3.8]},
    *[spikes(f"spikes4{k}", a + 1, 0, 2, "@respawn4") for k, a in enumerate((56, 60, 64))],
    {"id": "nookHeart", "template": "HeartRefill", "position": [-10, 7.8]},
    web("web1", -11, 8.5, 2.4, 2.2), web("web2", 33, 4.2, 2, 1.8), web("web3", 50, 4.0, 1.6, 2),
    web("web4", 40, 3.4, 1.2, 2.6), web("web5", LAIR + 8, 5.5, 3, 3),
    {"id": "spiderMusic", "template": "BGMSpider", "active": False},
    # Its health at the top of the screen from its waking on.
    {"id": "bossbar", "template": "BossHealthBar",
     "set": {"BossHealthBar": {"boss": "Spider", "fight": "@spiderMusic"},
             "Bar/Name/Text": {"text": "The spider"}}},
    # Reaching the lair's lip wakes it (the zone reaches up over the stair's top and down the drop).
    {"id": "wake", "template": "SpiderWakeUpZone", "position": [LAIR + 7, 3],
     "set": {"HandleSpiderWakeUp": {"bossMusic": "@spiderMusic"}, "BoxCollider": {"size": [4, 10]}}},
    # The web line that marks the lair's edge.
    {"id": "webline", "name": "Web Line", "position": [LAIR + 6.5, 3.5],
     "components": [sprite("rectangle", [0.05, 7], [0.9, 0.9, 0.95, 0.35], -2)]},
    # The legs come down out of the dark at the lair's ends and sweep across the floor,
    # standing a hop's height above it.
    # Both start as far from the place where the character fights against the spider's body,
    # so a leg from either side passes there at the same moment, 1.275 s after the sweep begins.
    {"id": "sweepR", "template": "SpiderSweep", "position": [SPIDER_FIGHT_X + 9, -0.6]},
    {"id": "sweepL", "template": "SpiderSweep", "position": [SPIDER_FIGHT_X - 9, -0.6],
     "scale": [-1, 1, 1]},
    # Rocks and webs fall outside the legs' sweeps, which would push them along the floor into
    # whoever stands in their way.
    {"id": "fall1", "name": "Fall Point", "position": [LAIR + 8.5, 8.5]},
    {"id": "fall2", "name": "Fall Point", "position": [LAIR + 29, 8.5]},
    {"id": "fall3", "name": "Fall Point", "position": [LAIR + 30.2, 8.5]},
    {"id": "refill", "template": "HeartRefill", "position": [LAIR + 9, 0.8], "active": False},
    {"id": "spider", "template": "Spider", "position": [SPIDER_X, 1.5],
     "set": {"Spider": {"health": SPIDER_HEALTH,
                        "positionfalls": ["@fall1", "@fall2", "@fall3"],
                        "positionfalls2": ["@fall3", "@fall1", "@fall2"],
                        "atkRight": "@sweepR", "atkLeft": "@sweepL",
                        "itemHealth": "@refill", "portal": "@portal"}},
     # Its body is solid: the character fights it from the side instead of walking through.
     "children": [{"id": "spiderBody", "name": "Body", "layer": 8, "position": [0, -0.45],
                   "components": [{"type": "BoxCollider", "size": [1.6, 2.1]}]}]},
    {"id": "portal", "name": "Portal", "position": [SPIDER_X, 1.6], "active": False,
     "children": art.portal_frame("spiderPortal"),
     "components": [
         sprite("ellipse", [1.4, 2.2], [0.45, 0.75, 0.95, 0.85], 1, outline=0.08,
                outlineColor=[0.8, 0.95, 1], glow=0.5, glowColor=[0.5, 0.85, 1, 0.45]),
         art.light((0.5, 0.85, 1.0), 3.2, 1.0, 0.12, 0.9),
         {"type": "Chapter2Page6Portal", "chapter": "2", "page": "5", "complete": "@complete",
          "allCanvas": ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas"]}]},
    # Its fall: the camera shows where it was, the fireflies it held bloom out of the dark.
    *c1.set_piece("defeat", [(SPIDER_X, 2.2)], look=3, blooms=[(SPIDER_X, 1.5)], boss="Spider"),
], cave_ground(-12, LAIR + 32, [
    (-11, 0, -3, 6), (-11, -9, 6, 7),     # the high ledge, the nook at its back
    (0, 4, -3, 5), (4, 6, -3, 4), (6, 12, -3, 5),   # a dip
    (12, 16, -3, 3),                      # down, to the floor of spikes and its pillars
    (16, 30, -3, 0), (18, 20, 0, 4), (22, 24, 0, 5), (26, 28, 0, 4),
    (30, 47, -3, 3), (47, 49, -3, 2), (49, 56, -3, 3),   # the tunnel, a notch in its floor
    (36, 37, 3, 4), (42, 43, 3, 4), (52, 53, 3, 4),       # fallen rocks
    (32, 56, 6, 13),                      # the tunnel's roof
    (56, LAIR, -3, 0), (58, 60, 0, 3), (62, 64, 0, 4), (66, LAIR, 0, 3),  # a chasm of spikes
    (LAIR, LAIR + 2, -3, 4), (LAIR + 2, LAIR + 4, -3, 5), (LAIR + 4, LAIR + 6, -3, 6),  # the stair
    (LAIR + 6, LAIR + 31, -3, 0),         # the lair
    (LAIR, LAIR + 31, 11, 13),            # its roof
    (-11, 32, 12, 13), (56, LAIR, 12, 13),  # the roof over the way down
], pal="cave"), spawn=(-8, 6.7),
    hint="Down to the spider's lair. Beat it with the sword: {sword}. Hop over its legs!")

# --- Chapter 3: the lake at night. The helpers below are chapter 3's own. ---

def lake_page(name, objs, heights, ledges, width, hint, spawn=(-8, 0.7), earns=None,
              bottom=-4):
    """A lake page `width` cells wide from x = -12, walls at both ends, its own terrain shape
    (heights: (x_from, x_to, top) runs; ledges: planks)."""
    walls = [(-12, -11, 12), (-12 + width - 1, -12 + width, 12)]
    ground = terrain("lake", width, walls + list(heights), ledges, bottom=bottom)
    x1 = -12 + width
    o = (c1.look("lake", ground, int(name[-1]), list(spawn))
         + furniture(list(spawn), [-2.7, 3], [x1 - 9.3, 6], hint, earns, chapter="lake") + objs)
    pages[name] = {"format": 1, "name": name, "terrain": ground, "objects": o}


def lake_water(id, x0, x1, floor, top, respawn):
    """Lake water between x0 and x1 over a floor at `floor`, its surface at `top`: whoever
    falls in loses a heart on its bed and comes back at `respawn`."""
    w, h = x1 - x0, top - floor
    cx = (x0 + x1) / 2
    ripples = [(-0.33, 0.7, 0.15), (0.05, 0.45, 0.22), (0.3, 0.8, 0.11), (-0.12, 0.2, 0.14),
               (0.22, 0.1, 0.17)]
    return [
        {"id": f"{id}Bed", "name": "Lake Bed", "tag": "SpikeCanAttack", "position": [cx, floor + 0.2],
         "components": [{"type": "BoxCollider", "size": [w, 0.4]},
                        {"type": "Spike", "respawnPosition": respawn, "timeToRespawn": 1,
                         "player": "@player"}]},
        {"id": id, "name": "Water", "position": [cx, floor + h / 2],
         "components": [sprite("rectangle", [w, h], [0.2, 0.45, 0.6, 0.7], 4)],
         "children": [{"id": f"{id}Top", "name": "Surface", "position": [0, round(h / 2 - 0.03, 3)],
                       "components": [sprite("roundedRectangle", [w, 0.07], [0.7, 0.9, 1, 0.6], 5,
                                             cornerRadius=0.03)]}] + [
             {"id": f"{id}Ripple{k}", "name": "Ripple",
              "position": [round(fx * w, 3), round(h / 2 - 0.3 - fy * (h - 0.6), 3)],
              "components": [sprite("roundedRectangle", [round(fw * w, 3), 0.04],
                                    [0.75, 0.92, 1, 0.35], 5, cornerRadius=0.02)]}
             for k, (fx, fy, fw) in enumerate(ripples)]}]


def bridge(id, x, y, width):
    """A plank deck sunk with its top at y that the firefly's machine raises three cells (the
    `Bridge` animator's "move")."""
    seams = max(2, int(width / 0.8))
    return {"id": id, "name": "Bridge", "position": [x, y],
            "components": [{"type": "Animator", "controller": "Bridge"}],
            "children": [
                {"id": f"{id}Deck", "name": "deck", "layer": 8, "position": [0, 0],
                 "components": [
                     {"type": "RigidBody", "bodyType": "kinematic"},
                     {"type": "BoxCollider", "size": [width, 0.4], "offset": [0, -0.2]},
                     sprite("roundedRectangle", [width, 0.4], [0.55, 0.42, 0.28], 3,
                            offset=[0, -0.2], cornerRadius=0.12, outline=0.05,
                            outlineColor=[0.32, 0.24, 0.16])],
                 "children": [{"id": f"{id}Seam{k}", "name": "Seam",
                               "position": [round(-width / 2 + k * width / seams, 3), -0.2],
                               "components": [sprite("rectangle", [0.04, 0.32],
                                                     [0.32, 0.24, 0.16], 4)]}
                              for k in range(1, seams)] + [
                     {"id": f"{id}Top", "name": "Edge", "position": [0, -0.06],
                      "components": [sprite("roundedRectangle", [width - 0.2, 0.06],
                                            [0.72, 0.58, 0.4], 4, cornerRadius=0.03)]}]},
                motor(f"{id}Motor")]}


def respawn(id, x, y):
    return {"id": id, "name": "Respawn Point", "position": [x, y]}


def lantern_post(id, x, ground, height=2.6):
    """A landing's post on the ground at `ground` with a lantern hanging from its arm (drawn
    behind the play, no body)."""
    wood, dark = [0.36, 0.27, 0.18, 1], [0.2, 0.15, 0.1, 1]
    lamp = art.lantern(lambda n: f"{id}{n}", "Lantern", (0.45, height - 0.75),
                       (1.0, 0.8, 0.45), -1, 2.6, 0.75)
    return {"id": id, "name": "Lantern Post", "position": [x, ground],
            "components": [sprite("rectangle", [0.16, height], wood, -2, offset=[0, height / 2],
                                  outline=0.03, outlineColor=dark),
                           sprite("rectangle", [0.62, 0.08], wood, -2,
                                  offset=[0.22, height - 0.1])],
            "children": [lamp]}


def float_island(id, x, y, w):
    """A floating island of the lake `w` wide, its body centred at (x, y), 0.6 thick."""
    return {"id": id, "name": "Island", "layer": 8, "position": [x, y],
            "components": [{"type": "BoxCollider", "size": [w, 0.6]},
                           sprite("roundedRectangle", [w, 0.6], [0.3, 0.42, 0.34], 1,
                                  cornerRadius=0.25)],
            "children": art.floating_island(id, w, 0.6, "lake")}


def glow_mushrooms(id, spots):
    """A cluster of the lake's pale glowing mushrooms: (x, ground, size) each."""
    return [art.mushroom(lambda n, k=k: f"{id}{n}{k}", (x, g), size, (0.7, 0.95, 1.0),
                         [0.55, 0.6, 0.62, 1], -2)
            for k, (x, g, size) in enumerate(spots)]


# --- Chapter 3, page 1 (key chapter3page0): bridges out of the lake ---
# A narrow inlet to hop shows that the lake's water hurts; then a lake too wide to jump, whose
# bridge the firefly's machine raises. The twist: the second machine's deck rises not to a
# bridge but to a step halfway up the far cliff, the only way onto it. The secret: from the far
# shore of the first lake, planks climb into an old willow where the first pet's skin waits.
# No box on this page; water only costs a heart and brings the character back to its shore.
lake_page("Chapter3Page0", [
    respawn("respawnInlet", 18, 1.7),
    *lake_water("inlet", 21, 23, -2, 0.7, "@respawnInlet"),
    respawn("respawnLake", 27.5, 2.7),
    *lake_water("water", 29, 39, -1, 1.7, "@respawnLake"),
    bridge("bridge", 34, -1, 10),
    machine("machine", 41, 8.5, "Chapter3Portal1", "PressedButtonInteract",
            {"othersAnim": ["@bridge"]}, ground=2),
    # The secret: off the knoll, two planks up into the willow, the skin on the higher one.
    {"id": "skin1", "template": "SkinItem1", "position": [55, 6.8]},
    respawn("respawnPool", 57, 1.7),
    *lake_water("pool", 58, 63, -1, 0.7, "@respawnPool"),
    bridge("step", 60.5, -1, 5),
    machine("machine2", 65, 8, "Chapter3Portal1", "PressedButtonInteract",
            {"othersAnim": ["@step"]}, ground=3),
    # Then stones over the water, each a hop on from the last, the last shore a step higher.
    respawn("respawnStone0", 66, 3.7),
    *lake_water("gap0", 67, 69, -1, 2.4, "@respawnStone0"),
    respawn("respawnStone1", 70, 3.7),
    *lake_water("gap1", 71, 73, -1, 2.4, "@respawnStone1"),
    respawn("respawnStone2", 74, 4.7),
    *lake_water("gap2", 75, 77, -1, 2.4, "@respawnStone2"),
    respawn("respawnStone3", 78, 4.7),
    *lake_water("gap3", 79, 81, -1, 2.4, "@respawnStone3"),
    pbutton("button1", 103, 1),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelOneButton", "chapter": "3", "page": "0", "button": "@button1"})]},
], [(-11, 2, 0), (2, 6, 1), (6, 10, 2), (10, 12, 1), (12, 16, 0), (16, 21, 1), (21, 23, -2), (23, 26, 1), (26, 29, 2), (29, 39, -1), (39, 45, 2),
    (45, 47, 3), (47, 50, 4), (50, 52, 2), (52, 56, 0), (56, 58, 1), (58, 63, -1), (63, 67, 3),
    (67, 69, -1), (69, 71, 3), (71, 73, -1), (73, 75, 4), (75, 77, -1), (77, 79, 4), (79, 81, -1),
    (81, 88, 4), (88, 90, 3), (90, 92, 2), (92, 106, 1)],
    [(51, 53, 5), (54, 56, 6)], 119,
    hint="Too wide to jump? {Swap}, fly the firefly to the machine ({steer}), then {use}.")

# --- Chapter 3, page 2 (key chapter3page1): three buttons down the terraces ---
# Two boxes and the character on three buttons. The first box is pushed off the starting
# rock and drops onto its button at the rock's foot. The twist: the second box waits on a
# shelf up a staircase; pushed off the shelf's end it drops through a gap onto the second
# button far below. Then an inlet to hop, a heart for whoever fell in, and the character's
# own button. The secret: from the top of the staircase a hop lands on the island over the
# shelf with the second pet's skin.
# No soft-lock: the first box can only drop onto its button at the rock's foot, and there it
# stays (too little room behind it to push it on); the second can only go into the pool onto
# its button. The pool is as wide as a jump, both ways, so whoever crossed early comes back;
# falling in costs a heart and brings the character back to the shelf.
lake_page("Chapter3Page1", [
    box(1, -6.5, 1.5),
    pbutton("button1", 7, 0),
    box(2, 24.5, 3.5),
    float_island("island", 24.5, 4.7, 2.4),
    {"id": "skin2", "template": "SkinItem2", "position": [25, 5.8]},
    # The second button lies on the bed of the pool below the shelf's end.
    respawn("respawnShelf", 36.5, 3.7),
    pbutton("button2", 39.3, 0),
    *lake_water("pool", 38, 41, 0, 2.4, "@respawnShelf"),
    respawn("respawnInlet", 54.5, 0.7),
    *lake_water("inlet", 56, 58, -2, -0.3, "@respawnInlet"),
    {"id": "refill", "template": "HeartRefill", "position": [60, 0.8]},
    # The jetty's planks climb over the pond to the high rock with the last button.
    respawn("respawnPond", 62.5, 0.7),
    *lake_water("pond", 64, 77, -2, -0.3, "@respawnPond"),
    pbutton("button3", 97, 2),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelThreeButtons", "chapter": "3", "page": "1",
         "buttons": ["@button1", "@button2", "@button3"]})]},
], [(-11, 6, 1), (6, 13, 0), (13, 15, 1), (15, 17, 2), (17, 19, 3), (19, 21, 4), (21, 38, 3),
    (38, 41, 0), (41, 43, 3), (43, 45, 2), (45, 47, 1), (47, 56, 0), (56, 58, -2), (58, 64, 0),
    (64, 77, -2), (77, 84, 5), (84, 86, 4), (86, 88, 3), (88, 100, 2)],
    [(65, 67, 1), (68, 70, 2), (71, 73, 3), (74, 76, 4)], 113, spawn=(-8, 1.7),
    hint="Two boxes and you: three buttons. One lies under the water.")

# --- Chapter 3, page 3 (key chapter3page2): the sign across the lily pads ---
# The sign at the far shore lights while both buttons are down: the box on the first, the
# character on the second. The box is pushed along the starting rock and drops onto its
# button at the rock's foot (and stays there: too little room behind it to push it on). The
# twist: the second button waits across the lake, a crossing on lily pads, three stretches of
# water between rock islands, each with its respawn point on the rock before it; only with
# the box still down does the sign light when the character arrives. The secret: from the
# rock on the far shore two high pads climb to the third pet's skin, before the last button.


def pad(id, x, top, w=1.6):
    """A lily pad floating on the lake, its top at `top`: a ground to hop on."""
    return {"id": id, "name": "Lily Pad", "layer": 8, "position": [x, top - 0.15],
            "components": [{"type": "BoxCollider", "size": [w, 0.3]},
                           sprite("ellipse", [w + 0.2, 0.42], [0.3, 0.55, 0.38], 6,
                                  outline=0.04, outlineColor=[0.14, 0.3, 0.2])],
            "children": [{"id": f"{id}Vein", "name": "Vein", "position": [0.15, 0.05],
                          "components": [sprite("rectangle", [w * 0.5, 0.04],
                                                [0.2, 0.4, 0.28], 7)]}]}


PADS = [(19.3, 0.5), (23.1, 0.7), (26.9, 0.5), (35.4, 0.5), (39.2, 0.7), (43, 0.5),
        (46.8, 0.7), (55.4, 0.5), (59.2, 0.7),
        (67.6, 1.4), (71, 2.1), (74.4, 2.8),  # climbing to the tall rock
        (84.5, 2.3), (88.4, 1.5), (92.3, 0.7)]  # and down from it
F = 35  # where the far shore begins, past the first shore's 61
lake_page("Chapter3Page2", [
    # The page opens on the ferry landing: two lantern posts on the starting rock.
    lantern_post("landingPostA", -10.2, 1),
    lantern_post("landingPostB", 3.5, 1, 3.0),
    box(1, -6, 1.5),
    pbutton("button1", 13, 0),
    respawn("respawnShore", 14.5, 0.7),
    *lake_water("lake1", 16, 29, -2, -0.1, "@respawnShore"),
    respawn("respawnRock1", 30.5, 1.7),
    *lake_water("lake2", 32, 49, -2, -0.1, "@respawnRock1"),
    respawn("respawnRock2", 50.5, 1.7),
    *lake_water("lake3", 52, 61, -2, -0.1, "@respawnRock2"),
    respawn("respawnRock3", 62.5, 1.7),
    *lake_water("lake4", 64, 77, -2, -0.1, "@respawnRock3"),
    respawn("respawnRock4", 78.5, 3.7),
    *lake_water("lake5", 81, 96, -2, -0.1, "@respawnRock4"),
    *[pad(f"pad{k}", x, t, 2.0) for k, (x, t) in enumerate(PADS)],
    # The secret: from the rock on the far shore two high pads, the skin on the higher.
    pad("padHigh0", 70.2 + F, 2.3, 1.2),
    pad("padHigh1", 73 + F, 3.5, 1.2),
    {"id": "skin3", "template": "SkinItem3", "position": [73 + F, 4.3]},
    {"id": "sign", "template": "Tanda1Sign", "position": [84 + F, 3.4],
     "set": {"Tanda1": {"tanda": ["@button1", "@button2"]}}},
    pbutton("button2", 86 + F, 2),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelOneButton", "chapter": "3", "page": "2", "button": "@sign"})]},
], [(-11, 12, 1), (12, 16, 0), (16, 29, -2), (29, 32, 1), (32, 49, -2), (49, 52, 1),
    (52, 61, -2), (61, 64, 1), (64, 77, -2), (77, 81, 3), (81, 96, -2),
    (96, 65 + F, 0), (65 + F, 68 + F, 1), (68 + F, 77 + F, 0), (77 + F, 79 + F, 1),
    (79 + F, 89 + F, 2)], [], 102 + F, spawn=(-8, 1.7),
    hint="The sign across the lake lights while both buttons are down")

# --- Chapter 3, page 4 (key chapter3page3): steps too high, a box for each ---
# A step too high: push the box against it and climb. The first box waits in the old
# boathouse: pushed out of its door it drops into the slot at the foot of the first high step,
# and the character lands on it and climbs. The twist: the second box stands under a low roof,
# where no one can jump over it, so it can only go on, to the foot of the second high step.
# The secret: from the top of that step a hop back onto the roof, the fourth pet's skin at
# its far end. Then stones over the water, each with its respawn point on the one before.
# No soft-lock: the first box can only drop into the slot (two cells between the boathouse and
# the step), the second can only be pushed on under the roof to the step's foot, where the
# roof ends.
lake_page("Chapter3Page3", [
    box(1, -5, 2.5),
    {"id": "clue", "template": "ClueText", "position": [4, 3]},
    respawn("respawnInlet", 22.5, 2.7),
    *lake_water("inlet", 24, 26, 0, 1.7, "@respawnInlet"),
    box(2, 32.5, 2.5),
    {"id": "skin4", "template": "SkinItem4", "position": [31.8, 5.8]},
    *[w for k, (x0, x1, rx, ry) in enumerate(((56, 58, 55, 2.7), (60, 62, 59, 2.7),
                                              (64, 66, 63, 3.7), (68, 70, 67, 3.7),
                                              (72, 74, 71, 2.7)))
      for w in (respawn(f"respawnStone{k}", rx, ry),
                *lake_water(f"gap{k}", x0, x1, 0, 1.7, f"@respawnStone{k}"))],
    pbutton("button1", 86, 2),
    {"id": "done", "name": "Completion", "components": [canvases(
        {"type": "CompleteLevelOneButton", "chapter": "3", "page": "3", "button": "@button1"})]},
], [(-11, 13, 2), (13, 15, 0), (15, 24, 2), (24, 26, 0), (26, 42, 2), (42, 52, 4), (52, 54, 3),
    (54, 56, 2), (56, 58, 0), (58, 60, 2), (60, 62, 0), (62, 64, 3), (64, 66, 0), (66, 68, 3),
    (68, 70, 0), (70, 72, 2), (72, 74, 0), (74, 90, 2)],
    [(-6, 13, 5), (31, 40, 5)], 103, spawn=(-8, 2.7),
    hint="Too high to jump? Bring something to stand on")

# --- Chapter 3, page 5 (key chapter3page4): the last portal and the tree ---
# The chapter's last walk: over the hills and an inlet, a pool, two marshes on lily pads, up to
# the terrace and over its stump, down through a dip and up the old tree's knoll at the lake.
# There the firefly flies out to the last portal floating over an island in the lake and
# closes it: the tree lights, 5 s later the page ends and "chapter3end" is stored. The secret:
# from the stump on the terrace a hop up onto the islet over it, a heart refill on it. Every
# water has its respawn point on the shore before it.
lake_page("Chapter3Page4", [
    # The page opens among glowing mushrooms on the hills.
    *glow_mushrooms("startMushroom", ((-10, 0, 0.5), (-9.2, 0, 0.3), (1.2, 0, 0.4),
                                      (7.3, 2, 0.6), (8.2, 2, 0.35))),
    respawn("respawnInlet", 7.5, 2.7),
    *lake_water("inlet", 9, 11, -1, 1.6, "@respawnInlet"),
    respawn("respawnPool", 22.5, 0.7),
    *lake_water("pool", 24, 26, -1, -0.2, "@respawnPool"),
    respawn("respawnMarsh", 30.5, 0.7),
    *lake_water("marsh", 32, 46, -2, -0.2, "@respawnMarsh"),
    *[pad(f"pad{k}", x, t, 2.0) for k, (x, t) in enumerate(((35.5, 0.5), (39.3, 0.7),
                                                             (43.1, 0.5)))],
    respawn("respawnRock", 47.5, 1.7),
    *lake_water("marsh2", 49, 69, -2, -0.2, "@respawnRock"),
    *[pad(f"padB{k}", x, t, 2.0) for k, (x, t) in enumerate(((52.3, 0.5), (56.1, 0.7),
                                                              (59.9, 0.5), (63.7, 0.7),
                                                              (67.5, 0.5)))],
    float_island("islet", 84, 4.7, 1.8),
    {"id": "refill", "template": "HeartRefill", "position": [84, 5.8]},
    {"id": "tree", "template": "Tree", "position": [109, 4],
     # The closing portal lights this tree itself; the chapter 1 ending that the Tree
     # behaviour runs (the stored "treelight", a portal's use) has no place here.
     "set": {"Tree": {"enabled": False}}},
    respawn("respawnKnoll", 115.5, 4.7),
    *lake_water("lake", 117, 138, -2, -0.2, "@respawnKnoll"),
    float_island("island", 120, 6.5, 4),
    {"id": "lastportal", "name": "Last Portal", "position": [120, 8],
     "components": [
         {"type": "CircleCollider", "isTrigger": True, "radius": 1.2},
         {"type": "Animator", "controller": "LastPortal"},
         {"type": "AudioSource", "clip": "portal", "volume": 0.7},
         {"type": "PlayingSfxInAnimation"},
         {"type": "InteractButton", "interactButton": "@lastInteract"},
         {"type": "HandleCompleteLastLevel", "tree": "@tree", "portal": "@lastportal",
          "chapter": "3", "page": "4",
          "allcanvas": ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas", "@lastInteract"],
          "complete": "@complete"}],
     "children": art.portal_frame("last") + [
         {"id": "lastGlow", "name": "Glow",
          "components": [sprite("ellipse", [1.4, 2.0], [0.45, 0.75, 0.95, 0.85], 1,
                                outline=0.08, outlineColor=[0.8, 0.95, 1], glow=0.5,
                                glowColor=[0.5, 0.85, 1, 0.45]),
                         art.light((0.5, 0.85, 1.0), 3.2, 1.0, 0.12, 0.9)],
          "children": [
              {"id": "lastSwirl", "name": "Swirl", "position": [0.1, 0.2], "rotation": 25,
               "components": [sprite("ellipse", [0.9, 1.3], [0.7, 0.92, 1, 0.55], 2)]},
              {"id": "lastHeart", "name": "Heart",
               "components": [sprite("ellipse", [0.3, 0.42], [1, 1, 1, 0.85], 3)]}]},
         {"id": "lastInteract", "name": "Interact", "active": False,
          "components": [{"type": "Canvas", "sortOrder": 5}],
          "children": [
              {"id": "lastButton", "name": "Interact Button",
               "components": [
                   {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                    "pivot": [1, 0], "size": [220, 220], "anchoredPosition": [-360, 560]},
                   {"type": "Image", "shape": "ellipse", "color": [0.6, 0.85, 1, 0.35],
                    "outline": 6, "outlineColor": [0.85, 0.95, 1, 0.8]},
                   {"type": "UIButton", "focusable": False, "keys": ["E", "PadB"],
                    "onPress": [{"target": "@lastportal", "component": "HandleCompleteLastLevel",
                                 "op": "PressedButtonInteract"}]}],
               "children": [
                   {"id": "lastLabel", "name": "Label",
                    "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                         "size": [0, 0]},
                        {"type": "Text", "text": "Close", "fontSize": 48, "bold": True}]}]}]}]},
    # The chapter's end: while the portal closes the camera takes in the lit tree and the
    # portal together (the firefly is up in the sky by the portal), light blooms in the tree.
    *c1.set_piece("finale", [(114.5, 7)], look=6, blooms=[(109, 9)], watch="@tree", state="Lit"),
], [(-11, 3, 0), (3, 6, 1), (6, 9, 2), (9, 11, -1), (11, 16, 2), (16, 18, 1), (18, 24, 0),
    (24, 26, -1), (26, 32, 0), (32, 46, -2), (46, 49, 1), (49, 69, -2), (69, 73, 1), (73, 75, 2),
    (75, 77, 3), (77, 80, 3), (80, 82, 4), (82, 89, 3), (89, 91, 2), (91, 93, 1), (93, 95, 2),
    (95, 97, 3), (97, 117, 4), (117, 138, -2)], [], 151,
    hint="Fly the firefly to the portal and close it", earns="Seasoned")


if __name__ == "__main__":
    for name, scene in pages.items():
        wire(scene["objects"])
        c1.write_scene(name, scene)
