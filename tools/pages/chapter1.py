#!/usr/bin/env python3
"""Writes the seven pages of chapter 1 (assets/scenes/Chapter1Page0..6.json).

Every page is its own terrain and puzzle pieces around the same furniture (furniture()):
sounds, music, follow camera, parallax backdrop, hearts, controls, pause, completion and
game-over screens. Run from the repository root: python3 tools/pages/chapter1.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from wiring import wire  # noqa: E402
import art  # noqa: E402

SELECT_SCENE = "LevelSelect"
HOME_SCENE = "MainMenu"


def call(target, comp, op, arg=None):
    c = {"target": target, "component": comp, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def box_dust(box_object, color=(0.82, 0.76, 0.64)):
    """Dust that scrapes out from under a pushed box and puffs where it drops (BoxDust)."""
    id_ = box_object["id"] + "Dust"
    box_object["components"].append({"type": "BoxDust", "dust": "@" + id_})
    box_object["children"].append(
        {"id": id_, "name": "Dust", "position": [0, -0.5], "components": [
            {"type": "ParticleEmitter", "rate": 16, "maxParticles": 28, "lifetime": [0.3, 0.55],
             "speed": [0.6, 1.6], "angle": 155, "spread": 35, "area": [1.0, 0.03],
             "gravity": [0, 0.5], "drag": 3, "sizeStart": [0.1, 0.08], "sizeEnd": [0.3, 0.24],
             "scale": [0.7, 1.3], "colorStart": list(color) + [0.4], "colorEnd": list(color) + [0],
             "sortOrder": 5}]})
    return box_object


def box(id_, x, y, brace=45):
    """A pushable crate (the Box template, with its dust); `brace` is kept for the callers."""
    return box_dust({"id": id_, "template": "Box", "position": [x, y], "components": [],
                     "children": []})


def button(id_, x, y):
    return {"id": id_, "template": "PressureButton", "position": [x, y],
            "set": {"Button": {"up": y, "down": y - 0.12}}}


HINT_LEFT = 480   # clear of five hearts, from the safe area's left edge
HINT_RIGHT = 150  # clear of the pause button


def text_canvas(id_, words, sort=3):
    """The page's hint along the top, between the hearts and the pause button at every screen
    shape (it wraps, and shrinks if it must, to that width)."""
    return {"id": id_, "name": "Page Hint", "components": [{"type": "Canvas", "sortOrder": sort}],
            "children": [{"id": id_ + "Text", "name": "Hint Text", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                 "pivot": [0.5, 1], "size": [-(HINT_LEFT + HINT_RIGHT), 90],
                 "anchoredPosition": [(HINT_LEFT - HINT_RIGHT) / 2, -36], "safeArea": True},
                {"type": "Text", "fontSize": 32, "color": [0.9, 0.96, 0.9, 1],
                 "backing": [0.02, 0.04, 0.06, 0.6], "text": words}]}]}


def pause_button(id_, label, on_click, keys, extra=()):
    """One more button of the pause card, in its place there (ui.PAUSE_CONTROLS_AT)."""
    b = ui.button(id_, label, ui.PAUSE_CONTROLS_AT, on_click, "secondary", keys, (520, 110),
                  name=label + " Button")
    b["parent"] = "@pause/Card"
    b["components"] += list(extra)
    return b


def camera_range(terrain):
    """The heights the follow camera's centre keeps to on a page: its view stays inside the
    terrain (frame_camera)."""
    bottom = terrain["origin"][1]
    top = bottom + len(terrain["rows"]) * terrain["cell"]
    lo, hi = bottom + art.CAMERA_SIZE, top - art.CAMERA_SIZE
    return lo, max(lo, hi)


def look(chapter, terrain, variant, spawn):
    """The page's art for its terrain: backdrop layers, drifting motes and the ambient
    darkness. The backdrop is laid out for the camera where the page opens (on the
    character) and reaches down as far as the camera can go up."""
    x0 = terrain["origin"][0]
    x1 = x0 + len(terrain["rows"][0]) * terrain["cell"]
    lo, hi = camera_range(terrain)
    start = [spawn[0], min(max(spawn[1] + 1.2, lo), hi)]
    return (art.backdrop(chapter, x0, x1, variant, start, cam_top=hi)
            + art.motes(chapter, x0, x1, variant) + [art.ambient(chapter, variant)])


def backdrop(x0, x1, seed, cam_start=(0, 2.5)):
    """The forest's backdrop and motes behind a scene that is not a page (menus, tutorial)."""
    return art.backdrop("forest", x0, x1, seed, cam_start) + art.motes("forest", x0, x1, seed)


def furniture(spawn, cam_min, cam_max, hint, pet=False, earns=None, next_scene=SELECT_SCENE,
              chapter="forest"):
    """The objects every page of the chapter holds. earns: the achievement ("Novice",
    "Seasoned") that the completion screen's buttons unlock, on a page that closes a chapter
    (the bosses unlock theirs themselves through the page's PlayGames). next_scene: where the
    completion screen's Next goes (the selection screen; the way home after the last page)."""
    leave = [call("@games", "PlayGames", "UnlockAchievement" + earns)] if earns else []
    objs = [
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "LevelMusic"},
        # The view's limits are the page's terrain (frame_camera, when the page is written).
        # The games service: signs in on every page and takes the achievements of the page.
        {"id": "games", "name": "PlayGames", "components": [{"type": "PlayGames"}]},
        {"id": "camera", "template": "FollowCamera", "position": list(cam_min),
         "set": {"FollowCamera": {},
                 "Camera/Camera": {"background": art.sky_colour(chapter)},
                 "CameraShake": {"player": "@player", "pet": "@firefly" if pet else None}}},
        {"id": "player", "template": "Player", "position": list(spawn),
         "components": [{"type": "PlayerSword", "btnAttack": "@controls/Attack"}],
         "children": [art.hero_light()] + ([{"id": "carrier", "template": "FirefliesPointCarrier",
                                             "position": [0, 1.85]}] if pet else [])},
        {"id": "hearts", "template": "Hearts"},
        # The live buttons take their places from the layout editor's copies (centre-based),
        # so they turn about their centres too.
        {"id": "controls", "template": "Controls", "set": {
            "Left/RectTransform": {"pivot": [0.5, 0.5]},
            "Right/RectTransform": {"pivot": [0.5, 0.5]},
            "Jump/RectTransform": {"pivot": [0.5, 0.5]},
            "Attack/RectTransform": {"pivot": [0.5, 0.5]},
            "Left/UIButton": {"onPress": [call("@player", "Player", "LeftDown")],
                              "onRelease": [call("@player", "Player", "LeftUp")]},
            "Right/UIButton": {"onPress": [call("@player", "Player", "RightDown")],
                               "onRelease": [call("@player", "Player", "RightUp")]},
            "Jump/UIButton": {"onPress": [call("@player", "Player", "Jump")]},
            "Attack/UIButton": {"onPress": [call("@player", "Player", "Attacking")]}}},
        {"id": "pause", "template": "PauseMenu", "set": {
            # The gameplay sounds that are playing hold still with the game and go on with it
            # (the call reaches the one gameplay player kept from the first scene).
            "PauseButton/UIButton": {"onClick": [call("@pause", "Pause", "BtnPause"),
                                                 call("@uisfx", "UISFX", "PlaySfx", "click"),
                                                 call("@sfx", "GameplaySFX", "GamePlaySFXStop")]},
            "Resume/UIButton": {"onClick": [call("@pause", "Pause", "BtnPause"),
                                            call("@uisfx", "UISFX", "PlaySfx", "back"),
                                            call("@sfx", "GameplaySFX", "GamePlaySFXPlay")]}}},
        # The stored control layout: the editor's copies carry the stored places and the live
        # buttons follow them. The pause panel's Controls button opens the editor over the
        # paused page (the panel's buttons hide meanwhile: the panel itself shows as long as
        # the game is paused), where the sword and swap buttons can be moved too once they
        # are owned.
        {"id": "editor", "template": "LayoutEditor", "set": {
            "Canvas": {"sortOrder": 400},
            "HandleCostumize": {"allsetting": ["@pause/Card"]},
            "HandleCostumizeSavePosition": {"controllerButtons": [
                "@controls/Left", "@controls/Right", "@controls/Jump", "@controls/Attack",
                None]}}},
        pause_button("layout", "Controls",
                     [call("@uisfx", "UISFX", "PlaySfx", "click"),
                      call("@editor", "HandleCostumize", "CostumizeBegan")], ["C"],
                     # Put away once the page is complete: the completion screen's buttons
                     # call CostumizeCompleteLevel.CostumizeHidden (tools/pages/wiring.py).
                     extra=[{"type": "CostumizeCompleteLevel"}]),
        {"id": "owned", "name": "Owned Buttons",
         "components": [{"type": "HandleSwapAndSword",
                         "buttonSword": ["@controls/Attack", "@editor/AttackCopy"],
                         "buttonSwap": [None, "@editor/SwapCopy"]}]},
        {"id": "flow", "template": "FadeOverlay"},
        {"id": "gameover", "template": "GameOver"},
        {"id": "complete", "template": "CompletionScreen", "set": {
            "Panel/Next/UIButton": {"onClick": [
                call("@uisfx", "UISFX", "PlaySfx", "click"),
                call("@flow", "LevelSelect", "MoveSceneAndFadeIn", next_scene)] + leave},
            "Panel/Restart/UIButton": {"onClick": [
                call("@uisfx", "UISFX", "PlaySfx", "click"),
                call("@flow", "LevelSelect", "Restart")] + leave}},
         "children": [{"id": "completeSound", "template": "CompleteSound"}]},
        text_canvas("hint", hint),
    ]
    return objs


CANVASES = {"canvasComplete": "@complete", "canvasController": "@controls",
            "canvasHealthAndPause": "@pause", "canvasSwap": "@hearts"}


def set_piece(id_, views, look=2.5, blooms=(), extra=(), delay=0.0, **when):
    """A staged moment (SetPiece): when it starts (`watch` and `state`, `boss` or `appears`),
    the camera looks at each of `views` (x, y) in turn for `look` seconds and a LightBloom
    opens at each of `blooms`; `extra` are more objects (ids) to switch on."""
    objs = []
    focus, reactions = [], list(extra)
    for i, (x, y) in enumerate(views):
        objs.append({"id": f"{id_}View{i}", "name": "Set Piece View", "position": [x, y]})
        focus.append(f"@{id_}View{i}")
    for i, (x, y) in enumerate(blooms):
        objs.append({"id": f"{id_}Bloom{i}", "template": "LightBloom", "position": [x, y],
                     "active": False})
        reactions.append(f"@{id_}Bloom{i}")
    piece = {"type": "SetPiece", "focus": focus, "look": look, "reactions": reactions}
    if delay:
        piece["delay"] = delay
    piece.update(when)
    objs.append({"id": id_, "name": "Set Piece", "components": [piece]})
    return objs


def frame_camera(scene):
    """Keeps the follow camera's view inside the page's terrain (walls, floor and top), on
    every screen shape: no void shows past the walls."""
    t = scene.get("terrain")
    if not t:
        return scene
    rows, cell = t["rows"], t["cell"]
    lo = [t["origin"][0], t["origin"][1]]
    hi = [lo[0] + len(rows[0]) * cell, lo[1] + len(rows) * cell]
    for o in scene["objects"]:
        if o.get("template") == "FollowCamera":
            cam = o.setdefault("set", {}).setdefault("FollowCamera", {})
            cam.pop("boundsMin", None)
            cam.pop("boundsMax", None)
            cam["pageMin"], cam["pageMax"] = lo, hi
    return scene


def lights_in_air(scene):
    """Moves the backdrop's glowing things (fireflies, glimmers, crystals) that would sit in
    solid ground up into the air above it: drawn over the ground, they would float inside it.
    Those on layers that drift with the camera go behind the ground instead (where they
    drift over it, it hides them)."""
    t = scene.get("terrain")
    if not t:
        return scene
    rows, cell = t["rows"], t["cell"]
    ox, oy = t["origin"]

    def solid(x, y):
        c, r = int((x - ox) // cell), len(rows) - 1 - int((y - oy) // cell)
        return 0 <= r < len(rows) and 0 <= c < len(rows[0]) and rows[r][c] not in ". "

    for o in scene["objects"]:
        drifting = any(c.get("type") == "Parallax" for c in o.get("components", []))
        for child in o.get("children", []):
            if child.get("name") not in ("Firefly", "Glimmer", "Crystal"):
                continue
            if drifting:
                for c in child.get("components", []):
                    if c.get("type") == "Sprite":
                        c["sortOrder"] = min(c.get("sortOrder", 0), -11)
                continue
            x, y = child["position"][:2]
            while solid(x, y - 0.5) or solid(x, y):
                y += cell
            child["position"] = [x, y]
    return scene


def write_scene(name, scene):
    with open(os.path.join("assets", "scenes", name + ".json"), "w") as f:
        json.dump(lights_in_air(frame_camera(scene)), f, indent=1)
        f.write("\n")


def page(n, rows, origin, spawn, cam_min, cam_max, hint, pieces, seed, pet=False, earns=None):
    width = len(rows[0])
    scene = {"format": 1, "name": f"Chapter1Page{n}",
             "terrain": {"cell": 1, "origin": [origin[0], -4], "palette": "forest", "layer": 8,
                         "rows": rows},
             "objects": wire(furniture(spawn, cam_min, cam_max, hint, pet, earns) + pieces)}
    scene["objects"] = look("forest", scene["terrain"], n, spawn) + scene["objects"]
    write_scene(f"Chapter1Page{n}", scene)


def ground(width, features=(), depth=4, walls=True):
    """Rows for a flat floor `depth` deep with the top at y = 0 (origin y = -depth).
    features: (x, y, w, h, ch) blocks in cells from the left edge and the floor top."""
    height = 15
    grid = [["."] * width for _ in range(height)]
    for r in range(height - depth, height):
        grid[r] = ["#"] * width
    if walls:
        for r in range(height):
            grid[r][0] = "#"
            grid[r][width - 1] = "#"
    for (x, y, w, h, ch) in features:
        for yy in range(y, y + h):
            r = height - depth - 1 - yy
            for xx in range(x, x + w):
                grid[r][xx] = ch
    return ["".join(r) for r in grid]


class Land:
    """A page's ground as a grid of cells to shape: `depth` cells of floor under y = 0, the
    page `height` cells tall in all, walls at both ends. Columns count from the page's left
    edge, heights from the floor's top (y = 0); the grid's origin is (x0, -depth)."""

    def __init__(self, width, height=18, depth=4):
        self.width, self.height, self.depth = width, height, depth
        self.grid = [["."] * width for _ in range(height)]
        self.fill(0, width, -depth, 0)
        for r in range(height):
            self.grid[r][0] = self.grid[r][width - 1] = "#"

    def _set(self, x0, x1, y0, y1, ch):
        for y in range(y0, y1):
            r = self.height - self.depth - 1 - y
            for x in range(x0, x1):
                self.grid[r][x] = ch

    def fill(self, x0, x1, y0, y1, ch="#"):
        """Solid cells over columns x0..x1-1 and heights y0..y1 (the cell at y covers y..y+1)."""
        self._set(x0, x1, y0, y1, ch)
        return self

    def top(self, x0, x1, h):
        """The ground's top over columns x0..x1-1 at height h (a pit where h < 0)."""
        self._set(x0, x1, -self.depth, self.height - self.depth, ".")
        self._set(x0, x1, -self.depth, h, "#")
        return self

    def ledge(self, x0, x1, y):
        """A wooden ledge one cell thick with its top at y + 1."""
        return self.fill(x0, x1, y, y + 1, "=")

    def rows(self):
        for r in range(self.height):
            self.grid[r][0] = self.grid[r][self.width - 1] = "#"
        return ["".join(r) for r in self.grid]


def done(kind, n, buttons):
    comp = {"type": kind, "chapter": "1", "page": str(n), **CANVASES}
    if kind == "CompleteLevelOneButton":
        comp["button"] = buttons[0]
    else:
        comp["buttons"] = buttons
    return {"id": "done", "name": "Page End", "components": [comp]}


def stream(id_, x0, x1, bed):
    """Still water in a pit from x0 to x1 (world units) over its bed at height `bed`: drawn
    over the character's legs when it wades, its surface catching the light."""
    w, h = x1 - x0, -bed - 0.18
    return {"id": id_, "name": "Stream", "position": [(x0 + x1) / 2, bed + h / 2],
            "components": [art.spr("rectangle", [0.16, 0.34, 0.42, 0.72], 6, size=[w, h])],
            "children": [
                {"id": id_ + "Top", "name": "Surface", "position": [0, h / 2],
                 "components": [art.spr("roundedRectangle", [0.62, 0.9, 0.95, 0.65], 7,
                                        size=[w, 0.07], cornerRadius=0.03),
                                art.light((0.55, 0.9, 1.0), 1.4, 0.35, 0.2, 0.7)]}] + [
                {"id": f"{id_}Ripple{k}", "name": "Ripple", "position": [dx * w, dy * h],
                 "components": [art.spr("roundedRectangle", [0.7, 0.92, 1, 0.3], 7,
                                        size=[rw * w, 0.04], cornerRadius=0.02)]}
                for k, (dx, dy, rw) in enumerate(((-0.22, 0.15, 0.3), (0.18, -0.1, 0.35),
                                                   (0.05, -0.32, 0.2)))]}


def fallen_trunk(id_, a, b, thick=0.7, back=False):
    """An old trunk lying from a (its roots) up to b: drawn over the steps that carry the
    character up it, behind the character; `back` puts it behind the ground, darker, as
    scenery that nothing stands on."""
    import math
    dx, dy = b[0] - a[0], b[1] - a[1]
    length, ang = math.hypot(dx, dy), math.degrees(math.atan2(dy, dx))
    bark, dark = [0.36, 0.25, 0.17, 1], [0.22, 0.15, 0.1, 1]
    if back:
        bark, dark = [0.2, 0.16, 0.13, 1], [0.12, 0.09, 0.07, 1]
    return {"id": id_, "name": "Fallen Trunk", "position": [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2],
            "rotation": round(ang, 2),
            "components": [art.spr("roundedRectangle", bark, -2 - 11 * back, size=[length, thick],
                                   cornerRadius=0.25, outline=0.06, outlineColor=dark)],
            "children": [
                {"id": id_ + "Roots", "name": "Roots", "position": [-length / 2, 0],
                 "components": [art.spr("ellipse", dark, -3 - 11 * back, size=[0.7, thick * 1.5])]},
                {"id": id_ + "Rings", "name": "Cut End", "position": [length / 2, 0],
                 "components": [art.spr("ellipse", [0.62, 0.48, 0.32, 1], -1 - 11 * back,
                                        size=[0.32, thick], outline=0.04, outlineColor=dark)]}]
            + [{"id": f"{id_}Moss{k}", "name": "Moss", "position": [length * f, thick * 0.45],
                "components": [art.spr("ellipse", [0.3, 0.5, 0.26, 1], -1 - 11 * back,
                                       size=[length * 0.12, 0.16])]}
               for k, f in enumerate((-0.3, -0.05, 0.22))]}


def grove(prefix, x0, x1, y, seed):
    """A glade of glowing mushrooms standing on the ground at height y from x0 to x1."""
    import random
    rng = random.Random(seed)
    ids = art.Ids(prefix)
    out, x = [], x0
    stem = [0.75, 0.72, 0.62, 1]
    while x < x1:
        size = 0.25 + 0.35 * rng.random()
        col = (0.55 + 0.2 * rng.random(), 1.0, 0.78 + 0.2 * rng.random())
        out.append(art.mushroom(ids, (x, y), size, col, stem, 1))
        x += 0.6 + 1.2 * rng.random()
    return out


def stone(id_, x, y, w=0.55, h=0.45):
    """A low mossy stone on the ground at (x, y): a box stops at it, the character steps up on
    it and can push a box that rests against it (so a box never ends pinned out of reach)."""
    return {"id": id_, "name": "Stone", "tag": "Ground", "layer": 8, "position": [x, y + h / 2],
            "components": [{"type": "BoxCollider", "size": [w, h]},
                           art.spr("roundedRectangle", [0.36, 0.38, 0.36, 1], 2,
                                   size=[w + 0.08, h + 0.04], cornerRadius=0.16, outline=0.05,
                                   outlineColor=[0.16, 0.18, 0.17, 1])],
            "children": [{"id": id_ + "Moss", "name": "Moss", "position": [0, h / 2],
                          "components": [art.spr("ellipse", [0.3, 0.52, 0.26, 1], 3,
                                                 size=[w * 0.8, 0.14])]}]}


def low_log(id_, x0, x1, bottom, thick=0.5):
    """A log lying out of a rock face, `bottom` over the ground under it: a box slides under
    it, the character (taller) does not."""
    return {"id": id_, "name": "Low Log", "tag": "Ground", "layer": 8,
            "position": [(x0 + x1) / 2, bottom + thick / 2],
            "components": [{"type": "BoxCollider", "size": [x1 - x0, thick]},
                           art.spr("roundedRectangle", [0.36, 0.25, 0.17, 1], 2,
                                   size=[x1 - x0, thick], cornerRadius=0.2, outline=0.05,
                                   outlineColor=[0.2, 0.13, 0.08, 1])],
            "children": [
                {"id": id_ + "End", "name": "Cut End", "position": [(x0 - x1) / 2, 0],
                 "components": [art.spr("ellipse", [0.62, 0.48, 0.32, 1], 3,
                                        size=[0.26, thick], outline=0.04,
                                        outlineColor=[0.2, 0.13, 0.08, 1])]},
                {"id": id_ + "Moss", "name": "Moss", "position": [0.1, thick / 2],
                 "components": [art.spr("ellipse", [0.3, 0.5, 0.26, 1], 3,
                                        size=[(x1 - x0) * 0.5, 0.12])]}]}


def page0():
    # Run and hop: a log, two streams (the second with a stone in it), then up an old fallen
    # trunk to a shelf where the box waits. Pushed off the shelf it drops into the hollow
    # below; the button there sits under a low log by the rock, too low for the character but
    # not for the box, so the box must be pushed all the way along. The trunk goes on up from
    # the shelf to a glade of glowing mushrooms high over the hollow (the secret).
    # No soft-lock: the hollow's floor is flat from a low stone (the character stands on it to
    # push a box resting there) to the rock, and a box against the rock is on the button.
    W, ox, s, e = 104, -12, 14, 20
    land = Land(W, 20)
    land.fill(7, 9, 0, 1, "=")                  # the log
    land.top(13, 16, -1)                        # the first stream
    land.top(19, 25, -1).fill(21, 23, -1, 0)    # the second, a stone in it
    land.top(27, 29, 1).top(29, 32, 2).top(32, 34, 1)   # a mound
    land.fill(33, 34, 1, 2, "=")                # a stump on its far side
    land.fill(s + 28, s + 30, 0, 1, "=")        # the trunk's roots
    land.top(s + 31, e + 70, -1)                # the hollow
    land.ledge(s + 32, s + 34, 1).ledge(s + 34, s + 36, 2)   # up the trunk
    land.ledge(s + 36, s + 48, 3)               # the shelf
    for k in range(3):                          # on up to the glade
        land.ledge(s + 50 + 2 * k, s + 52 + 2 * k, 4 + k)
    land.ledge(s + 56, s + 67, 7)               # the glade
    land.top(e + 70, W - 1, 1)                  # the rock
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    page(0, rows, [ox, -4], [-9, 0.7], [-6, 1.8], [40, 9],
         "{Move} to run, {jump} to jump. Push the box onto the button.",
         [stream("stream1", x(13), x(16), -1), stream("stream2a", x(19), x(21), -1),
          stream("stream2b", x(23), x(25), -1),
          # The trunk lies in two pieces: up to the shelf, and from its end up to the glade.
          fallen_trunk("trunk", (x(s + 28) + 0.6, 0.3), (x(s + 36) + 0.3, 2.75), 1.0),
          fallen_trunk("trunkTop", (x(s + 49) + 0.3, 3.6), (x(s + 56) + 0.2, 6.75), 1.0),
          box("box1", x(s + 45) + 0.5, 4.5), stone("stopper", x(s + 32) + 0.6, -1),
          low_log("lowLog", x(e + 70) - 1.6, x(e + 70) + 0.3, 0.2),
          button("button1", x(e + 70) - 0.5, -0.88),
          done("CompleteLevelOneButton", 0, ["@button1"])]
         + grove("grove", x(s + 57), x(s + 66), 8, "forest/grove/0"), 1)


def page1():
    # Two buttons, one for the box and one for the character. From a bluff the character drops
    # onto a terrace where the box waits; pushed off the terrace's end it falls into the
    # valley. There the first button lies at the foot of the ridge's wall, too high to jump:
    # the box on the button is the step up, and the second button waits along the ridge.
    # Secret: a hollow under the terrace, lit by mushrooms, with a heart in it.
    # No soft-lock: low stones stand before the terrace's back and the hollow's (the character
    # steps up on one to push a box resting against it; the hollow is tall enough to jump a
    # box in it), and a box against the ridge's wall is on the first button.
    W, ox = 104, -12
    land = Land(W, 20)
    land.top(1, 10, 5)                          # the bluff
    land.top(10, 31, 4)                         # the terrace
    land.fill(23, 31, 0, 3, ".")                # the hollow under its end
    land.top(31, 50, 0)                         # the valley
    land.top(50, W - 1, 2)                      # the ridge
    land.top(60, 64, 3).fill(61, 63, 3, 4, "=")   # a mound with a log on it
    land.top(70, 72, 3)
    land.top(78, 81, 1)                         # a brook across the ridge
    land.top(88, 90, 3).top(90, 92, 4).top(92, 94, 3)   # a knoll before the last button
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    page(1, rows, [ox, -4], [x(3), 5.7], [-6, 1.8], [40, 9],
         "Two buttons: one for the box, one for you. A box makes a good step.",
         [stone("stopper1", x(10) + 0.6, 4), box("box1", x(16) + 0.5, 4.5),
          stone("stopper2", x(24) + 0.3, 0),
          {"id": "refill", "template": "HeartRefill", "position": [x(23) + 0.5, 0.8]},
          button("button1", x(50) - 0.5, 0.12), button("button2", x(98) + 0.5, 2.12),
          stream("brook", x(78), x(81), 1),
          done("CompleteLevelTwoButton", 1, ["@button1", "@button2"])]
         + grove("hollow", x(25), x(30), 0, "forest/hollow/1"), 2)


def sign(id_, template, x, y, sets):
    return {"id": id_, "template": template, "position": [x, y], "set": sets}


def page2():
    # Signs and the lift: the lift in the old tree wakes when both its signs are lit, and each
    # sign watches a button in a hole in the ground. The first box is pushed along into the
    # first hole; the second waits on a shelf beyond a bank and drops off its end into the
    # second. Twist: the lift carries the character up into the canopy, where the last button
    # waits at the end of the branches. Secret: a ledge off the lift's shaft, reached by a
    # jump from the rising lift, holds a heart.
    # No soft-lock: a box in a hole is on its button; low stones stand before the start's wall
    # and the bank (the character steps up on one to push a box resting against it), and the
    # second box cannot leave its shelf but into its hole.
    W, ox = 118, -12
    land = Land(W, 22)
    land.top(15, 17, -1)                        # the first hole
    land.top(23, 25, 1).top(25, 27, 2).top(27, 31, 3)   # up the bank
    land.top(31, 41, 2)                         # the shelf
    land.top(41, 43, -1)                        # the second hole
    land.ledge(47, 49, 2)                       # the ledge off the shaft
    land.ledge(53, 59, 4)                       # the canopy's branches
    land.ledge(61, 67, 5).ledge(69, 75, 5)
    land.ledge(77, 92, 4).ledge(84, 85, 5)
    land.ledge(94, 100, 5).ledge(102, 116, 6)
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    lift_x = x(50) + 1.0
    page(2, rows, [ox, -4], [x(3), 0.7], [-6, 1.8], [40, 9],
         "Light both signs to wake the lift.",
         [stone("stopper1", x(1) + 0.6, 0), box("box1", x(7) + 0.5, 0.5),
          button("button1", x(16), -0.88),
          stone("stopper2", x(31) + 0.6, 2), box("box2", x(36) + 0.5, 2.5),
          button("button2", x(42), -0.88),
          sign("tanda", "Tanda1Sign", x(19), 2.0, {"Tanda1": {"tanda": ["@button1", "@button2"]}}),
          sign("sign1", "ElevatorSign", x(45) + 0.2, 1.6,
               {"SignElevator": {"otherButton": "@button1"}}),
          sign("sign2", "ElevatorSign", x(45) + 0.8, 1.6,
               {"SignElevator": {"otherButton": "@button2"}}),
          {"id": "lift", "template": "Elevator", "position": [lift_x, 0.15],
           "set": {"Platform/Chapter1Page3Elevator": {"signs": ["@sign1", "@sign2"]},
                   "ElevatorSFX": {"signs": ["@sign1", "@sign2"]}}},
          {"id": "refill", "template": "HeartRefill", "position": [x(47) + 0.6, 3.8]},
          button("button3", x(113) + 0.5, 7.12),
          done("CompleteLevelOneButton", 2, ["@button3"])]
         + grove("canopy", x(80), x(88), 5, "forest/canopy/2")
         + grove("crown", x(103), x(111), 7, "forest/crown/2"), 3)


def page3():
    # The long look: up the lookout hill, the button on the ledge turns the camera to where
    # the box belongs, far off at the end of the valley. The box waits further along the
    # ledge, and the clue by it says how to bring it there: off the ledge onto the terrace,
    # off the terrace into the valley, and along to the hole with the button in it. Secret: from the ledge's end a
    # jump reaches a branch over the terrace, with glowing mushrooms and a heart.
    # No soft-lock: the ledge and the terrace end in slabs over open ground, so a box drops
    # clear of the wall below and can be jumped in the room under the slab; low stones stand
    # at those walls (the character steps up on one to push a box resting against it), and the
    # button sits in a hole that a box pushed along the valley drops into.
    W, ox = 80, -12
    land = Land(W, 22)
    for k in range(8):                          # up the lookout hill
        land.top(13 + 2 * k, 15 + 2 * k, 1 + k)
    land.top(27, 38, 8)                         # its top and the ledge
    land.top(38, 52, 4).ledge(38, 43, 7)        # the terrace, under the ledge's end
    land.top(52, W - 1, 0).ledge(52, 56, 3)     # the valley, under the terrace's end
    land.top(67, 69, -1)                        # the hole with the button in it
    land.ledge(46, 50, 8)                       # the branch over the terrace
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    target = (x(68), -0.88)
    look = button("button1", x(31) + 0.5, 8.12)
    # The look lasts long enough for the camera to travel the whole valley and rest there.
    look["components"] = [{"type": "LookIfDoSomething", "waitGreen": 0.3, "waitCut": 3.6,
                           "waitCanvas": 4.0, "canvasLooks": "@lookBars",
                           "cutPosition": "@lookAt", "cam": "@camera",
                           "allButtonsOncanvas": []}]
    clue = {"id": "clue", "template": "ClueText", "position": [x(35), 10.2],
            "set": {"Hint/Panel/Words/Text": {
                "text": "Boxes fall. Push this one off the ledge, off the terrace, and on to "
                        "the button far below."}}}
    page(3, rows, [ox, -4], [x(3), 0.7], [-6, 1.8], [40, 9],
         "Step on the button and watch.",
         [look, {"id": "lookAt", "name": "Look Here", "position": [target[0], 0.0]},
          {"id": "lookBars", "template": "CameraLookOverlay"}, clue,
          box("box1", x(35) + 0.5, 8.5),
          stone("stopper1", x(38) + 0.6, 4), stone("stopper2", x(52) + 0.6, 0),
          {"id": "refill", "template": "HeartRefill", "position": [x(49) + 0.2, 9.8]},
          button("button2", target[0], target[1]),
          done("CompleteLevelOneButton", 3, ["@button2"])]
         + grove("branch", x(46) + 0.3, x(49), 9, "forest/branch/3"), 4)


def page4():
    # The sword on the cracked slab: up the hill, a slab juts out from the cliff over a hollow,
    # and the sword rests at its tip. Taking it breaks the slab: the character drops into the
    # hollow, where a box waits. Twist: the hollow's far wall is too high to jump, and the box
    # pushed against it is the step out; beyond, the sword in hand, along the ridge over a
    # brook and a knoll, through a dell and up an old tree to the button on its perch. Secret: a cave under the cliff, off the hollow, with
    # glowing mushrooms and a heart.
    # No soft-lock: a low stone stands at the cave's back wall (the character steps up on it to
    # push a box resting against it), the cave is tall enough to jump a box in it, and a box
    # against the far wall is where it is needed.
    W, ox = 130, -12
    land = Land(W, 20)
    for k in range(3):                          # up the hill
        land.top(11 + 2 * k, 13 + 2 * k, 1 + k)
    land.top(17, 23, 4)                         # the cliff
    land.fill(19, 23, 0, 3, ".")                # the cave under it
    land.top(23, 35, 0)                         # the hollow
    land.top(35, W - 1, 2)                      # the ridge
    land.top(45, 48, 1)                         # a brook
    land.top(56, 58, 3).top(58, 61, 4).top(61, 63, 3)   # a knoll
    land.fill(70, 72, 2, 3, "=")                # a log
    land.top(76, 78, 1).top(78, 90, 0).top(82, 85, -1)   # down into a dell with a stream
    land.top(90, 92, 1)                         # and up again
    for k in range(5):                          # up the old tree to its perch
        land.ledge(98 + 3 * k, 101 + 3 * k, 2 + k)
    land.ledge(113, W - 1, 7)
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    x0, x1 = x(23), x(29)                # the slab, out from the cliff's edge
    slab = {"id": "slab", "name": "Cracked Slab", "tag": "Ground", "layer": 8,
            "position": [(x0 + x1) / 2, 3.75],
            "components": [
                {"type": "BoxCollider", "size": [x1 - x0, 0.5]},
                {"type": "Sprite", "size": [x1 - x0, 0.5], "color": [0.45, 0.36, 0.27],
                 "outline": 0.05, "outlineColor": [0.28, 0.21, 0.15], "sortOrder": 1}],
            "children": [
                {"id": f"crack{i}", "name": "Crack", "position": [cx, 0], "rotation": rot,
                 "components": [{"type": "Sprite", "size": [0.06, 0.55],
                                 "color": [0.2, 0.14, 0.1], "sortOrder": 2}]}
                for i, (cx, rot) in enumerate([(-2.2, 20), (-0.7, -25), (0.9, 15), (2.3, -20)])]}
    sword = {"id": "sword", "template": "SwordItem", "position": [x1 - 0.8, 4.7],
             "set": {"GetItemSword": {"allCanvas": ["@controls"]}}}
    breaker = {"id": "breaker", "name": "Slab Breaker", "position": [(x0 + x1) / 2, 3.75],
               "components": [{"type": "GroundDestroy", "ground": "@slab", "swordItem": "@sword",
                               "waitTime": 0.6, "canvasWaitTime": 1.2,
                               "allCanvas": ["@controls"]}]}
    page(4, rows, [ox, -4], [x(3), 0.7], [-6, 1.8], [40, 9],
         "Something shines on the old slab.",
         [slab, sword, breaker, stone("stopper", x(19) + 0.6, 0), box("box1", x(31) + 0.5, 0.5),
          {"id": "refill", "template": "HeartRefill", "position": [x(20) + 0.5, 0.8]},
          stream("brook", x(45), x(48), 1), stream("dellStream", x(82), x(85), -1),
          button("button1", x(126) + 0.5, 8.12),
          done("CompleteLevelOneButton", 4, ["@button1"])]
         + grove("cave", x(21), x(23) - 0.3, 0, "forest/cave/4")
         + grove("perch", x(114), x(124), 8, "forest/perch/4"), 5)


def spikes(id_, x, width, respawn):
    return {"id": id_, "name": "Spikes", "tag": "Spike", "position": [x, 0.2],
            "components": [{"type": "BoxCollider", "size": [width, 0.35]},
                           {"type": "Spike", "respawnPosition": respawn, "timeToRespawn": 1,
                            "player": "@player"}],
            "children": art.spike_row(id_, width, 0.4, 0.42, -0.2)}


def spike_bed(id_, x0, x1, floor, respawn):
    """Spikes over the ground at height `floor` from x0 to x1 (world units)."""
    sp = spikes(id_, (x0 + x1) / 2, x1 - x0, respawn)
    sp["position"] = [(x0 + x1) / 2, floor + 0.2]
    return sp


def page5():
    # Spikes and the fourth heart: three buttons spread over the page, two for the boxes and
    # the last for the character, and spike beds between them. The first box goes along into
    # the hole by the start; the fourth heart waits on a stump before the first spike pit; the
    # second box waits on a shelf and drops off its end into the second hole; then two spike
    # beds, the hill with its brook, and down past a last bed and up to the last button. Twist: the beds come two in a row, with a
    # narrow patch of ground between them. Secret: a branch off the shelf's end, over the way
    # to the beds, holds a heart to make up for a mistake.
    # One mistake costs one heart: a respawn point stands right before each bed, away from
    # the spikes. No soft-lock: a box in a hole is on its button, and low stones stand at the
    # start's wall and the shelf's back (the character steps up on one to push a box resting
    # against it), so the second box cannot leave its shelf but into its hole.
    W, ox = 150, -12
    land = Land(W, 20)
    land.top(15, 17, -1)                        # the first hole
    land.fill(20, 22, 0, 1)                     # the heart's stump
    land.top(25, 28, -1)                        # the first spike pit
    land.top(29, 31, 1).top(31, 38, 2)          # up to the shelf
    land.top(38, 40, -1)                        # the second hole
    land.top(58, 60, 1).top(60, 62, 2).top(62, 90, 3)   # the hill
    land.top(74, 77, 2)                         # a brook on it
    land.top(90, 92, 2).top(92, 104, 1)         # down to the last bed
    land.top(104, W - 1, 2).fill(140, 142, 2, 3)   # up to the button's stump
    land.ledge(40, 44, 2)                       # the branch off the shelf's end
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    # The page opens under an old trunk that fell against the wood's wall.
    pieces = [fallen_trunk("leaning", (x(12), 0.2), (x(1), 6.5), 1.3, back=True),
              stone("stopper1", x(1) + 0.6, 0), box("box1", x(7), 0.5),
              button("button1", x(16), -0.88),
              {"id": "heart", "template": "HeartItem", "position": [x(21), 1.8]},
              {"id": "respawn1", "name": "Respawn Point", "position": [x(22) + 0.5, 1.8]},
              spike_bed("spikes1", x(25), x(28), -1, "@respawn1"),
              stone("stopper2", x(31) + 0.6, 2), box("box2", x(35) + 0.5, 2.5),
              button("button2", x(39), -0.88),
              {"id": "respawn2", "name": "Respawn Point", "position": [x(43), 0.8]},
              spike_bed("spikes2", x(46), x(47) + 0.6, 0, "@respawn2"),
              {"id": "respawn3", "name": "Respawn Point", "position": [x(49) + 0.2, 0.8]},
              spike_bed("spikes3", x(51) + 0.4, x(53), 0, "@respawn3"),
              {"id": "refill", "template": "HeartRefill", "position": [x(43) + 0.3, 3.8]},
              stream("brook", x(74), x(77), 2),
              {"id": "respawn4", "name": "Respawn Point", "position": [x(95), 1.8]},
              spike_bed("spikes4", x(98), x(99) + 0.6, 1, "@respawn4"),
              button("button3", x(141), 3.12),
              done("CompleteLevelThreeButtons", 5, ["@button1", "@button2", "@button3"])]
    page(5, rows, [ox, -4], [x(3), 0.7], [-6, 1.8], [40, 9],
         "Three buttons. Mind the spikes.",
         pieces + grove("branch", x(40) + 0.3, x(43) - 0.3, 3, "forest/branch/5"), 6)


def edge_lanterns(prefix, spots):
    """Warm lanterns hanging on cords at (x, y): the lit edge of the wood."""
    ids = art.Ids(prefix)
    out = []
    for (lx, ly) in spots:
        cord = art.spr("rectangle", [0.12, 0.1, 0.08, 1], 1, size=[0.04, 1.6], offset=[0, 1.0])
        lamp = art.lantern(ids, "Lantern", (0, 0), (1.0, 0.78, 0.45), 2, radius=3.0,
                           intensity=0.75)
        out.append(art.obj(ids, "Hanging Lantern", (lx, ly), [cord], [lamp]))
    return out


def page6():
    # The end of the forest: the firefly joins the character at the edge of the wood, and the
    # two go the whole way to the old tree on its knoll: over logs and a stream, up the ridge
    # and past a spike bed, down through a hollow with a brook, along the wood's floor past a
    # second bed, a mound and a brook, and up the roots to the knoll.
    # There the firefly lights the portal, the portal lights the tree and the chapter ends.
    # Twist: the way climbs; the tree stands high above where the walk began, and the camera
    # turns to it as it lights. Secret: a glade of glowing mushrooms and a heart on a branch
    # over the hollow, reached from the ridge's end.
    # One mistake costs one heart: a respawn point stands before each spike bed.
    W, ox, e = 168, -12, 44                     # e: the length of the wood's floor
    land = Land(W, 22)
    land.fill(8, 10, 0, 1, "=")                 # a log
    land.top(14, 17, -1)                        # a stream
    land.top(24, 26, 1).top(26, 28, 2).top(28, 54, 3)   # up the ridge
    land.fill(44, 45, 3, 4, "=")                # a log on it
    land.top(54, 56, 2).top(56, 74 + e, 1).top(62, 65, 0)   # down into the hollow, its brook
    land.top(80, 82, 2).top(82, 85, 3).top(85, 87, 2)   # a mound on the wood's floor
    land.top(96, 99, 0)                         # a second brook
    land.top(73 + e, 77 + e, 2)
    for k in range(3):                          # up the roots to the knoll
        land.ledge(78 + e + 3 * k, 81 + e + 3 * k, 2 + k)
    land.top(87 + e, W - 1, 5)                  # the knoll
    land.ledge(56, 61, 3)                       # the branch over the hollow
    rows = land.rows()
    x = lambda i: ox + i                 # noqa: E731 (a column's left edge, in the world)
    tx = x(104 + e)                      # the old tree
    firefly = {"id": "firefly", "template": "Firefly", "position": [-8, 2.2]}
    # The square sign by the tree turns green for good once the portal is used.
    portal = {"id": "portal", "template": "Portal", "position": [tx - 3.5, 7.2],
              "set": {"InteractButton/UIButton": {"onPress": [
                  call("@portal", "Portal", "InteractionPressDown"),
                  call("@treeSign", "Tanda2", "GreenTanda2")]}}}
    tree_sign = sign("treeSign", "Tanda2Sign", tx + 3, 6.0, {})
    # When the tree's sign turns green the page is over: the controls go and the character
    # stands still (the tree ends the page a few seconds later).
    tree_sign["components"] = [{"type": "UnactivateCanvasWhenGreen",
                                "canvasControllers": ["@controls", "@firefly/SwapCanvas"]}]
    tree = {"id": "tree", "template": "Tree", "position": [tx, 5],
            "set": {"Tree": {"allCanvas": ["@controls", "@pause", "@hearts", "@hint"],
                             "complate": "@complete", "chapter": "1", "page": "6",
                             "waitTime": 3}}}
    page(6, rows, [ox, -4], [-9, 0.7], [-3, 1.8], [12, 6],
         "Bring the firefly to the old tree.",
         [firefly, portal, tree, tree_sign,
          stream("stream", x(14), x(17), -1), stream("brook", x(62), x(65), 0),
          stream("brook2", x(96), x(99), 0),
          {"id": "respawn2", "name": "Respawn Point", "position": [x(69), 2.8]},
          spike_bed("spikes2", x(72), x(73) + 0.6, 1, "@respawn2"),
          {"id": "respawn", "name": "Respawn Point", "position": [x(36), 4.8]},
          spike_bed("spikes1", x(39), x(40) + 0.6, 3, "@respawn"),
          {"id": "refill", "template": "HeartRefill", "position": [x(60), 4.8]}]
         + edge_lanterns("edge", [(-6.5, 4.2), (-1.2, 4.8), (6.5, 4.4)])
         + grove("branch", x(56) + 0.4, x(59) - 0.2, 4, "forest/branch/6")
         + grove("knoll", x(90 + e), x(98 + e), 5, "forest/knoll/6")
         # The chapter's end: the camera goes to the tree as it lights, light blooms in it.
         + set_piece("treeLights", [(tx, 8.8)], look=3.5, blooms=[(tx, 10)],
                     watch="@tree", state="Lit"), 7, pet=True, earns="Novice")


PAGES = [page0, page1, page2, page3, page4, page5, page6]

if __name__ == "__main__":
    for p in PAGES:
        p()
