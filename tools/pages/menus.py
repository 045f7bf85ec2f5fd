#!/usr/bin/env python3
"""Writes the scenes around the pages: the start screen, the main menu, the chapter and page
selection, the tutorial, the ending and the credits (assets/scenes/*.json).

The buttons and the backdrop come from the page furniture of tools/pages/chapter1.py.
Run from the repository root: python3 tools/pages/menus.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chapter1 import (HOME_SCENE, SELECT_SCENE, backdrop, call, ground,  # noqa: E402
                      ui_button)
import art  # noqa: E402

GREEN = [0.55, 0.85, 0.6, 1]
GOLD = [0.95, 0.85, 0.5, 1]
SOFT = [0.7, 0.8, 0.75, 1]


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
    scene = {"format": 1, "name": name, "objects": objects}
    if terrain:
        scene["terrain"] = terrain
    with open(os.path.join("assets", "scenes", name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def start():
    terrain, back = forest(seed=3)
    go = [call("@start", "HandleStart", "ToMainMenu"),
          call("@flow", "LevelSelect", "MoveSceneAndFadeIn", HOME_SCENE)]
    ui = canvas("ui", [
        label("title", "glowwood", [0, 120], [1200, 200], 150, [0.85, 1, 0.7, 1], bold=True),
        label("subtitle", "a firefly, a forest, a long way home", [0, 10], [1200, 80], 40,
              [0.75, 0.88, 0.8, 0.9]),
        label("hint", "tap or press any key", [0, -200], [1200, 80], 36,
              [1, 0.95, 0.6, 0.85]),
        {"id": "tap", "name": "Tap Anywhere", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "UIButton", "onClick": go,
             "keys": ["Space", "Return", "Right", "Left", "A", "D", "F", "J", "K", "E",
                      "PadA"]}]},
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
                         "glowColor": [1, 0.9, 0.4, 0.5], "sortOrder": 5}]},
        ui,
    ]
    write("Start", objs, terrain)


def main_menu():
    terrain, back = forest(seed=7)
    click = call("@uisfx", "UISFX", "PlaySfx", "click")
    menu = [
        label("title", "glowwood", [0, 200], [1200, 160], 120, [0.85, 1, 0.7, 1], bold=True),
        ui_button("play", "Play", [0, 30], [click, call("@flow", "LevelSelect",
                                                         "MoveSceneAndFadeIn", SELECT_SCENE)],
                  GREEN, ["Return", "Space", "PadA"], (420, 140)),
        ui_button("achievements", "Achievements", [-430, -140],
                  [click, call("@games", "PlayGames", "ShowAchievements")], SOFT, None,
                  (400, 110)),
        # The lessons again (a fresh game starts on the selection screen).
        ui_button("tutorial", "Tutorial", [0, -140],
                  [click, call("@flow", "LevelSelect", "MoveSceneAndFadeIn", "Tutorial")], SOFT,
                  ["T"], (400, 110)),
        ui_button("quit", "Quit", [430, -140], [call("@settings", "PopUp", "ExitGame")], SOFT,
                  None, (400, 110)),
    ]
    objs = back + [
        camera(),
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "MenuMusic"},
        {"id": "games", "name": "PlayGames", "components": [{"type": "PlayGames"}]},
        {"id": "flow", "template": "FadeOverlay"},
        canvas("menu", menu),
        # Over the settings and credits canvases (their open buttons sit in the top corners,
        # where the pets menu has its Close button).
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
        # Its button sits on the settings card beside Close (and hides with the switches while
        # the start-over question is asked).
        dict(ui_button("layout", "Controls", [-330, -330],
                       [click, call("@editor", "HandleCostumize", "CostumizeBegan")], SOFT,
                       None, (260, 100)), parent="@settings/Switches"),
    ]
    objs[-1]["children"][0]["components"][1]["fontSize"] = 36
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
            # The push that ends the control lessons opens the firefly's two pages.
            "Sign3/Push/UIButton": {"onPress": [call("@controls", "TutorialSigns", "PushPressed"),
                                                call("@items", "TutorialItem", "Tutorial1")]}}},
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
         "children": [{"id": "swapshowButton", "name": "Swap Button", "components": [
             {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
              "size": [150, 150], "anchoredPosition": [-170, 400]},
             {"type": "Image", "color": [0.25, 0.45, 0.6, 0.85], "cornerRadius": 75,
              "outline": 4, "outlineColor": [0.6, 0.85, 1, 0.9]}],
             "children": [{"id": "swapshowLabel", "name": "Label", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "size": [150, 150], "anchoredPosition": [0, 0]},
                 {"type": "Text", "text": "Swap", "fontSize": 44, "bold": True,
                  "color": [0.9, 0.97, 1]}]},
                 {"id": "swapshowNote", "name": "Note", "components": [
                     {"type": "RectTransform", "anchorMin": [0.5, 0.5],
                      "anchorMax": [0.5, 0.5], "size": [460, 60],
                      "anchoredPosition": [-170, 110]},
                     {"type": "Text", "text": "Swap: in the woods, once found", "fontSize": 28,
                      "color": [0.9, 0.97, 1]}]}]}]},
        {"id": "help", "template": "TutorialPopup"},
        {"id": "onward", "name": "Onward", "components": [{"type": "Canvas", "sortOrder": 30}],
         "children": [ui_button("go", "Onward", [-200, -90],
                                [call("@flow", "LevelSelect", "MoveSceneAndFadeIn",
                                      SELECT_SCENE)], GOLD, ["N"], (300, 110))]},
    ]}
    gameplay["children"][-1]["children"][0]["components"][0]["anchorMin"] = [1, 1]
    gameplay["children"][-1]["children"][0]["components"][0]["anchorMax"] = [1, 1]
    objs = backdrop(-W / 2, W / 2, 11, (-10, 2.2)) + [art.ambient("forest", 0)] + [
        {"id": "sfx", "template": "GameplaySFX"},
        {"id": "uisfx", "template": "UISFX"},
        {"id": "music", "template": "LevelMusic"},
        {"id": "camera", "template": "FollowCamera", "position": [-10, 1],
         "set": {"FollowCamera": {"boundsMin": [-12, 1], "boundsMax": [12, 6]},
                 "Camera/Camera": {"background": art.sky_colour("forest")},
                 "CameraShake": {"player": "@player"}}},
        {"id": "flow", "template": "FadeOverlay"},
        {"id": "cut", "template": "CutScene",
         "set": {"CheckIfCutSceneIsDone": {"gameplay1": "@gameplay"}}},
        gameplay,
    ]
    write("Tutorial", objs, {"cell": 1, "origin": [-W / 2, -4], "palette": "forest",
                             "layer": 8, "rows": rows})


def ending():
    click = call("@uisfx", "UISFX", "PlaySfx", "click")
    end = {"id": "end", "template": "Ending", "children": [
        # The picture and the music fade out before the credits come; Skip goes at once.
        ui_button("toCredits", "Credits", [0, -260],
                  [click, call("@end", "EndAndNextScene", "Fade"),
                   call("@flow", "LevelSelect", "MoveSceneAndFadeIn", "Credits")], GOLD,
                  ["Return", "Space"], (360, 120)),
        ui_button("skip", "Skip", [520, -290],
                  [click, call("@end", "EndAndNextScene", "EndGame", "Credits")], SOFT,
                  ["Escape"], (200, 90))]}
    objs = [camera(), {"id": "sfx", "template": "GameplaySFX"},
            {"id": "uisfx", "template": "UISFX"},
            {"id": "music", "template": "LevelMusic"},
            {"id": "flow", "template": "FadeOverlay"}, end]
    write("Chapter5PageEnd", objs)

    terrain, back = forest(seed=5)
    lines = ("glowwood\n\nmade by the glowwood team\nengine, pictures and sounds\n"
             "all drawn and generated by our own code\n\nthank you for playing")
    ui = canvas("ui", [
        label("credits", lines, [0, 60], [1200, 480], 44, [0.85, 0.95, 0.85, 1]),
        ui_button("home", "Menu", [0, -260],
                  [click, call("@flow", "LevelSelect", "MoveSceneAndFadeIn", HOME_SCENE)],
                  GREEN, ["Return", "Escape"], (360, 120))])
    write("Credits", back + [camera(), {"id": "sfx", "template": "GameplaySFX"},
                             {"id": "uisfx", "template": "UISFX"},
                             {"id": "music", "template": "MenuMusic"},
                             {"id": "flow", "template": "FadeOverlay"}, ui], terrain)


if __name__ == "__main__":
    start()
    main_menu()
    level_select()
    tutorial()
    ending()
