#!/usr/bin/env python3
"""The game's one visual language for menus and pop-ups: button roles, colours, type sizes,
switches and sliders, and the templates built from them (assets/templates/SettingsPanel.json).

Scenes and templates take their buttons from here, so that every screen speaks alike.
Run from the repository root: python3 tools/pages/ui.py
"""
import json
import os

# Type sizes (canvas units; the canvas is 1080 units high).
TITLE, HEADING, LABEL, BODY, SMALL = 68, 48, 40, 32, 28

LIGHT = [0.96, 0.96, 0.9, 1]   # words on dark and coloured buttons
DARK = [0.06, 0.1, 0.08, 1]    # words on the light (accent) buttons
OUTLINE = [1, 1, 1, 0.35]
RADIUS = 28

# Button roles: fill colour and the colour of its words.
ROLES = {
    "primary": ([0.36, 0.6, 0.4, 1], LIGHT),     # go on: Play, Continue, Keep playing
    "secondary": ([0.3, 0.36, 0.42, 1], LIGHT),  # everything else
    "accent": ([0.95, 0.82, 0.45, 1], DARK),     # the one thing to look at (Onward)
    "danger": ([0.6, 0.28, 0.25, 1], LIGHT),     # Start over, Quit
    "on": ([0.33, 0.56, 0.37, 1], LIGHT),        # a switch that is on
    "off": ([0.3, 0.27, 0.29, 1], LIGHT),        # a switch that is off
    "dev": ([0.35, 0.3, 0.5, 1], LIGHT),
}
CARD = [0.16, 0.22, 0.19, 0.98]
SHADE = [0.02, 0.03, 0.04, 0.75]
TRACK = [0.08, 0.1, 0.09, 1]


def call(target, comp, op, arg=None):
    c = {"target": target, "component": comp, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def rect(anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), stretch=False, pivot=None, safe=False):
    r = {"type": "RectTransform",
         "anchorMin": [0, 0] if stretch else list(anchor),
         "anchorMax": [1, 1] if stretch else list(anchor),
         "size": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    if safe:
        r["safeArea"] = True
    return r


def text(id_, words, font=BODY, color=None, bold=False, align="center", **box):
    t = {"type": "Text", "text": words, "fontSize": font, "color": color or LIGHT, "bold": bold}
    if align != "center":
        t["align"] = align
    return {"id": id_, "name": id_, "components": [rect(**box), t]}


def label(id_, words, size=LABEL, color=None):
    """A button's words, filling the button."""
    return {"id": id_, "name": "Label", "components": [
        rect(stretch=True),
        {"type": "Text", "text": words, "fontSize": size, "color": color or LIGHT, "bold": True,
         "padding": 20}]}


def button(id_, words, pos, on_click, role="secondary", keys=None, size=(360, 100),
           anchor=(0.5, 0.5), name=None, icon=None, safe=False, active=True):
    """A button of a role; `icon` puts a round badge with that sign at its left (switches)."""
    fill, ink = ROLES[role]
    ub = {"type": "UIButton", "onClick": on_click}
    if keys:
        ub["keys"] = keys
    children = []
    if icon:
        h = size[1]
        badge = h * 0.62
        children.append({"id": id_ + "Icon", "name": "Icon", "components": [
            rect(anchor=(0, 0.5), size=(badge, badge), pos=(h * 0.55, 0)),
            {"type": "Image", "shape": "ellipse", "color": [1, 1, 1, 0.92 if role == "on" else 0],
             "outline": 4, "outlineColor": [1, 1, 1, 0.9], "raycastTarget": False}],
            "children": [{"id": id_ + "IconSign", "name": "Sign", "components": [
                rect(stretch=True),
                {"type": "Text", "text": icon, "fontSize": badge * 0.7, "bold": True,
                 "padding": 0, "color": fill if role == "on" else [1, 1, 1, 0.9]}]}]})
        children.append({"id": id_ + "Label", "name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-h, 0],
             "anchoredPosition": [h * 0.5, 0]},
            {"type": "Text", "text": words, "fontSize": LABEL, "color": ink, "bold": True,
             "padding": 16}]})
    else:
        children.append(label(id_ + "Label", words, color=ink))
    o = {"id": id_, "name": name or id_, "components": [
        rect(anchor=anchor, size=size, pos=pos, safe=safe),
        {"type": "Image", "color": fill, "cornerRadius": RADIUS, "outline": 4,
         "outlineColor": OUTLINE},
        ub], "children": children}
    if not active:
        o["active"] = False
    return o


def switch(id_, words, pos, on_op, off_op, size=(560, 96)):
    """The two buttons of a switch at one place: "<words>: on" with a tick (pressing it turns it
    off) and "<words>: off" with a cross. on_op and off_op are the calls of each button."""
    return [button(id_ + "On", words + ": on", pos, [on_op], "on", size=size, icon="\u2713"),
            button(id_ + "Off", words + ": off", pos, [off_op], "off", size=size, icon="\u2715")]


def slider(id_, words, pos, key, lo, hi, step, default, width=560):
    """A labelled slider of a stored float: the words above, the track with its fill and knob
    below."""
    track_h, knob = 26, 60
    kids = [
        text(id_ + "Words", words, LABEL - 6, bold=True, align="left",
             size=(width, 48), pos=(0, 30)),
        {"id": id_, "name": id_, "components": [
            rect(size=(width - 2 * knob // 2, track_h), pos=(0, -24)),
            {"type": "Image", "color": TRACK, "cornerRadius": track_h // 2, "outline": 3,
             "outlineColor": OUTLINE},
            {"type": "UIButton", "onClick": []},
            {"type": "UISlider", "key": key, "min": lo, "max": hi, "step": step,
             "defaultValue": default, "fill": "@" + id_ + "Fill", "knob": "@" + id_ + "Knob"}],
         "children": [
             {"id": id_ + "Fill", "name": "Fill", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                  "size": [0, 0]},
                 {"type": "Image", "color": ROLES["on"][0], "cornerRadius": track_h // 2,
                  "raycastTarget": False}]},
             {"id": id_ + "Knob", "name": "Knob", "components": [
                 rect(anchor=(1, 0.5), size=(knob, knob)),
                 {"type": "Image", "shape": "ellipse", "color": [0.96, 0.96, 0.9, 1],
                  "outline": 4, "outlineColor": [0.2, 0.3, 0.22, 1], "raycastTarget": False}]}]}]
    return {"id": id_ + "Row", "name": words, "components": [rect(size=(width, 110), pos=pos)],
            "children": kids}


# Where a scene puts the button that opens the layout editor on the Settings card.
CONTROLS_AT = (330, -350)


def control(id_, words, anchor, pos, size, keys, font=52, name=None):
    """An on-screen control of play: a see-through round button at the thumbs; not focusable
    (its keys are the game's own)."""
    return {"id": id_, "name": name or id_, "components": [
        rect(anchor=anchor, size=(size, size), pos=pos, safe=True),
        {"type": "Image", "shape": "ellipse", "color": [1, 1, 1, 0.16], "outline": 6,
         "outlineColor": [1, 1, 1, 0.45]},
        {"type": "UIButton", "focusable": False, "keys": keys}],
        "children": [{"id": id_ + "Label", "name": "Label", "components": [
            rect(stretch=True),
            {"type": "Text", "text": words, "fontSize": font, "bold": True,
             "color": [1, 1, 1, 0.85], "padding": 0}]}]}


# The thumbs' places of the move and jump controls (as the layout editor's defaults).
LEFT_AT, RIGHT_AT, JUMP_AT = ((0, 0), (150, 140)), ((0, 0), (380, 140)), ((1, 0), (-150, 150))


def sign(id_, words, anchor, pos, align="center", size=(760, 90)):
    """A lesson's words on a readable plate."""
    return {"id": id_, "name": id_, "components": [
        rect(anchor=anchor, size=size, pos=pos, safe=True),
        {"type": "Text", "text": words, "fontSize": LABEL, "bold": True, "color": LIGHT,
         "align": align, "backing": [0.02, 0.04, 0.06, 0.7]}]}


def tutorial_controls():
    """The lessons of the tutorial: the hidden start (any key or a tap), then the left, right
    and jump controls one at a time with their words, then the push lesson with move controls
    of its own (the scene wires them and the push area)."""
    root = {"id": "root", "name": "TutorialControls", "components": [
        {"type": "Canvas"},
        {"type": "TutorialSigns", "but": "@Start", "buttons": ["@Left", "@Right", "@Jump"],
         "signs": ["@Sign0", "@Sign1", "@Sign2", "@Sign3"]}], "children": [
        {"id": "Start", "name": "Start", "components": [
            rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "UIButton", "anyKey": True, "focusable": False, "onClick": [
                call("@root", "TutorialSigns", "HiddenButtonClick")]}],
            "children": [text("StartLabel", "{Anykey} to begin", HEADING, bold=True,
                              size=(1200, 100), pos=(0, 0))]},
        control("Left", "\u25C0", *LEFT_AT, 210, ["Left", "A"], font=90),
        control("Right", "\u25B6", *RIGHT_AT, 210, ["Right", "D"], font=90),
        control("Jump", "Jump", *JUMP_AT, 230, ["Space", "PadA", "Up", "W"]),
        sign("Sign0", "Hold {left} to walk left", (0, 0), (420, 320), "left"),
        sign("Sign1", "Now hold {right} to walk right", (0, 0), (420, 320), "left"),
        sign("Sign2", "{Jump} to jump", (1, 0), (-420, 330), "right"),
        {"id": "Sign3", "name": "Sign3", "components": [rect(stretch=True)], "children": [
            sign("Sign3Text", "Walk into the box and push it along", (0.5, 0.5), (0, 160),
                 size=(1200, 90)),
            control("PushLeft", "\u25C0", *LEFT_AT, 210, ["Left", "A"], font=90),
            control("PushRight", "\u25B6", *RIGHT_AT, 210, ["Right", "D"], font=90)]}]}
    return {"format": 1, "object": root}


def boss_bar(title):
    """A boss's name and health bar at the top of the screen (BossHealthBar shows it)."""
    root = {"id": "root", "name": "BossHealthBar", "components": [
        {"type": "Canvas", "sortOrder": 4},
        {"type": "BossHealthBar", "boss": "", "bar": "@Bar", "fill": "@Fill"}], "children": [
        {"id": "Bar", "name": "Bar", "active": False, "components": [
            rect(anchor=(0.5, 1), size=(760, 40), pos=(0, -196), safe=True),
            {"type": "Image", "color": TRACK, "cornerRadius": 20, "outline": 4,
             "outlineColor": [1, 1, 1, 0.4], "raycastTarget": False}], "children": [
            {"id": "Fill", "name": "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "size": [0, 0]},
                {"type": "Image", "color": [0.86, 0.3, 0.36, 1], "cornerRadius": 20,
                 "raycastTarget": False}]},
            text("Name", title, BODY, bold=True, size=(760, 44), pos=(0, 46))]}]}
    return {"format": 1, "object": root}


def settings_panel():
    """The Settings button and its panel: sound, screen shake, the on-screen buttons' size and
    opacity, the assist mode, Start over, Close, and room at the right of Start over for the
    menu's Controls button (CONTROLS_AT)."""
    L, R = -330, 330  # the card's two columns
    sw = "@Switches"
    opt = lambda id_, op: call("@" + id_, "OptionSwitch", op)  # noqa: E731
    rows = (
        switch("Sfx", "Sound effects", (L, 290), call(sw, "AudioSwitchOnOff", "SFXSwitchONTOOFF"),
               call(sw, "AudioSwitchOnOff", "SFXSwitchOFFTOON"))
        + [slider("SfxVolume", "Effects volume", (L, 170), "sfxvolume", 0, 1, 0.1, 1)]
        + switch("Music", "Music", (L, 40), call(sw, "AudioSwitchOnOff", "BGMSwitchONTOOFF"),
                 call(sw, "AudioSwitchOnOff", "BGMSwitchOFFTOON"))
        + [slider("MusicVolume", "Music volume", (L, -80), "musicvolume", 0, 1, 0.1, 1)]
        + [{"id": "ShakeSwitch", "name": "Screen shake", "components": [
            rect(stretch=True),
            {"type": "OptionSwitch", "key": "screenshake", "onWhenAbsent": True,
             "on": "@ShakeOn", "off": "@ShakeOff"}],
            "children": switch("Shake", "Screen shake", (L, -210), opt("ShakeSwitch", "TurnOff"),
                               opt("ShakeSwitch", "TurnOn"))}]
        + [slider("ButtonSize", "Button size", (R, 290), "buttonsize", 0.75, 1.5, 0.05, 1),
           slider("ButtonOpacity", "Button opacity", (R, 160), "buttonopacity", 0.3, 1, 0.1, 1),
           text("AssistTitle", "Assist mode", HEADING - 8, bold=True, size=(560, 60),
                pos=(R, -5)),
           slider("GameSpeed", "Game speed: 60% to 100%", (R, -95), "gamespeed", 0.6, 1, 0.05,
                  1)]
        + [{"id": "NoDamageSwitch", "name": "No damage", "components": [
            rect(stretch=True),
            {"type": "OptionSwitch", "key": "nodamage", "onWhenAbsent": False,
             "on": "@NoDamageOn", "off": "@NoDamageOff"}],
            "children": switch("NoDamage", "No damage", (R, -210),
                               opt("NoDamageSwitch", "TurnOff"), opt("NoDamageSwitch", "TurnOn"))}]
        + [button("Reset", "Start over", (L, -350), [call("@root", "ResetTheGame", "PopUpActive")],
                  "danger", size=(560, 96)),
           button("DevPets", "Dev: all pets", (-480, -440),
                  [call("@root", "DevMode", "OpenAllSkin")], "dev", size=(320, 70)),
           button("DevChapters", "Dev: all pages", (480, -440),
                  [call("@root", "DevMode", "OpenAllChapter")], "dev", size=(320, 70))])
    # The switch pairs of the sound need their objects directly under Switches.
    switches = {"id": "Switches", "name": "Switches", "components": [
        rect(stretch=True),
        {"type": "AudioSwitchOnOff", "sfxs": ["@SfxOn", "@SfxOff"],
         "bgms": ["@MusicOn", "@MusicOff"]}], "children": rows}
    confirm = {"id": "Confirm", "name": "Confirm", "active": False, "components": [
        {"type": "ModalPanel", "back": "@No", "firstFocus": "@No"},
        rect(size=(1100, 520)),
        {"type": "Image", "color": [0.16, 0.1, 0.1, 0.98], "cornerRadius": 40}], "children": [
        text("ConfirmText", "Start over?\nEvery page, item, pet and setting is forgotten.",
             HEADING - 8, bold=True, size=(1000, 220), pos=(0, 90)),
        button("Yes", "Start over", (-220, -130), [call("@root", "ResetTheGame", "ResetGameData")],
               "danger", size=(400, 110)),
        button("No", "Keep playing", (220, -130), [call("@root", "ResetTheGame", "PopUpUnActive")],
               "primary", size=(400, 110))]}
    card = {"id": "Card", "name": "Card", "components": [
        rect(size=(1360, 1000)), {"type": "Image", "color": CARD, "cornerRadius": 40}],
        "children": [
            text("PanelTitle", "Settings", TITLE, bold=True, size=(900, 100), pos=(0, 430)),
            switches,
            button("Close", "Close", (0, -452), [call("@root", "PopUp", "PopUpUnActive")],
                   "secondary", ["Escape"], size=(360, 84)),
            confirm]}
    panel = {"id": "Panel", "name": "Panel", "active": False, "components": [
        {"type": "ModalPanel", "back": "@Close"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [card]}
    root = {"id": "root", "name": "Settings", "components": [
        {"type": "Canvas", "sortOrder": 210},
        {"type": "PopUp", "popup": "@Panel"},
        {"type": "ResetTheGame", "popup": "@Confirm", "trails": ["@Switches"]},
        {"type": "DevMode", "buttons": ["@DevPets", "@DevChapters"]},
        {"type": "AudioMixerControl"}], "children": [
        button("Open", "Settings", (-170, -70), [call("@root", "PopUp", "PopUpActive")],
               "secondary", size=(280, 100), anchor=(1, 1), safe=True),
        panel]}
    return {"format": 1, "object": root}


def write_template(name, data):
    with open(os.path.join("assets", "templates", name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_template("SettingsPanel", settings_panel())
    write_template("TutorialControls", tutorial_controls())
    write_template("BossHealthBar", boss_bar("Boss"))
