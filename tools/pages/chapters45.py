#!/usr/bin/env python3
"""Writes the pages of chapters 4 and 5 (assets/scenes/Chapter4Page0..3.json and
Chapter5Page0..2.json).

Chapter 4 is the ruins and chapter 5 the night. Every page holds the furniture of chapters 2
and 3 (chapters23.furniture: chapter 1's furniture, the firefly, the swap button) and is built
from the hazards and enemies: walkers and flyers with bombs, spikes, the spike ceiling and the
spike dropper, crumbling planks, the drifting log and the lift, the spinning gear, hidden
things for the firefly. Run from the repository root: python3 tools/pages/chapters45.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chapter1 as c1  # noqa: E402
import ui  # noqa: E402
from wiring import wire  # noqa: E402
import chapters23 as c23  # noqa: E402
import art  # noqa: E402
import menus  # noqa: E402



sprite = c23.sprite


def respawn(id, x, y):
    return {"id": id, "name": "Respawn Point", "position": [x, y]}


def spikes(id, x, ytop, respawn_id):
    """One Spikes template (1.5 wide) standing on ytop."""
    return {"id": id, "template": "Spikes", "position": [x, ytop],
            "set": {"Spike": {"respawnPosition": respawn_id, "player": "@player"}}}


def spike_row(prefix, x_from, x_to, ytop, respawn_id):
    out = []
    x = x_from + 0.75
    i = 0
    while x <= x_to - 0.75 + 1e-6:
        out.append(spikes(f"{prefix}{i}", x, ytop, respawn_id))
        x += 1.5
        i += 1
    return out


def walker(id, x, y=0.4):
    return {"id": id, "template": "EnemyWalker", "position": [x, y]}


def flyer(id, x, y, beat):
    """A flyer hanging at (x, y) that drops its bombs every `beat` seconds."""
    return {"id": id, "template": "EnemyFlyer", "position": [x, y],
            "set": {"EnemyFly": {"waktuFixed": beat}}}


def done_one(chapter, page, button):
    return {"id": "done", "name": "Completion", "components": [c23.canvases(
        {"type": "CompleteLevelOneButton", "chapter": str(chapter), "page": str(page),
         "button": button})]}


END_SCENE = "Chapter5PageEnd"
CAM_MIN, CAM_MAX = [-2.7, 3], [21.7, 6]
pages = {}


def std(name, pal, objs, heights, hint, ledges=(), next_scene=c1.SELECT_SCENE, dx=0):
    """A page of the chapter; dx > 0 makes it longer (chapters23.lengthened)."""
    objs, ground = c23.lengthened(pal, objs, heights, ledges, dx)
    page(name, pal, objs, ground, hint, next_scene)


def page(name, pal, objs, ground, hint, next_scene=c1.SELECT_SCENE):
    variant = int(name[-1]) if name[-1].isdigit() else 9  # the way home has a look of its own
    o = (c1.look(pal, ground, variant, [-8, 0.7])
         + c23.furniture([-8, 0.7], CAM_MIN, CAM_MAX, hint, next_scene=next_scene, chapter=pal)
         + objs)
    pages[name] = {"format": 1, "name": name, "terrain": ground, "objects": o}


def wide(name, pal, objs, heights, hint, right, ledges=(), next_scene=c1.SELECT_SCENE):
    """A page whose right wall stands at x = `right`, its pieces and ground given where they
    stand."""
    walls = [c23.WALLS[0], (right, right + 1, c23.WALLS[1][2])]
    ground = c23.terrain(pal, right + 13, walls + list(heights), ledges)
    page(name, pal, list(objs), ground, hint, next_scene)


# --- Chapter 4, page 1 (key chapter4page0): walkers guard the ruins' terraces ---
# The idea: a walker paces every terrace and turns at its edges; strike it three times before
# it reaches you (or jump over it). The twist: past the top of the long stair out of the yard,
# two more terraces stand each above a step to wait on: the fifth walker's long one, then the
# narrow terrace of the button itself, paced by the last walker. The secret: the high road, a
# plank from the top of the broken tower over the yard, a heart refill on it, that leads
# over the stair. No soft-lock: nothing here can be lost (no box), and every drop has steps back.
# The old tree of the ruins stands by the way in. Coming straight from chapter 3's ending
# ("chapter3end"), DiactivateHealthAndLightOn finds it already lit and takes away what would
# light it: the heart up on the left and its guard (HandleActivePortal). On a later visit the
# tree is dark: taking the heart (HandleActivePortal), or beating the first walker once the
# heart is gone (ActivatePortal), opens a portal by the tree; the firefly's use lights the tree
# and ends the page, another way than the button. Walking in sets the ruins' old gear turning
# (Pemicu).
wide("Chapter4Page0", "ruins", [
    walker("walker1", 14, 2.4),
    walker("walker2", 27, 2.4),
    walker("walker3", 40, 3.4),
    walker("walker4", 58, 5.4),
    walker("walker5", 73, 4.4),
    walker("walker6", 86.5, 4.4),
    respawn("respawn1", 7, 1.8),
    respawn("respawn2", 20.5, 1),
    respawn("respawn3", 31, 1.8),
    respawn("respawn4", 50, 1),
    respawn("respawn5", 66, 3.8),
    respawn("respawn6", 81.5, 3.8),
    c23.pbutton("button1", 88.5, 4),
    done_one(4, 0, "@button1"),
    {"id": "tree", "template": "Tree", "position": [-3, 0],
     "set": {"Tree": {"allCanvas": ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas",
                                    "@hint"],
                      "complate": "@complete", "chapter": "4", "page": "0", "waitTime": 3}}},
    {"id": "treePortal", "template": "Portal", "position": [-0.5, 3], "active": False},
    {"id": "heart", "template": "HeartRefill", "position": [-9, 2.4]},
    {"id": "heartGuard", "name": "Heart Guard",
     "components": [{"type": "HandleActivePortal", "portal": "@treePortal", "health": "@heart"}]},
    {"id": "guards", "name": "Guards Gone",
     "components": [{"type": "ActivatePortal", "portal": "@treePortal",
                     "items": ["@walker1", "@heart"]}]},
    {"id": "chapter3End", "name": "Chapter 3 Ending",
     "components": [{"type": "DiactivateHealthAndLightOn", "tree": "@tree",
                     "healthAndHandleActivePortal": ["@heart", "@heartGuard"]}]},
    {"id": "gear", "template": "Gear", "position": [3, 5.5]},
    {"id": "wayIn", "name": "Way In", "position": [-8, 1.5],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 3]},
                    {"type": "Pemicu", "anim": ["@gear"]}]},
    # the secret: a heart refill at the end of the plank off the broken tower
    # the secret: the high road, a plank from the top of the broken tower over the yard,
    # with a heart refill on it
    {"id": "secretHeart", "template": "HeartRefill", "position": [52, 6.8]},
], [(-11, 6, 0), (6, 8, 1), (8, 19, 2), (19, 22, 0), (22, 23, 1), (23, 30, 2), (30, 32, 1),
    (32, 34, 2), (34, 44, 3), (44, 45, 2), (45, 46, 3), (46, 47, 4), (47, 48, 5), (48, 53, 0), (53, 54, 1), (54, 55, 2),
    (55, 56, 3), (56, 57, 4), (57, 63, 5), (63, 65, 4), (65, 67, 3), (67, 79, 4), (79, 81, 2),
    (81, 83, 3), (83, 90, 4), (90, 93, 3)],
    hint="Walkers guard the ruins. {Sword} to strike them.", right=93,
    ledges=[(49, 55, 6)])

# --- Chapter 4, page 2 (key chapter4page1): crumbling planks over spikes, spikes from above ---
# The idea: old planks over a spike pit crumble a moment after they are stepped on; keep
# moving from one to the next. Between the pits, spikes drop from holes in the roof on a steady
# beat; run between two drops. The twist: the second pit's planks climb, each higher than the
# one before, to the ledge; from there the broken stair climbs under two more holes (each on
# its own beat: wait at the foot for a gap), the third pit is the long run (three planks in a
# row, no ground between), the high walk under three holes follows, the fourth pit's planks
# step down to the yard, and the fifth pit's climb up to the button's gallery under three more
# holes. The reward: a heart refill hangs under the second hole in the roof, for a jump timed
# between two of its drops. Respawn points stand before each pit and before the droppers, and
# no dropper stands within three units of a pit (a falling spike's push never throws the
# character into one); planks come back after they fall (no soft-lock, no box).
def dropper(n, x, ground_top, beat):
    """A hole in the roof 4.5 units over the ground (in sight under the page's top), dropping
    a spike every `beat` seconds, and its spikes' end at the ground."""
    return [{"id": f"dropper{n}", "template": "SpikeDropper", "position": [x, ground_top + 4.5],
             "set": {"RespawningSpikes": {"timerFixed": beat}}},
            {"id": f"remover{n}", "template": "Remover", "position": [x, ground_top + 0.5]}]


wide("Chapter4Page1", "ruins", [
    respawn("respawn1", 12, 1),
    *spike_row("pit", 13, 25, -2, "@respawn1"),
    {"id": "planks", "template": "CrumblingPlatform", "position": [16.4, -0.2]},
    {"id": "planks2", "template": "CrumblingPlatform", "position": [21.2, -0.2]},
    respawn("respawn2", 27, 1),
    {"id": "dropper", "template": "SpikeDropper", "position": [31, 7]},
    {"id": "remover", "template": "Remover", "position": [31, 0.5]},
    {"id": "dropper2", "template": "SpikeDropper", "position": [34.5, 7]},
    {"id": "remover2", "template": "Remover", "position": [34.5, 0.5]},
    # the dare: a heart refill hanging under the second hole, for a jump between two drops
    {"id": "secretHeart", "template": "HeartRefill", "position": [34.5, 2.7]},
    respawn("respawn3", 38, 1),
    *spike_row("pit2", 39, 48, -2, "@respawn3"),
    {"id": "planks4", "template": "CrumblingPlatform", "position": [42, 0.6]},
    {"id": "planks5", "template": "CrumblingPlatform", "position": [46.2, 1.4]},
    # the broken stair under two holes
    respawn("respawn4", 51, 4),
    *dropper(3, 56.5, 4, 1.5),
    *dropper(4, 59.5, 5, 1.2),
    # the long run: three planks, no ground between
    respawn("respawn5", 64, 6),
    *spike_row("third", 66, 81, 2, "@respawn5"),
    {"id": "planks6", "template": "CrumblingPlatform", "position": [68.4, 4.8]},
    {"id": "planks7", "template": "CrumblingPlatform", "position": [73.2, 4.8]},
    {"id": "planks8", "template": "CrumblingPlatform", "position": [78.0, 4.8]},
    # the high walk under three holes
    respawn("respawn6", 83, 6),
    *dropper(5, 87, 5, 1.6),
    *dropper(6, 90, 5, 1.1),
    *dropper(7, 93, 5, 1.4),
    # down the fourth pit's planks to the yard
    respawn("respawn7", 94.8, 6),
    *spike_row("fourth", 96, 105, 0, "@respawn7"),
    {"id": "planks9", "template": "CrumblingPlatform", "position": [98.4, 4.0]},
    {"id": "planks10", "template": "CrumblingPlatform", "position": [102.6, 3.2]},
    # the last climb: planks up out of the fifth pit to the button's gallery under three holes
    respawn("respawn8", 113, 3),
    *spike_row("fifth", 115, 127, 0, "@respawn8"),
    {"id": "planks11", "template": "CrumblingPlatform", "position": [117.4, 2.4]},
    {"id": "planks12", "template": "CrumblingPlatform", "position": [121.6, 3.2]},
    {"id": "planks13", "template": "CrumblingPlatform", "position": [125.8, 4.0]},
    respawn("respawn9", 129, 6),
    *dropper(8, 132, 5, 1.2),
    *dropper(9, 135.5, 5, 1.5),
    *dropper(10, 139, 5, 1.0),
    c23.pbutton("button1", 149, 5),
    done_one(4, 1, "@button1"),
], [(-11, 13, 0), (13, 25, -2), (25, 39, 0), (39, 49, -2), (49, 55, 3), (55, 58, 4),
    (58, 66, 5), (66, 81, 2), (81, 96, 5), (96, 105, 0), (105, 115, 2), (115, 127, 0),
    (127, 152, 5)],
    hint="Old planks crumble. Mind what falls from the roof.", right=152)

# --- Chapter 4, page 3 (key chapter4page2): the trap plate under the spike ceiling ---
# The idea: a red plate under a spike ceiling drops the ceiling (jump the plate); spinning gears
# hang low over the way (walk under, never jump there). The twist: on the raised walkway the
# second plate lies just before a gear, so the jump over it must start early and land short of
# the gear; the upper hall has two plates in a row (land between them); and in the last halls a
# plate lies right under a gear, where it cannot be jumped: stepping on it drops the ceilings
# ahead, so stop short of them until they have risen again. The reward: a heart refill at the
# bottom of the old cistern at the walkway's end. Respawn points before each plate and gear;
# no box, and the cistern has a step out.
def trap(n, x, ytop, respawn_id, ceilings=None):
    """A red plate at x on ground ytop and, unless `ceilings` names others, the spike ceiling
    over it that it drops."""
    plate = {"id": f"trap{n}", "template": "PressureButton", "position": [x, ytop + 0.06],
             "set": {"Button": {"up": ytop + 0.06, "down": ytop - 0.06}}}
    if ceilings is not None:
        return [plate]
    return [plate, ceiling(n, x, ytop, [f"@trap{n}"], respawn_id)]


def ceiling(n, x, ytop, plates, respawn_id):
    return {"id": f"ceiling{n}", "template": "SpikeCeiling", "position": [x, ytop + 3.9],
            "set": {"SpikesTop": {"buttonUP": ytop + 0.06, "buttons": plates,
                                  "allButtons": plates},
                    "Teeth/Spike": {"respawnPosition": respawn_id, "player": "@player"}}}


def gear(id, x, ytop, respawn_id):
    return {"id": id, "template": "SpinningGear", "position": [x, ytop + 2.45],
            "set": {"Spike": {"respawnPosition": respawn_id, "player": "@player"}}}


wide("Chapter4Page2", "ruins", [
    respawn("respawn1", 3, 1),
    {"id": "trap", "template": "PressureButton", "position": [8, 0.06],
     "set": {"Button": {"up": 0.06, "down": -0.06}}},
    {"id": "ceiling", "template": "SpikeCeiling", "position": [8, 3.9],
     "set": {"SpikesTop": {"buttonUP": 0.06, "buttons": ["@trap"], "allButtons": ["@trap"]},
             "Teeth/Spike": {"respawnPosition": "@respawn1", "player": "@player"}}},
    respawn("respawn2", 11, 1),
    gear("gear", 15, 0, "@respawn2"),
    respawn("respawn3", 20.8, 2),
    *trap(2, 24, 1, "@respawn3"),
    gear("gear2", 28.2, 1, "@respawn3"),
    {"id": "cisternHeart", "template": "HeartRefill", "position": [32.5, 0]},
    respawn("respawn4", 35, 1),
    gear("gear3", 37, 0, "@respawn4"),
    gear("gear4", 40, 0, "@respawn4"),
    # the upper hall: two plates in a row, then a gear
    respawn("respawn5", 53.5, 3),
    *trap(3, 56, 2, "@respawn5"),
    *trap(4, 60.5, 2, "@respawn5"),
    gear("gear5", 66, 2, "@respawn5"),
    # down to the gear row
    respawn("respawn6", 71, 1),
    gear("gear6", 73.5, 0, "@respawn6"),
    gear("gear7", 77, 0, "@respawn6"),
    gear("gear8", 80.5, 0, "@respawn6"),
    # the plate under the gear drops the two ceilings ahead: stop short until they rise
    respawn("respawn7", 85.5, 1),
    gear("gear9", 88, 0, "@respawn7"),
    *trap(5, 88, 0, "@respawn7", ceilings=True),
    ceiling(5, 92, 0, ["@trap5"], "@respawn7"),
    ceiling(6, 95, 0, ["@trap5"], "@respawn7"),
    # up to the high hall, and once more on its own ground
    respawn("respawn8", 106, 4),
    gear("gear10", 109, 3, "@respawn8"),
    gear("gear11", 113, 3, "@respawn8"),
    *trap(6, 113, 3, "@respawn8", ceilings=True),
    ceiling(7, 117, 3, ["@trap6"], "@respawn8"),
    ceiling(8, 120, 3, ["@trap6"], "@respawn8"),
    # a last plate to jump and a last gear to pass under, then down to the button
    respawn("respawn9", 123, 4),
    *trap(9, 126, 3, "@respawn9"),
    gear("gear12", 131, 3, "@respawn9"),
    c23.pbutton("button1", 147, 2),
    done_one(4, 2, "@button1"),
], [(-11, 19, 0), (19, 31, 1), (31, 34, -1), (34, 50, 0), (50, 52, 1), (52, 68, 2),
    (68, 70, 1), (70, 100, 0), (100, 102, 1), (102, 104, 2), (104, 135, 3), (135, 152, 2)],
    hint="Jump the red plate. Stay low under the gear.", right=152)

# --- Chapter 4, page 4 (key chapter4page3): ride the drifting logs over the spikes, then the
# butterfly; its fall ends the chapter (Chapter4Complete) ---
# The idea: the drifting log carries the character over the spike pit (wait at the edge for it
# to come back). The twist: past the broken stair the old aqueduct's channel is two pits long,
# with a pillar between them: the first log brings the character to the pillar, the second
# comes back for it there while the first drifts home. Then the high court of the ruins, where
# the butterfly keeps its attack point low over the court's middle: each round it swoops down,
# lays two carpets of bombs in the span under it (three units either side) and hangs still
# until they have burst; only then, for the last breath before it rises, is the court under it
# clear. Wait on a step at the span's edge through the bombs (the broken wall's on the left,
# the far stair's first on the right, each a cell high and clear of the bombs), drop in when
# the last of them has burst, strike, and be back on the step before it swoops again. The
# secret: the old arch's plank over the way in, reached from the rubble mound, holds a heart
# refill; a second one waits at the top of the far stair behind the court, a dash under the
# butterfly while the court is clear. Nothing can be lost
# here (no box); a respawn point stands at each pit's edge and on the pillar.
BUTTERFLY_HEALTH = 15
COURT = 58.4          # the butterfly's attack point over the court (x)
COURT_FLOOR = 3
wide("Chapter4Page3", "ruins", [
    {"id": "secretHeart", "template": "HeartRefill", "position": [8.2, 3.8]},
    respawn("respawn1", 11.5, 1),
    *spike_row("pit", 13, 21, -2, "@respawn1"),
    {"id": "log", "template": "MovingLog", "position": [14.6, -0.25]},
    # the aqueduct: two pits, a pillar between them, a log over each
    respawn("respawn2", 29, 4),
    *spike_row("channelA", 30, 38, 1, "@respawn2"),
    {"id": "logA", "template": "MovingLog", "position": [31.6, 2.75]},
    respawn("respawn3", 39, 4),
    *spike_row("channelB", 40, 48, 1, "@respawn3"),
    {"id": "logB", "template": "MovingLog", "position": [41.6, 2.75]},
    # the far terraces behind the court: a heart refill, a dash under it while the court is
    # clear
    {"id": "courtHeart", "template": "HeartRefill", "position": [67, 6.8]},
    {"id": "attackPos", "name": "Butterfly Attack Point", "position": [COURT, COURT_FLOOR + 1.8]},
    {"id": "idlePos", "name": "Butterfly Rest Point", "position": [COURT, COURT_FLOOR + 6]},
    # Fifteen strikes: each round leaves a breath of about a second with the court clear under
    # it, four strikes, so the fight lasts four rounds (five with the dash to the far heart). A
    # round is 13.4 s: it swoops down in the first second, starts its two attacks at once and
    # 3.5 s later, hangs still while their bombs burst (the last by 10.13 s) and rises at
    # 11.4 s. A round longer than 13.53 s would start a third attack at 7 s and leave no
    # breath. Its first round begins as a character who comes straight over the logs reaches
    # the court.
    {"id": "bossbar", "template": "BossHealthBar",
     "set": {"BossHealthBar": {"boss": "Butterfly"}, "Bar/Name/Text": {"text": "The butterfly"}}},
    {"id": "butterfly", "template": "Butterfly", "position": [COURT, COURT_FLOOR + 6],
     "set": {"Butterfly": {"attackTransform": "@attackPos", "idleTransform": "@idlePos",
                           "health": BUTTERFLY_HEALTH, "x": 31, "timerMove": 13.4,
                           "timerMoveFixed": 13.4}}},
    {"id": "done", "name": "Completion", "components": [c23.canvases(
        {"type": "Chapter4Complete", "chapter": "4", "page": "3"})]},
    # Its fall: the camera follows it down, light blooms where it was.
    *c1.set_piece("defeat", [(COURT, COURT_FLOOR + 3.2)], look=2.5,
                  blooms=[(COURT, COURT_FLOOR + 2.5)], boss="Butterfly"),
], [(-11, 2, 0), (2, 4, 1), (4, 5, 2), (5, 13, 0), (13, 21, -2), (21, 24, 0), (24, 25, 1),
    (25, 26, 2), (26, 30, 3), (30, 38, 1), (38, 40, 3), (40, 48, 1), (48, 53, 3),
    (53, 55, 4), (55, 62, 3), (62, 64, 4), (64, 66, 5), (66, 68, 6)],
    hint="Ride the logs. Strike when bombs burst: {sword}.", right=68,
    ledges=[(5, 9, 3)])
for o in pages["Chapter4Page3"]["objects"]:
    if o["id"] == "music":
        o.clear()
        o.update({"id": "music", "template": "BGMBut"})

# --- Chapter 5, page 1 (key chapter5page0): the flyers' bombs, spikes, the way out ---
# The idea: flyers hang over the path and drop their bombs on a steady beat; wait for a drop
# to burst, then run under. The twist: the second flyer hangs over the raised path between two
# spike beds, so the run under it ends in a jump; the third guards the high shelf before the
# way out. The secret: the firefly sees a hidden mark over a plank above the path; from the
# stair to the shelf a jump back reaches the plank and the heart refill on it. Then the night
# road: down off the shelf, a bed to jump and a fourth flyer to wait out on the low road, a
# climb to the upper road where the fifth flyer hangs right over a bed (the run under it ends
# in a jump, as on the raised path), down again past the sixth and a last bed, and up to the
# last shelf, where the seventh guards the way out. Nothing can be lost (no box); a respawn
# point stands before each spike bed.
wide("Chapter5Page0", "night", [
    flyer("flyer", 8, 4.5, 5),
    respawn("respawn1", 10.5, 1),
    spikes("bedA0", 12.75, -1, "@respawn1"),
    spikes("bedA1", 13.25, -1, "@respawn1"),
    flyer("flyer2", 19, 5.5, 4),
    respawn("respawn2", 21.5, 2),
    *spike_row("bedB", 23, 26, -1, "@respawn2"),
    {"id": "hidden1", "template": "HiddenObject", "position": [31, 5.8]},
    {"id": "secretHeart", "template": "HeartRefill", "position": [31, 4.8]},
    flyer("flyer3", 40, 7.5, 4.5),
    respawn("respawn3", 47, 1),
    spikes("bedC", 51, -1, "@respawn3"),
    flyer("flyer4", 57, 4.5, 4),
    respawn("respawn4", 66, 4),
    spikes("bedD", 69, 2, "@respawn4"),
    flyer("flyer5", 69, 7.5, 3.5),
    flyer("flyer6", 80, 4.5, 3),
    respawn("respawn5", 81.5, 1),
    spikes("bedE", 84, -1, "@respawn5"),
    flyer("flyer7", 98, 7.5, 4.5),
    {"id": "exit", "name": "Way Out", "position": [105.5, 4.5],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 3]},
                    dict(c23.canvases({"type": "LCChapter5Page1", "chapter": "5",
                                       "page": "0"}))],
     "children": [{"id": "exitGlow", "name": "Glow",
                   "components": [sprite("roundedRectangle", [1.4, 2.6], [0.55, 0.6, 1, 0.35],
                                         1, cornerRadius=0.6, glow=0.9,
                                         glowColor=[0.6, 0.7, 1, 0.4])]}]},
], [(-11, 12, 0), (12, 14, -1), (14, 23, 1), (23, 26, -1), (26, 34, 1), (34, 35, 2),
    (35, 36, 3), (36, 44, 3), (44, 50, 0), (50, 52, -1), (52, 62, 0), (62, 63, 1), (63, 64, 2),
    (64, 68, 3), (68, 70, 2), (70, 74, 3), (74, 83, 0), (83, 85, -1), (85, 88, 0), (88, 89, 1), (89, 90, 2),
    (90, 108, 3)],
    hint="Run for the light. The firefly sees hidden things.", right=108, ledges=[(29, 33, 4)])

# --- Chapter 5, page 2 (key chapter5page1): spikes, then the lifts up to the high ledges ---
# The idea: two spike beds on the way in, then the lift out of its well up to the ledge. The
# twist: the ledge has its own spike bed and a second lift in a well of its own that goes on up
# to the high ledge and the button; both lifts keep one 7 s beat, so the second is met on its
# way. The secret: from the top of the first lift, a jump back onto the plank over the path
# reaches a heart refill (and the next round of the lift takes the character up again).
# Past the high ledge the way goes on: its own spike bed, a drop to the terrace below and a
# bed there, then the third lift in its well, on the same beat, which carries the character
# back up to the far high ledge and the button; met out of step, it is waited for at the well.
# Nothing can be lost (no box); each bed has a respawn point before it and the wells have
# ground to stand on when the lift is up.
wide("Chapter5Page1", "night", [
    respawn("respawn1", 11.5, 1),
    spikes("bedA", 14, -1, "@respawn1"),
    respawn("respawn2", 16, 1),
    spikes("bedB", 18, -1, "@respawn2"),
    {"id": "secretHeart", "template": "HeartRefill", "position": [20, 4.8]},
    {"id": "lift", "template": "MovingLift", "position": [24.5, -0.18]},
    respawn("respawn3", 28, 4),
    *spike_row("bedC", 30, 33, 2, "@respawn3"),
    {"id": "lift2", "template": "MovingLift", "position": [38.5, 2.82]},
    respawn("respawn4", 43, 7),
    spikes("bedD", 47, 5, "@respawn4"),
    respawn("respawn5", 54, 4),
    spikes("bedE", 57, 2, "@respawn5"),
    {"id": "lift3", "template": "MovingLift", "position": [61.5, 2.82]},
    c23.pbutton("button1", 72.5, 6),
    done_one(5, 1, "@button1"),
], [(-11, 13, 0), (13, 15, -1), (15, 17, 0), (17, 19, -1), (19, 23, 1), (23, 26, -1), (26, 30, 3),
    (30, 33, 2), (33, 37, 3), (37, 40, 2), (40, 46, 6), (46, 48, 5), (48, 50, 6), (50, 56, 3),
    (56, 58, 2), (58, 60, 3), (60, 63, 2), (63, 75, 6)],
    hint="The lift goes up to the ledge.", right=75, ledges=[(19, 22, 4)])


# --- Wayside lamps: the lamps of the night road, dark until the character walks past ---
# The cave's lamp (its template) with a controller of its own, "wayside_lamp" (written with the
# scenes): the same off and on clips, switched on by a plain trigger (Pemicu's "move") that
# stands around the lamp's foot. It lights once; walking past again changes nothing.
def wayside_lamp(id, x, ground):
    """A lamp standing on the ground at `ground` and the trigger at its foot that lights it."""
    return [{"id": id, "template": "Lamp", "position": [x, ground + 1.6],
             "set": {"Animator": {"controller": "wayside_lamp"}}},
            {"id": f"{id}Zone", "name": "Lamp Trigger", "position": [x, ground + 1.5],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.5, 3]},
                            {"type": "Pemicu", "anim": [f"@{id}"]}]}]


def wayside_lamp_controller():
    with open(os.path.join("assets", "animations", "Lamp.json")) as f:
        anim = json.load(f)
    anim["parameters"] = {"move": "trigger"}
    for layer in anim["layers"]:
        for t in layer.get("transitions", []):
            t["conditions"] = [{"param": "move"}]
    return anim


# --- Chapter 5, page 3 (key chapter5page2): the last boss; once every pet is home this page
# is passed by for the ending ---
# The night road to the keeper: from the edge of the wood the way climbs over a spike pit, rides
# a lift up to the ridge (secret: from the lift's top a jump back onto the plank over the path
# reaches a heart refill), rides a second lift to the high road, jumps its thorn bed and comes
# down the long slope to the keeper's hollow. Every lamp on the way lights as the character
# passes it, so the road behind is lit and the hollow ahead is dark. Respawn points stand before
# each bed; nothing can be lost (no box) and the wells have ground under the lifts.
# At the hollow's rim the character drops into the encounter zone: the alert shows, the camera
# looks at the keeper on its dais, and four seconds later the boss comes walking. The zone
# hides none of the on-screen controls: a touch player needs them on the road to get there.
# It enters with a few hit points above its first stage's floor (75): it follows the character
# and swings at it while it stands in the zone in front of it, until a handful of strikes send
# it into its second stage. Then every few seconds it vanishes and comes back at one of its two
# points at the rune fence, raining thorns on the flanks (at the near point) or raising one
# under the character's trailing mark (at the far point): step back when the mark glows. A
# heart falls at the start of the second stage. The fence (knee high, a jump clears it) is
# where a character holding the way forward stops, and from there the sword reaches both
# points. Its death opens the way out, which ends the page. The mark wakes with the alert (the
# set piece switches it on): on the road it would trail the character through the hills.
# The hollow: a ledge of rock at its rim, the long level ground of the fight, and behind the
# keeper the stepped dais of the night (its far thorn rises on the top step); the ground the
# fight is fought on stays level, so that nothing but the keeper decides it.
BOZ_Y = 1.15
ARENA = 132      # the hollow's own x = 0 (the fight's ground runs from ARENA - 9 to ARENA + 21)
FENCE_X = 18.85  # its left face at 18.75: a character pressed to it stands at 18.44


def at(x, y):
    return [ARENA + x, y]


wide("Chapter5Page2", "night", [
    {"id": "saver", "name": "Save And Move", "components": [{"type": "GameSaveAndMoveScene"}]},
    # the night road
    *wayside_lamp("lamp1", 1.5, 0),
    *wayside_lamp("lamp2", 9, 2),
    respawn("respawn1", 12.5, 3),
    *spike_row("pitA", 14, 17, 0, "@respawn1"),
    *wayside_lamp("lamp3", 21, 2),
    {"id": "lift", "template": "MovingLift", "position": [27.5, 1.82]},
    {"id": "secretHeart", "template": "HeartRefill", "position": [23, 6.8]},
    *wayside_lamp("lamp4", 32, 5),
    *wayside_lamp("lamp5", 44, 3),
    {"id": "lift2", "template": "MovingLift", "position": [57.5, 2.82]},
    *wayside_lamp("lamp6", 61.5, 6),
    respawn("respawn2", 64, 7),
    *spike_row("bedB", 66, 69, 5, "@respawn2"),
    *wayside_lamp("lamp7", 78, 3),
    # old planks over the last pit crumble under the character: hop on at once
    respawn("respawn3", 81.5, 4),
    *spike_row("pitC", 84, 96, 1, "@respawn3"),
    {"id": "planks", "template": "CrumblingPlatform", "position": [87.4, 2.8]},
    {"id": "planks2", "template": "CrumblingPlatform", "position": [92.2, 2.8]},
    *wayside_lamp("lamp8", 106, 3),
    *wayside_lamp("lamp9", 117, 3),
    # the keeper's hollow
    {"id": "encounter", "template": "LastBozEncounter", "position": at(-6.85, 1.5),
     "set": {"PemicuTandaSeru": {"playerControllers": []}}},
    {"id": "tp1", "name": "Boss Point Near", "position": at(18.5, BOZ_Y)},
    {"id": "tp2", "name": "Boss Point Far", "position": at(19.8, BOZ_Y)},
    {"id": "drop", "name": "Heart Point", "position": at(17.2, 1.5)},
    {"id": "th1", "name": "Thorn Point", "position": at(8, 0.4)},
    {"id": "th2", "name": "Thorn Point", "position": at(12, 0.4)},
    {"id": "th3", "name": "Thorn Point", "position": at(27, 3.4)},
    {"id": "fence", "name": "Rune Fence", "layer": 8, "position": at(FENCE_X, 0.5),
     "components": [{"type": "BoxCollider", "size": [0.2, 1], "friction": 0},
                    sprite("roundedRectangle", [0.2, 1], [0.2, 0.22, 0.34], 1,
                           cornerRadius=0.06, outline=0.03,
                           outlineColor=[0.45, 0.35, 0.7])],
     "children": [{"id": "fenceRune", "name": "Rune", "position": [0, 0.2],
                   "components": [sprite("ellipse", [0.1, 0.1], [0.8, 0.5, 1], 2, glow=0.4,
                                         glowColor=[0.7, 0.4, 1, 0.4])]}]},
    {"id": "marker", "template": "LastBozMarker", "position": at(20, 0.1), "active": False,
     "set": {"Attack2Position": {"player": "@player"}}},
    # The alert wakes the mark and the camera looks at the keeper on its dais.
    *c1.set_piece("encounterLook", [at(19.8, 2.6)], look=2.2, extra=["@marker"],
                  appears="@encounter/Alert"),
    {"id": "bossbar", "template": "BossHealthBar",
     "set": {"BossHealthBar": {"boss": "LastBoz"}, "Bar/Name/Text": {"text": "The keeper of the night"}}},
    {"id": "lastboz", "template": "LastBoz", "position": at(19.8, BOZ_Y),
     "set": {"LastBoz": {"trans": "@exit", "player": "@player", "healthDropPos": "@drop",
                         "pos1": "@tp1", "pos2": "@tp2", "health": 78,
                         "duri": ["LastBozThorn", "LastBozThorn", "LastBozThorn"],
                         "duripos": ["@th1", "@th2", "@th3"],
                         "duri2": ["LastBozThorn"], "duripos2": ["@marker"]},
             "Weapon/BozWeapon": {"player": "@player"}}},
    {"id": "exit", "name": "Way Out", "position": at(18, 1.5), "active": False,
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 3]},
                    dict(c23.canvases({"type": "LCChapter5Page1", "chapter": "5",
                                       "page": "2"}), canvasComplete="@finale")],
     "children": [{"id": "exitGlow", "name": "Glow",
                   "components": [sprite("roundedRectangle", [1.4, 2.6], [0.55, 0.6, 1, 0.35],
                                         1, cornerRadius=0.6, glow=0.9,
                                         glowColor=[0.6, 0.7, 1, 0.4])]}]},
    # Its fall is the game's: the camera shows it go, the night lifts (a warm light rises
    # behind the hills), light blooms where it stood, then the camera finds the way out. At
    # the way out the whole screen says so, and Onward goes to the ending.
    {"id": "dawnSky", "template": "SkyDawn", "position": at(10, -1.5), "active": False},
    *c1.set_piece("defeat", [at(19.8, 2.6), at(18, 2.3)], look=2.5, blooms=[at(19.8, 2)],
                  extra=["@dawnSky"], boss="LastBoz"),
    {"id": "finale", "template": "FinaleScreen", "set": {"Next/UIButton": {"onClick": [
        c1.call("@uisfx", "UISFX", "PlaySfx", "click"),
        c1.call("@flow", "LevelSelect", "MoveSceneAndFadeIn", "Chapter5PageEnd")]}}},
], [(-11, 4, 0), (4, 6, 1), (6, 14, 2), (14, 17, 0), (17, 26, 2), (26, 29, 1), (29, 40, 5),
    (40, 42, 4), (42, 56, 3), (56, 59, 2), (59, 66, 6), (66, 69, 5), (69, 72, 6), (72, 74, 5),
    (74, 76, 4), (76, 84, 3), (84, 96, 1), (96, 121, 3), (121, ARENA - 9, 2), (ARENA - 9, ARENA + 21, 0),
    (ARENA + 21, ARENA + 23, 1), (ARENA + 23, ARENA + 26, 2), (ARENA + 26, ARENA + 31, 3)],
    hint="The last one waits in the night. {Sword} to strike, step back from the thorns.",
    right=ARENA + 31, ledges=[(22, 25, 6)], next_scene=END_SCENE)
for o in pages["Chapter5Page2"]["objects"]:
    if o["id"] == "music":
        o.clear()
        o.update({"id": "music", "template": "BGMLast"})

# --- The way home (Chapter5PageEnd): after the last boss the character walks home through
# the quiet night. On the way waits the fifth pet, so "friends5" marks a finished game (the
# last boss's page, which holds GameSaveAndMoveScene, leads straight here from then on). At
# the end of the path EndGame stops the character, puts the controls away, shows the thanks
# card (its CompleteAll plays the jingle) and switches the ending on: its picture and music
# (GameEnding). Credits fades them (EndAndNextScene.Fade, the music with them) and the fade's
# last event loads "Credits"; Skip goes at once and records the last page
# (EndAndNextScene.NextScene), for a player who came by the skip. ---
def thanks_card():
    click = c1.call("@uisfx", "UISFX", "PlaySfx", "click")
    return {"id": "thanks", "name": "Thanks", "active": False,
            "components": [{"type": "Canvas", "sortOrder": 320},
                           {"type": "AudioSource", "clip": "complete", "volume": 0.8},
                           {"type": "CompleteAll"}],
            # In the bottom right corner, stacked: the hero watches from the left of the
            # picture and the tree stands in its middle.
            "children": [ui.button("toCredits", "Credits", (-230, 235),
                                   [click, c1.call("@end", "EndAndNextScene", "Fade")],
                                   "accent", ["Return", "Space", "PadA"], (340, 110),
                                   anchor=(1, 0), name="Credits Button", safe=True),
                         ui.button("skip", "Skip", (-230, 100),
                                   [click, c1.call("@end", "EndAndNextScene", "NextScene",
                                                   "Credits")],
                                   "secondary", ["Escape"], (340, 110), anchor=(1, 0),
                                   name="Skip Button", safe=True)]}


# The great tree at the end of the path: the wood's own tree (tools/pages/sets.py) with its
# lanterns dark. The walk into the light starts its animation (menus.dawn_scene): the lanterns
# come on one by one, its glow and mushrooms brighten, the fireflies gather and light rises
# from the crown, while the camera holds the hero and the firefly watching it from the foot
# of its knoll.
TREE_X, TREE_GROUND = 34, 1   # the trunk and the top of its knoll
WATCH_X = 29                    # the light that ends the walk (the hero stops at its edge)
DAWN_SECONDS = 7


def great_tree():
    """The tree and its dawn animator ("ending_dawn", written with the scene)."""
    root, anim = menus.dawn_scene("home", 0.6, DAWN_SECONDS, [0, 0], [0, 0])
    keep = ("homeTrunk", "homeCanopy", "homeLights", "homeMushrooms", "homeFlies")
    root["children"] = [o for o in root["children"] if o["id"].startswith(keep)]
    dy = TREE_GROUND + 0.6 + 0.2    # the wood's ground stands at -0.6; the roots sink a little
    root["position"] = [TREE_X + 6.5, dy]
    root["components"][0]["controller"] = "ending_dawn"
    for o in root["children"]:
        if o["id"] == "homeLights":
            for lantern in o["children"]:
                if lantern["id"] == "homeTreeGlow":
                    lantern["components"][0]["glowColor"][3] = 0.0
                    lantern["components"].append(art.light((1.0, 0.86, 0.5), 7, 0.05, 0.06))
                else:
                    lantern["active"] = False
                    lantern["components"].append(art.light((1.0, 0.86, 0.5), 0.9, 0.6, 0.2))
        if o["id"] == "homeMushrooms":
            for shroom in o["children"]:
                shroom["position"][1] = round(TREE_GROUND - dy + 0.02, 3)
                cap = shroom["children"][0]["components"][0]
                cap["glowColor"][3] = 0.05
                shroom["children"][0]["components"].append(
                    art.light((0.4, 1.0, 0.9), 1.1, 0.35, 0.2))
        if o["id"] == "homeFlies":
            o["components"][0]["rate"] = 1
            o["components"][0]["burst"] = 4
    clip = anim["clips"]["dawn"]
    clip["tracks"] = [t for t in clip["tracks"] if t["path"] != "Camera Rig"]
    clip["tracks"] += [
        {"path": "homeLights/homeTreeGlow", "property": "Sprite.glowColor.a",
         "keys": [[0, 0.0], [0.6, 0.0], [DAWN_SECONDS, 0.16]]},
        {"path": "homeLights/homeTreeGlow", "property": "Light.intensity",
         "keys": [[0, 0.05], [0.6, 0.05], [DAWN_SECONDS - 1, 1.5], [DAWN_SECONDS, 1.3]]}]
    anim["parameters"] = {"move": "trigger"}
    anim["layers"] = [{"name": "Base", "default": "Dark",
                       "states": [{"name": "Dark", "clip": "dark"},
                                  {"name": "Dawn", "clip": "dawn"}],
                       "transitions": [{"from": "Dark", "to": "Dawn",
                                        "conditions": [{"param": "move"}]}]}]
    anim["clips"]["dark"] = {"length": 1, "tracks": [
        {"path": "homeFlies", "property": "ParticleEmitter.rate", "keys": [[0, 1]]}]}
    root["id"] = "dawn"
    return root, anim


TREE, DAWN_ANIM = great_tree()
LAMP_ANIM = wayside_lamp_controller()
# The road home before the rise: a long gentle walk over low hills (one-cell hops, nothing that
# hurts), its wayside lamps lighting as the hero passes and glowing mushrooms in the hollows.
# HOME_ROAD is its length; what the page held before it (the rise, the path, the knoll) follows.
HOME_ROAD = 128
HOME_DX = 10 + HOME_ROAD
HOME_HILLS = [(6, 14, 1), (24, 30, 1), (30, 40, 2), (40, 52, 1), (66, 72, 1), (72, 84, 2),
              (84, 96, 1), (104, 112, 1)]
HOME_LAMPS = [(2, 0), (10, 1), (19, 0), (34, 2), (46, 1), (58, 0), (70, 1), (80, 2), (90, 1),
              (100, 0), (108, 1), (120, 0), (130, 0)]
HOME_SHROOMS = [(16, 0, 0.35), (17.4, 0, 0.5), (21.5, 0, 0.3), (55, 0, 0.45), (61.5, 0, 0.35),
                (98, 0, 0.5), (115, 0, 0.4), (116.3, 0, 0.3), (125, 0, 0.45)]


def home_road():
    """The road's lamps and mushrooms, given where they stand (std moves what it is given)."""
    out = []
    for i, (x, g) in enumerate(HOME_LAMPS):
        for o in wayside_lamp(f"homeLamp{i}", x - HOME_DX, g):
            out.append(o)
    for o in c23.glow_mushrooms("roadShroom", [(x - HOME_DX, g, r) for x, g, r in HOME_SHROOMS]):
        out.append(o)
    return out


std(END_SCENE, "night", [
    *home_road(),
    {"id": "skin5", "template": "SkinItem5", "position": [1, 1.8]},
    {"id": "home", "name": "Way Home", "position": [WATCH_X - 10 + 1, 1.5],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 3]},
                    {"type": "EndGame",
                     "controllers": ["@controls", "@hearts", "@pause", "@firefly/SwapCanvas",
                                     "@hint"],
                     "credits": "@thanks", "BGM": "@end"},
                    {"type": "Pemicu", "anim": ["@dawn"]}]},
    dict(TREE, position=[TREE["position"][0] - 10, TREE["position"][1]]),
    # The ending's words stand in the sky on the left, over the hero, clear of the tree.
    {"id": "end", "template": "Ending", "active": False, "set": {
        "Picture/Text/RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                       "size": [720, 260], "anchoredPosition": [430, -210],
                                       "safeArea": True},
        "Picture/Text/Text": {"text": "The forest\nglows again"}}},
    thanks_card(),
    # The camera holds the hero at the foot of the knoll and the tree lighting up above it.
    *c1.set_piece("watch", [(WATCH_X - 10 + 2.8, 3.6)], look=40, appears="@thanks"),
], [(-11, -2, 0), (-2, 4, 1), (4, 20, 0), (20, 31, TREE_GROUND)]
    + [(a - HOME_DX, b - HOME_DX, t) for a, b, t in HOME_HILLS],
    hint="Home at last. Someone waits by the path.", dx=HOME_DX)
for o in pages[END_SCENE]["objects"]:
    if o["id"] == "music":
        # The night's own sound on the way; the ending's music comes at the end of the path.
        o["set"] = {"AudioSource": {"clip": "forest"}}


if __name__ == "__main__":
    for name, scene in pages.items():
        wire(scene["objects"])
        c1.write_scene(name, scene)
    for anim_name, anim in (("ending_dawn", DAWN_ANIM), ("wayside_lamp", LAMP_ANIM)):
        with open(os.path.join("assets", "animations", anim_name + ".json"), "w") as f:
            json.dump(anim, f, indent=1)
            f.write("\n")
