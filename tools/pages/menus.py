#!/usr/bin/env python3
"""Writes the scenes around the pages: the start screen, the main menu, the chapter and page
selection, the tutorial and the credits (assets/scenes/*.json; the way home that ends the game
is a page of tools/pages/chapters45.py).

The buttons come from tools/pages/ui.py, the pictures from tools/pages/sets.py.
Run from the repository root: python3 tools/pages/menus.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from chapter1 import (HOME_SCENE, SELECT_SCENE, backdrop, call, ground,  # noqa: E402
                      write_scene)
import art  # noqa: E402
import sets  # noqa: E402
from wiring import wire  # noqa: E402



def camera(x=0, y=2.5):
    return {"id": "camera", "name": "Camera Rig", "position": [x, y],
            "children": [{"id": "camera/Camera", "name": "Camera", "position": [0, 0, -10],
                          "components": [{"type": "Camera", "size": 5.2,
                                          "background": art.sky_colour("forest")}]}]}


def label(id_, words, pos, size, font, color, anchor=(0.5, 0.5), bold=False):
    return {"id": id_, "name": id_, "components": [
        {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "size": list(size), "anchoredPosition": list(pos)},
        {"type": "Text", "text": words, "fontSize": font, "bold": bold, "color": color}]}


def canvas(id_, children, sort=10):
    return {"id": id_, "name": id_, "components": [{"type": "Canvas", "sortOrder": sort}],
            "children": children}


def forest(width=40, seed=3):
    """A quiet strip of forest behind a menu."""
    rows = ground(width, walls=False)
    return ({"cell": 1, "origin": [-width / 2, -4], "palette": "forest", "layer": 8,
             "rows": rows}, backdrop(-width / 2, width / 2, seed))


def write(name, objects, terrain=None):
    scene = {"format": 1, "name": name, "objects": wire(objects)}
    if terrain:
        scene["terrain"] = terrain
    write_scene(name, scene)


def start():
    # The title over the dark wood: the hero and the firefly on the hill under the great
    # tree, its lanterns barely awake; the drawn logo above them.
    back = sets.wood("wood", lit=0.25, seed=3) + [
        sets.hero("hero", -3.4), sets.pet("pet", -2.5, 1.2),
        sets.logo("logo", 0.6, 4.4, 1.0)]
    terrain = None
    # Leaving the start screen switches its glow on; the glow's animation ends by loading
    # the main menu (AnimationEventManager.NextScene), as the fade overlay ends.
    go = [call("@uisfx", "UISFX", "PlaySfx", "click"),
          call("@start", "HandleStart", "ToMainMenu")]
    screen = canvas("ui", [
        label("subtitle", "a firefly, a forest, a long way home", [60, 40], [1200, 80], 40,
              [0.85, 0.92, 0.85, 0.9]),
        label("hint", "tap or press any key", [60, -440], [1200, 80], ui.LABEL,
              [1, 0.95, 0.6, 0.85]),
        {"id": "tap", "name": "Tap Anywhere", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "UIButton", "onClick": go,
             "anyKey": True, "focusable": False}]},
    ])
    objs = back + [
        camera(),
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "MenuMusic"},
        {"id": "flow", "template": "FadeOverlay"},
        {"id": "start", "name": "Start",
         "components": [{"type": "HandleStart", "fade": "@flow/Fade", "startFX": ["@glow"]}]},
        {"id": "glow", "name": "Start Glow", "active": False, "position": [0, 3],
         "components": [{"type": "Sprite", "shape": "ellipse", "size": [0.4, 0.4],
                         "color": [1, 0.95, 0.6], "glow": 2.5,
                         "glowColor": [1, 0.9, 0.4, 0.5], "sortOrder": 5},
                        {"type": "Animator", "controller": "StartGlow"},
                        {"type": "AnimationEventManager"}]},
        screen,
    ]
    write("Start", objs, terrain)


def main_menu():
    # The same wood, the logo smaller above the buttons.
    back = sets.wood("wood", lit=0.3, seed=7) + [
        sets.hero("hero", -4.2), sets.pet("pet", -5.1, 1.5), sets.logo("logo", 0, 5.3, 0.62)]
    terrain = None
    click = call("@uisfx", "UISFX", "PlaySfx", "click")
    menu = [
        ui.button("play", "Play", (0, 30), [click, call("@flow", "LevelSelect",
                                                         "MoveSceneAndFadeIn", SELECT_SCENE)],
                  "primary", ["Return", "Space", "PadA"], (460, 130), name="Play Button"),
        ui.button("achievements", "Achievements", (-420, -130),
                  [click, call("@games", "PlayGames", "ShowAchievements")], "secondary",
                  size=(390, 104), name="Achievements Button"),
        # The lessons again (a fresh game starts on the selection screen).
        ui.button("tutorial", "Tutorial", (0, -130),
                  [click, call("@music", "BGM_MainMenu", "FadeBGM"),
                   call("@flow", "LevelSelect", "MoveSceneAndFadeIn", "Tutorial")],
                  "secondary", ["T"], (390, 104), name="Tutorial Button"),
        ui.button("quit", "Quit", (420, -130), [click, call("@settings", "PopUp", "ExitGame")],
                  "danger", size=(390, 104), name="Quit Button"),
    ]
    objs = back + [
        camera(),
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "MenuMusic"},
        {"id": "games", "name": "PlayGames", "components": [{"type": "PlayGames"}]},
        {"id": "flow", "template": "FadeOverlay"},
        canvas("menu", menu),
        # Over the settings and credits canvases: its Close sits in the top right corner, where
        # the Settings button is.
        {"id": "pets", "template": "PetsMenu", "set": {"Canvas": {"sortOrder": 250}}},
        {"id": "settings", "template": "SettingsPanel"},
        {"id": "credits", "template": "CreditsPopUp",
         "set": {"CreditsPopUp": {"trails": ["@credits/Open", "@menu"]}}},
        # The control-layout editor, opened from the settings card; no live buttons here, the
        # copies store the layout the pages restore.
        {"id": "editor", "template": "LayoutEditor", "set": {
            "Canvas": {"sortOrder": 400},
            "HandleCostumize": {"allsetting": ["@settings/Panel"]},
            "HandleCostumizeSavePosition": {"controllerButtons": [None, None, None, None,
                                                                  None]}}},
        # The sword and swap copies show in the editor once those are owned.
        {"id": "owned", "name": "Owned Buttons",
         "components": [{"type": "HandleSwapAndSword",
                         "buttonSword": [None, "@editor/AttackCopy"],
                         "buttonSwap": [None, "@editor/SwapCopy"]}]},
        # Its button sits on the settings card beside Close (and hides with the switches while
        # the start-over question is asked).
        dict(ui.button("layout", "Controls", ui.CONTROLS_AT,
                       [click, call("@editor", "HandleCostumize", "CostumizeBegan")],
                       "secondary", size=(560, 96)), parent="@settings/Switches"),
    ]
    write("MainMenu", objs, terrain)


def level_select():
    objs = [
        camera(),
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "MenuMusic"},
        {"id": "select", "template": "ChapterSelect"},
    ]
    write(SELECT_SCENE, objs)


def swap_preview():
    """The swap control as the woods will show it (a look, not a button here), with a note."""
    look = ui.control("swapshowButton", "Swap", (1, 0), (-165, 405), 170, [], font=44,
                      name="Swap Button")
    look["components"] = look["components"][:2]
    look["children"][0]["id"] = "swapshowLabel"
    look["children"].append(ui.text("swapshowNote", "Swap: in the woods, once found", ui.BODY,
                                     size=(520, 64), pos=(-370, 0)))
    look["children"][-1]["components"][1]["backing"] = [0.02, 0.04, 0.06, 0.7]
    return look


def tutorial():
    W = 40
    rows = ground(W, [(24, 0, 2, 1, "#")])
    p = "@player"
    press = lambda op: call(p, "Player", op)  # noqa: E731
    gameplay = {"id": "gameplay", "name": "Gameplay", "children": [
        {"id": "player", "template": "Player", "position": [-14, 1]},
        {"id": "box", "name": "Box", "tag": "Box", "layer": 8, "position": [0, 0.5],
         "components": [
             {"type": "RigidBody", "bodyType": "dynamic", "mass": 12, "gravityScale": 12,
              "fixedRotation": True},
             {"type": "BoxCollider", "size": [1, 1], "friction": 0.2},
             {"type": "Sprite", "size": [1, 1], "color": "#c98546", "outline": 0.07,
              "outlineColor": "#6f4420", "sortOrder": 3}]},
        {"id": "controls", "template": "TutorialControls", "set": {
            "Left/UIButton": {"onPress": [call("@controls", "TutorialSigns", "LeftPressed"),
                                          press("LeftDown")],
                              "onRelease": [call("@controls", "TutorialSigns", "LeftRelease"),
                                            press("LeftUp")]},
            "Right/UIButton": {"onPress": [call("@controls", "TutorialSigns", "RightPressed"),
                                           press("RightDown")],
                               "onRelease": [call("@controls", "TutorialSigns",
                                                  "RightRelease"), press("RightUp")]},
            "Jump/UIButton": {"onPress": [call("@controls", "TutorialSigns", "JumpPressed"),
                                          press("Jump")],
                              "onRelease": [call("@controls", "TutorialSigns",
                                                 "JumpRelease")]},
            # The push lesson's own move controls.
            "Sign3/PushLeft/UIButton": {"onPress": [press("LeftDown")],
                                        "onRelease": [press("LeftUp")]},
            "Sign3/PushRight/UIButton": {"onPress": [press("RightDown")],
                                         "onRelease": [press("RightUp")]}}},
        # The box pushed into this area ends the control lessons and opens the firefly's two
        # pages.
        {"id": "pushed", "name": "Push Lesson", "position": [2.9, 0.6], "components": [
            {"type": "BoxCollider", "size": [1.2, 1.2], "isTrigger": True},
            {"type": "TutorialPushZone", "onPushed": [
                call("@controls", "TutorialSigns", "PushPressed"),
                call("@items", "TutorialItem", "Tutorial1")]}]},
        # The tutorial's own firefly, steered by a finger or the mouse from the start.
        {"id": "firefly", "template": "FireflyTutorial", "position": [-12, 3]},
        # Its two pages: the character stands still and the taught buttons fade out while
        # they are read (a walk key brings the character back); the swap button appears as
        # it will be in the woods.
        {"id": "items", "template": "ItemTutorial", "set": {"TutorialItem": {
            "allbuttons": ["@controls/Left", "@controls/Right", "@controls/Jump"],
            "handleSwapCanvas": "@swapshow"}}},
        {"id": "swapshow", "name": "Swap Control", "active": False,
         "components": [{"type": "Canvas", "sortOrder": 20}],
         "children": [swap_preview()]},
        {"id": "help", "template": "TutorialPopup"},
        # On to the pages whenever the player likes: N or the pad's Start (not a focusable
        # button: the arrows and Return are the lessons' own).
        {"id": "onward", "name": "Onward", "components": [{"type": "Canvas", "sortOrder": 30}],
         "children": [dict(ui.button("go", "Onward", (-180, -70),
                                     [call("@uisfx", "UISFX", "PlaySfx", "click"),
                                      call("@flow", "LevelSelect", "MoveSceneAndFadeIn",
                                           SELECT_SCENE)], "accent", ["N", "PadStart"],
                                     (300, 100), anchor=(1, 1), safe=True))]},
    ]}
    ub = gameplay["children"][-1]["children"][0]["components"][2]
    ub["focusable"] = False
    objs = backdrop(-W / 2, W / 2, 11, (-10, 2.2)) + [art.ambient("forest", 0)] + [
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "LevelMusic"},
        {"id": "camera", "template": "FollowCamera", "position": [-10, 1],
         "set": {"FollowCamera": {},
                 "Camera/Camera": {"background": art.sky_colour("forest")},
                 "CameraShake": {"player": "@player"}}},
        {"id": "flow", "template": "FadeOverlay"},
        {"id": "cut", "template": "CutScene",
         "set": {"CheckIfCutSceneIsDone": {"gameplay1": "@gameplay"}}},
        gameplay,
    ]
    write("Tutorial", objs, {"cell": 1, "origin": [-W / 2, -4], "palette": "forest",
                             "layer": 8, "rows": rows})


def dawn_scene(prefix, lit_from, seconds, camera_from, camera_to):
    """The wood lighting up, as an animation of its own written next to the scene: the tree's
    lanterns come on one by one, its glow and the mushrooms brighten, the fireflies gather and
    a bloom of light rises from the crown while the camera drifts over to the tree. Returns the
    scene objects (all under one object with the animator) and the animator asset."""
    wood = sets.wood(prefix, lit=1.0, seed=5)
    lights = next(o for o in wood if o["id"] == prefix + "Lights")["children"]
    tracks = []
    for i, lantern in enumerate(lights):
        at = round(lit_from + (seconds - lit_from) * ((i * 7) % len(lights)) / len(lights), 2)
        tracks.append({"path": f"{prefix}Lights/{lantern['id']}", "property": "active",
                       "keys": [[0, False], [at, True]]})
    tracks.append({"path": prefix + "Flies", "property": "ParticleEmitter.rate",
                   "keys": [[0, 1], [lit_from, 1], [seconds, 12]]})
    for i in range(5):
        tracks.append({"path": f"{prefix}Mushrooms/{prefix}Shroom{i}/{prefix}Cap{i}",
                       "property": "Sprite.glowColor.a",
                       "keys": [[0, 0.05], [lit_from + 0.4 * i, 0.05], [seconds, 0.47]]})
    tracks.append({"path": "Camera Rig", "property": "position",
                   "keys": [[0, camera_from], [seconds + 1, camera_to]]})
    anim = {"format": 1, "layers": [{"name": "Base", "states": [{"name": "Dawn", "clip": "dawn"}]}],
            "clips": {"dawn": {"length": seconds + 1, "tracks": tracks,
                               "events": [{"time": lit_from + 0.6, "op": "Emit", "arg": 40}]}}}
    tree = next(o for o in wood if o["id"] == prefix + "Trunk")
    root = {"id": "dawn", "name": "Dawn", "components": [
        {"type": "Animator", "controller": "ending_dawn"},
        # the bloom: motes of light rising out of the crown (the clip's event)
        {"type": "ParticleEmitter", "offset": [-6.1, 4.6], "maxParticles": 60, "lifetime": [2, 3.5],
         "speed": [0.6, 2.2], "angle": 90, "spread": 150, "area": [5, 2], "gravity": [0, 0.3],
         "drag": 0.4, "sizeStart": [0.14, 0.14], "sizeEnd": [0.05, 0.05], "scale": [0.6, 1.4],
         "colorStart": [1, 0.93, 0.6, 1], "colorEnd": [1, 0.85, 0.45, 0], "fadeIn": 0.15,
         "glow": 0.16, "glowAlpha": 0.5, "sortOrder": 16}],
        "children": wood + [camera(*camera_from)]}
    del tree
    return root, anim


def credits():
    """The credits over the lit wood, fading in, after the way home (Chapter5PageEnd, written
    by tools/pages/chapters45.py as a page)."""
    click = call("@uisfx", "UISFX", "PlaySfx", "click")
    back = sets.wood("wood", lit=1.0, seed=5) + [
        sets.hero("hero", -4.0), sets.pet("pet", -3.2, 1.4)]
    lines = ("glowwood\n\nmade by the glowwood team\nengine, pictures and sounds\n"
             "all drawn and generated by our own code\n\nthank you for playing")
    roll = label("credits", lines, [220, 60], [900, 480], ui.LABEL, [0.95, 0.95, 0.85, 1])
    roll["components"].append({"type": "Animator", "controller": "ui/credits_roll"})
    screen = canvas("ui", [
        roll,
        ui.button("home", "Menu", (40, -420),
                  [click, call("@flow", "LevelSelect", "MoveSceneAndFadeIn", HOME_SCENE)],
                  "primary", ["Return", "Escape"], (360, 120), name="Menu Button"),
        # The end of the game: back to the menu, or quit from the credits.
        ui.button("quit", "Quit", (420, -420), [click, call("@ui", "CreditsPopUp", "ExitGame")],
                  "danger", ["Q"], (360, 120), name="Quit Button")])
    screen["components"].append({"type": "CreditsPopUp", "popup": "@credits", "trails": []})
    write("Credits", back + [camera(), {"id": "sfx", "template": "GameplaySFX"},
                             {"id": "uisfx", "template": "UISFX"},
                             {"id": "music", "template": "MenuMusic"},
                             {"id": "flow", "template": "FadeOverlay"}, screen])


if __name__ == "__main__":
    start()
    main_menu()
    level_select()
    tutorial()
    credits()
