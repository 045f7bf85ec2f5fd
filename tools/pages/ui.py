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


# The UI player a template carries as its child "Sfx" (the UISFX template), and the word each
# kind of press plays on it (docs/audio.md): "click" going on, "back" going back or closing,
# "popup" opening a panel, "toggle" a switch or a choice.
SFX = {"id": "Sfx", "template": "UISFX"}


def sound(word, sfx="@Sfx"):
    return call(sfx, "UISFX", "PlaySfx", word)


def button(id_, words, pos, on_click, role="secondary", keys=None, size=(360, 100),
           anchor=(0.5, 0.5), name=None, icon=None, safe=False, active=True, sfx=None):
    """A button of a role; `icon` puts a round badge with that sign at its left (switches);
    `sfx` the word its press plays on the template's UI player (SFX)."""
    fill, ink = ROLES[role]
    ub = {"type": "UIButton", "onClick": ([sound(sfx)] if sfx else []) + on_click}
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
    return [button(id_ + "On", words + ": on", pos, [on_op], "on", size=size, icon="\u2713",
                   sfx="toggle"),
            button(id_ + "Off", words + ": off", pos, [off_op], "off", size=size, icon="\u2715",
                   sfx="toggle")]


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
        SFX,
        {"id": "Start", "name": "Start", "components": [
            rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "UIButton", "anyKey": True, "focusable": False, "onClick": [
                sound("click"), call("@root", "TutorialSigns", "HiddenButtonClick")]}],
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


# The buttons in the menus' top corners, from the corner of the safe area: Credits at the top
# left, Pets and Settings at the top right (and a panel's Close where Settings is).
CORNER_SIZE = (280, 100)
CORNER_LEFT = (170, -70)
CORNER_RIGHT = (-170, -70)
CORNER_RIGHT2 = (-170 - 280 - 32, -70)


def corner_button(id_, words, at, on_click, keys=None, sfx="popup"):
    """A menu's corner button (at one of the CORNER_ places): it opens or closes a panel."""
    anchor = (0, 1) if at[0] > 0 else (1, 1)
    return button(id_, words, at, on_click, "secondary", keys, size=CORNER_SIZE, anchor=anchor,
                  safe=True, sfx=sfx)


WHOLE = (560, 96)  # a switch as wide as a column of the Settings card


def option_switch(id_, words, key, on_when_absent, pos, size=WHOLE):
    """A switch of a stored string option (OptionSwitch) on an object of its own."""
    op = lambda name: call("@" + id_ + "Switch", "OptionSwitch", name)  # noqa: E731
    return [{"id": id_ + "Switch", "name": words, "components": [
        rect(stretch=True),
        {"type": "OptionSwitch", "key": key, "onWhenAbsent": on_when_absent,
         "on": "@" + id_ + "On", "off": "@" + id_ + "Off"}],
        "children": switch(id_, words, pos, op("TurnOff"), op("TurnOn"), size=size)}]


def settings_panel():
    """The Settings button and its panel: sound, screen shake, the gamepad's rumble, full
    screen, the on-screen buttons' size and opacity, the assist mode, Start over, Close, and
    room at the right of Start over for the menu's Controls button (CONTROLS_AT)."""
    L, R = -330, 330  # the card's two columns
    sw = "@Switches"
    # Every switch takes a whole column's width, so that its words read at the size of the
    # others on one line (two half-width switches in a row had to shrink theirs onto three).
    rows = (
        switch("Sfx", "Sound effects", (L, 327),
               call(sw, "AudioSwitchOnOff", "SFXSwitchONTOOFF"),
               call(sw, "AudioSwitchOnOff", "SFXSwitchOFFTOON"))
        + [slider("SfxVolume", "Effects volume", (L, 214), "sfxvolume", 0, 1, 0.1, 1)]
        + switch("Music", "Music", (L, 103), call(sw, "AudioSwitchOnOff", "BGMSwitchONTOOFF"),
                 call(sw, "AudioSwitchOnOff", "BGMSwitchOFFTOON"))
        + [slider("MusicVolume", "Music volume", (L, -8), "musicvolume", 0, 1, 0.1, 1)]
        + option_switch("Shake", "Screen shake", "screenshake", True, (L, -119), WHOLE)
        + option_switch("Rumble", "Rumble", "rumble", True, (L, -223), WHOLE)
        + [slider("ButtonSize", "Button size", (R, 322), "buttonsize", 0.75, 1.5, 0.05, 1),
           slider("ButtonOpacity", "Button opacity", (R, 206), "buttonopacity", 0.3, 1, 0.1, 1),
           text("AssistTitle", "Assist mode", HEADING - 8, bold=True, size=(560, 60),
                pos=(R, 118)),
           slider("GameSpeed", "Game speed: 60% to 100%", (R, 30), "gamespeed", 0.6, 1, 0.05,
                  1)]
        + option_switch("NoDamage", "No damage", "nodamage", False, (R, -119), WHOLE)
        + option_switch("Fullscreen", "Full screen", "fullscreen", False, (R, -223), WHOLE)
        + [button("Reset", "Start over", (L, -350), [call("@root", "ResetTheGame", "PopUpActive")],
                  "danger", size=(560, 96), sfx="popup"),
           button("DevPets", "Dev: all pets", (-480, -440),
                  [call("@root", "DevMode", "OpenAllSkin")], "dev", size=(320, 70), sfx="click"),
           button("DevChapters", "Dev: all pages", (480, -440),
                  [call("@root", "DevMode", "OpenAllChapter")], "dev", size=(320, 70),
                  sfx="click")])
    # The switch pairs of the sound need their objects directly under Switches.
    switches = {"id": "Switches", "name": "Switches", "components": [
        rect(stretch=True),
        {"type": "AudioSwitchOnOff", "sfxs": ["@SfxOn", "@SfxOff"],
         "bgms": ["@MusicOn", "@MusicOff"]}], "children": rows}
    # The question takes the whole screen (over the card, which it hides while it is asked).
    confirm = {"id": "Confirm", "name": "Confirm", "active": False, "components": [
        {"type": "ModalPanel", "back": "@No", "firstFocus": "@No"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [
        card("ConfirmCard", (1100, 560), [
            text("ConfirmTitle", "Start over?", TITLE, bold=True, size=(1000, 100),
                 pos=(0, 170)),
            text("ConfirmText", "Every page, item, pet and setting is forgotten.", LABEL,
                 size=(1000, 130), pos=(0, 40)),
            button("Yes", "Start over", (-220, -160),
                   [call("@root", "ResetTheGame", "ResetGameData")], "danger", size=(400, 110),
                   sfx="click"),
            button("No", "Keep playing", (220, -160),
                   [call("@root", "ResetTheGame", "PopUpUnActive")], "primary",
                   size=(400, 110), sfx="back")], color=[0.2, 0.13, 0.13, 0.98])]}
    settings = {"id": "Card", "name": "Card", "components": [
        rect(size=(1360, 1000)), {"type": "Image", "color": CARD, "cornerRadius": 40}],
        "children": [
            text("PanelTitle", "Settings", TITLE, bold=True, size=(900, 100), pos=(0, 430)),
            switches,
            button("Close", "Close", (0, -452), [call("@root", "PopUp", "PopUpUnActive")],
                   "secondary", ["Escape"], size=(360, 84), sfx="back")]}
    panel = {"id": "Panel", "name": "Panel", "active": False, "components": [
        {"type": "ModalPanel", "back": "@Close"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [settings, confirm]}
    root = {"id": "root", "name": "Settings", "components": [
        {"type": "Canvas", "sortOrder": 210},
        {"type": "PopUp", "popup": "@Panel"},
        {"type": "ResetTheGame", "popup": "@Confirm", "trails": ["@Switches"]},
        {"type": "DevMode", "buttons": ["@DevPets", "@DevChapters"]},
        {"type": "AudioMixerControl"}], "children": [
        SFX,
        corner_button("Open", "Settings", CORNER_RIGHT, [call("@root", "PopUp", "PopUpActive")]),
        panel]}
    return {"format": 1, "object": root}


CARD_RADIUS = 40
GOLD = [0.95, 0.82, 0.45, 1]


def card(id_, size, children, pos=(0, 0), name=None, color=None):
    """A panel's card: the rounded plate its words and buttons sit on."""
    return {"id": id_, "name": name or id_, "components": [
        rect(size=size, pos=pos), {"type": "Image", "color": color or CARD,
                                   "cornerRadius": CARD_RADIUS, "outline": 4,
                                   "outlineColor": [1, 1, 1, 0.12]}], "children": children}


def shade(id_="Shade", color=None):
    """The see-through dark over everything behind a panel."""
    return {"id": id_, "name": id_, "components": [
        rect(stretch=True), {"type": "Image", "color": color or SHADE, "cornerRadius": 0}]}


def padlock(id_, size, pos=(0, 0), color=None):
    """A padlock drawn from shapes: a shackle over a body (for locked things)."""
    c = color or [0.62, 0.66, 0.62, 1]
    w, h = size
    return {"id": id_, "name": "Padlock", "components": [rect(size=size, pos=pos)], "children": [
        {"id": id_ + "Shackle", "name": "Shackle", "components": [
            rect(size=(w * 0.62, h * 0.7), pos=(0, h * 0.18)),
            {"type": "Image", "shape": "ellipse", "color": [0, 0, 0, 0], "outline": w * 0.12,
             "outlineColor": c, "raycastTarget": False}]},
        {"id": id_ + "Body", "name": "Body", "components": [
            rect(size=(w, h * 0.62), pos=(0, -h * 0.19)),
            {"type": "Image", "color": c, "cornerRadius": w * 0.14, "raycastTarget": False}]},
        {"id": id_ + "Hole", "name": "Keyhole", "components": [
            rect(size=(w * 0.16, h * 0.24), pos=(0, -h * 0.19)),
            {"type": "Image", "shape": "ellipse", "color": CARD, "raycastTarget": False}]}]}


# The six pets: name and the colours of the firefly's light in each.
PETS = [("Firefly", [1.0, 0.86, 0.3], [1.0, 0.9, 0.4, 0.55]),
        ("Mint", [0.55, 1.0, 0.6], [0.45, 1.0, 0.6, 0.55]),
        ("Skylight", [0.5, 0.8, 1.0], [0.45, 0.75, 1.0, 0.55]),
        ("Blossom", [1.0, 0.55, 0.8], [1.0, 0.5, 0.75, 0.55]),
        ("Violet", [0.75, 0.55, 1.0], [0.7, 0.5, 1.0, 0.55]),
        ("Moonbeam", [1.0, 1.0, 0.85], [1.0, 0.98, 0.7, 0.65])]
PET_OPS = ["Zero", "One", "Two", "Three", "Four", "Five"]



def pets_menu():
    """The pets menu: six cards of the firefly's looks, each with Use or the In use mark; a
    locked pet's card is an opaque lock (padlock and how to find it) and shows nothing else."""
    cw, ch = 420, 330
    cards = []
    for i, (name, fill, rim) in enumerate(PETS):
        x, y = (-470 + 470 * (i % 3), 110 if i < 3 else -260)
        kids = [
            {"id": f"Preview{i}", "name": "Preview", "components": [
                rect(size=(120, 90), pos=(0, 70)),
                {"type": "Image", "shape": "ellipse", "color": fill, "outline": 8,
                 "outlineColor": rim, "raycastTarget": False}], "children": [
                {"id": f"Wing{i}", "name": "Wing", "components": [
                    rect(size=(64, 38), pos=(-30, 40)),
                    {"type": "Image", "shape": "ellipse", "color": [1, 1, 1, 0.45],
                     "raycastTarget": False}]},
                {"id": f"Eye{i}", "name": "Eye", "components": [
                    rect(size=(16, 16), pos=(36, 8)),
                    {"type": "Image", "shape": "ellipse", "color": [0.1, 0.1, 0.1, 1],
                     "raycastTarget": False}]}]},
            text(f"Name{i}", name, HEADING - 8, bold=True, size=(380, 60), pos=(0, -15)),
            button(f"Choose{i}", "Use", (0, -105), [call("@root", "Friends", PET_OPS[i])],
                   "primary", size=(240, 84), sfx="toggle"),
            {"id": f"InUse{i}", "name": "In use", "active": False, "components": [
                rect(size=(240, 84), pos=(0, -105)),
                {"type": "Image", "color": [0, 0, 0, 0], "cornerRadius": RADIUS, "outline": 4,
                 "outlineColor": GOLD, "raycastTarget": False}], "children": [
                {"id": f"InUseLabel{i}", "name": "Label", "components": [
                    rect(stretch=True),
                    {"type": "Text", "text": "\u2713 In use", "fontSize": LABEL, "bold": True,
                     "color": GOLD, "padding": 16}]}]}]
        if i > 0:
            # Opaque, over everything of the card, and it takes the fingers: a locked pet's
            # Use cannot be pressed by touch or key.
            kids.append({"id": f"Lock{i}", "name": "Lock", "components": [
                rect(stretch=True),
                {"type": "Image", "color": [0.11, 0.14, 0.13, 1], "cornerRadius": CARD_RADIUS,
                 "outline": 4, "outlineColor": [1, 1, 1, 0.12]}], "children": [
                padlock(f"Padlock{i}", (90, 110), (0, 62)),
                text(f"LockLabel{i}", "Locked", HEADING - 8, bold=True, size=(380, 60),
                     pos=(0, -34), color=[0.85, 0.88, 0.84, 1]),
                text(f"LockHint{i}", "Find its skin in the pages", SMALL, size=(380, 80),
                     pos=(0, -100), color=[0.7, 0.76, 0.72, 1])]})
        cards.append(card(f"Pet{i}", (cw, ch), kids, pos=(x, y)))
    menu = {"id": "Menu", "name": "Menu", "active": False, "components": [
        {"type": "ModalPanel", "back": "@Close", "firstFocus": "@Close"}, rect(stretch=True),
        {"type": "Image", "color": [0.04, 0.06, 0.07, 0.96], "cornerRadius": 0}], "children": [
        text("Title", "Pets", TITLE, bold=True, size=(800, 110), pos=(0, 430)),
        *cards,
        corner_button("Close", "Close", CORNER_RIGHT,
                      [call("@root", "SignTutorial", "PopUpUnActive")], ["Escape"], "back")]}
    root = {"id": "root", "name": "PetsMenu", "components": [
        {"type": "Canvas", "sortOrder": 35},
        {"type": "Friends", "others": [f"@Choose{i}" for i in range(6)],
         "friends": [f"@InUse{i}" for i in range(6)]},
        {"type": "FriendsLocks", **{f"friends{i}": [f"@Lock{i}"] for i in range(1, 6)}},
        {"type": "SignTutorial", "popup": "@Menu"}], "children": [
        SFX,
        corner_button("Open", "Pets", CORNER_RIGHT2, [call("@root", "SignTutorial", "PopUpActive")]),
        menu]}
    return {"format": 1, "object": root}


def credits_popup():
    """The Credits button (top left) and its card: who made the game, the three links, Close."""
    links = [("Store", "Rate the game", "OpenPlayStore", -400),
             ("Instagram", "Instagram", "OpenInstagram", 0),
             ("Twitter", "Twitter", "OpenTwitter", 400)]
    kids = [text("CreditsTitle", "glowwood", TITLE, bold=True, size=(900, 100), pos=(0, 290)),
            text("CreditsText", "Made by the glowwood team\nMusic and sounds made in code\n"
                 "Thank you for playing", LABEL, size=(1000, 240), pos=(0, 90))]
    for id_, words, op, x in links:
        kids.append(button(id_, words, (x, -120), [call("@root", "HandleSNS", op)], "secondary",
                           size=(380, 100), sfx="click"))
    kids.append(button("Close", "Close", (0, -270), [call("@root", "CreditsPopUp",
                                                          "PopUpUnActive")],
                       "primary", ["Escape"], size=(340, 100), sfx="back"))
    panel = {"id": "Credits", "name": "Credits", "active": False, "components": [
        {"type": "ModalPanel", "back": "@Close", "firstFocus": "@Close"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [
        card("CreditsCard", (1240, 760), kids)]}
    root = {"id": "root", "name": "Credits", "components": [
        {"type": "Canvas", "sortOrder": 200},
        {"type": "CreditsPopUp", "popup": "@Credits", "trails": ["@Open"]},
        {"type": "HandleSNS"}], "children": [
        SFX,
        corner_button("Open", "Credits", CORNER_LEFT,
                      [call("@root", "CreditsPopUp", "PopUpActive")]),
        panel]}
    return {"format": 1, "object": root}


def game_over():
    """The game-over screen: a card with an empty heart, Try again and Menu."""
    heart = {"id": "Heart", "name": "Heart", "components": [
        rect(size=(150, 130), pos=(0, 190)),
        {"type": "Image", "shape": "heart", "color": [0.3, 0.16, 0.19, 1], "outline": 6,
         "outlineColor": [0.86, 0.3, 0.36, 1], "raycastTarget": False}]}
    screen = {"id": "Screen", "name": "Game Over Screen", "active": False, "components": [
        {"type": "ModalPanel", "firstFocus": "@Retry"}, {"type": "Canvas", "sortOrder": 400}],
        "children": [
            shade("Dim", [0.05, 0.02, 0.03, 0.75]),
            card("Card", (1000, 620), [
                heart,
                text("Title", "Game over", TITLE + 12, bold=True, size=(900, 110), pos=(0, 40)),
                button("Retry", "Try again", (-210, -170),
                       [call("@root", "LevelSelect", "Restart")], "primary",
                       ["Return", "PadA"], size=(380, 110), sfx="click"),
                button("Home", "Menu", (210, -170),
                       [call("@root", "LevelSelect", "MoveSceneAndFadeIn", "MainMenu")],
                       "secondary", size=(380, 110), sfx="back")]),
            {"id": "Fade", "template": "WoodFade", "active": False}]}
    root = {"id": "root", "name": "Game Over", "components": [
        {"type": "HandleGameOver", "canvasGameOver": "@Screen"},
        {"type": "LevelSelect", "fadeIn": "@Fade"}], "children": [SFX, screen]}
    return {"format": 1, "object": root}


def completion_screen():
    """Page complete: a gold tick, Continue (the page sets where it goes) and Restart (the page
    sets its call)."""
    tick = {"id": "Tick", "name": "Tick", "components": [
        rect(size=(120, 120), pos=(0, 150)),
        {"type": "Image", "shape": "ellipse", "color": GOLD, "raycastTarget": False}],
        "children": [{"id": "TickSign", "name": "Sign", "components": [
            rect(stretch=True), {"type": "Text", "text": "\u2713", "fontSize": 84, "bold": True,
                                 "color": DARK, "padding": 0}]}]}
    root = {"id": "root", "name": "CompletionScreen", "active": False, "components": [
        {"type": "ModalPanel", "firstFocus": "@Next"}, {"type": "Canvas", "sortOrder": 20}],
        "children": [
            SFX,
            shade(),
            card("Panel", (1000, 560), [
                tick,
                text("Title", "Page complete", TITLE + 12, bold=True, size=(900, 110),
                     pos=(0, 20)),
                button("Next", "Continue", (-210, -160), [], "primary", ["Return", "PadA"],
                       size=(380, 110)),
                button("Restart", "Restart", (210, -160), [], "secondary", ["R"],
                       size=(380, 110))])]}
    return {"format": 1, "object": root}


# Where a page puts the pause card's Controls button (between Resume and Menu).
PAUSE_CONTROLS_AT = (0, 20)


def pause_menu():
    """The pause button (top right, a see-through control of play) and the pause panel:
    Resume, Menu, Quit, and room for the page's Controls button (PAUSE_CONTROLS_AT). The page
    sets the calls of the pause button and Resume."""
    bar = lambda id_, x: {"id": id_, "name": "Bar", "components": [  # noqa: E731
        rect(size=(18, 56), pos=(x, 0)),
        {"type": "Image", "color": [1, 1, 1, 0.85], "cornerRadius": 4, "raycastTarget": False}]}
    pause = {"id": "PauseButton", "name": "Pause Button", "components": [
        rect(anchor=(1, 1), size=(120, 120), pos=(-60, -60), safe=True),
        {"type": "Image", "shape": "roundedRectangle", "cornerRadius": RADIUS,
         "color": [1, 1, 1, 0.16], "outline": 5, "outlineColor": [1, 1, 1, 0.45]},
        {"type": "UIButton", "focusable": False, "keys": ["P", "PadStart"],
         "onClick": [sound("click"), call("@root", "Pause", "BtnPause")]}],
        "children": [bar("BarL", -16), bar("BarR", 16)]}
    panel = {"id": "Panel", "name": "Pause Panel", "active": False, "components": [
        {"type": "ModalPanel", "firstFocus": "@Resume"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [
        card("Card", (760, 860), [
            text("Title", "Paused", TITLE + 12, bold=True, size=(700, 120), pos=(0, 320)),
            button("Resume", "Resume", (0, 160), [call("@root", "Pause", "BtnPause")], "primary",
                   ["Return"], size=(520, 110), name="Resume Button", sfx="click"),
            button("Home", "Menu", (0, -120), [call("@root", "Pause", "BtnHome", "MainMenu")],
                   "secondary", size=(520, 110), name="Home Button", sfx="back"),
            button("Quit", "Quit", (0, -260), [call("@root", "Pause", "BtnQuit")], "danger",
                   size=(520, 110), name="Quit Button", sfx="click")])]}
    root = {"id": "root", "name": "PauseMenu", "components": [
        {"type": "Canvas", "sortOrder": 5}, {"type": "Pause", "pausePanel": "@Panel"}],
        "children": [SFX, pause, panel]}
    return {"format": 1, "object": root}


def item_message():
    """The message an item shows when touched (ItemMessage): a title, what it does and Take.
    Each item's template sets the words and Take's call:
    {"id": "Alert", "template": "ItemMessage", "set": {"Title/Text": {"text": ...},
     "Body/Text": {"text": ...}, "Take/UIButton": {"onClick": [...]}}}."""
    root = {"id": "root", "name": "Message", "active": False, "components": [
        {"type": "ModalPanel", "firstFocus": "@Take"}, {"type": "Canvas", "sortOrder": 45}],
        "children": [
            SFX,
            shade(),
            card("Box", (1100, 600), [
                text("Title", "", TITLE, bold=True, size=(1000, 100), pos=(0, 190)),
                text("Body", "", LABEL, size=(1000, 220), pos=(0, 20)),
                button("Take", "Take", (0, -200), [], "primary", ["Return"], size=(360, 110))])]}
    return {"format": 1, "object": root}


def layout_editor():
    """The control-layout editor: the copies of the controls to drag, labelled as the controls
    are, at the layout's default places (DefaultCostumize), Reset and Done."""
    slots = [("Left", "\u25C0", (0, 0), (150, 140), "leftX", "leftY", 90),
             ("Right", "\u25B6", (0, 0), (380, 140), "rightX", "rightY", 90),
             ("Jump", "Jump", (1, 0), (-150, 150), "jumpX", "jumpY", 48),
             ("Attack", "Sword", (1, 0), (-380, 130), "attackX", "attackY", 44),
             ("Swap", "Swap", (1, 0), (-160, 390), "swapX", "swapY", 44)]
    kids = [text("Title", "Drag the buttons where you like them", HEADING, bold=True,
                 size=(1400, 90), anchor=(0.5, 1), pos=(0, -90), color=GOLD)]
    for name, _, anchor, pos, _, _, _ in slots:
        kids.append({"id": name + "Default", "name": name + " Default", "components": [
            rect(anchor=anchor, size=(200, 200), pos=pos, safe=True)]})
    for name, words, anchor, pos, xk, yk, font in slots:
        kids.append({"id": name + "Copy", "name": name + " Copy",
                     "active": name not in ("Attack", "Swap"), "components": [
                         rect(anchor=anchor, size=(200, 200), pos=pos, safe=True),
                         {"type": "Image", "shape": "ellipse", "color": [1, 0.9, 0.5, 0.25],
                          "outline": 6, "outlineColor": [1, 0.9, 0.5, 0.9]},
                         {"type": "CostumizeController", "Xname": xk, "Yname": yk}],
                     "children": [{"id": name + "Label", "name": "Label", "components": [
                         rect(stretch=True),
                         {"type": "Text", "text": words, "fontSize": font, "bold": True,
                          "color": [1, 0.97, 0.85, 1], "padding": 0}]}]})
    kids += [button("Reset", "Reset", (-200, 280),
                    [call("@root", "DefaultCostumize", "ResetCostumize")], "secondary",
                    size=(340, 104), sfx="click"),
             button("Done", "Done", (200, 280), [call("@root", "HandleCostumize", "CostumizeExit")],
                    "primary", ["Escape"], size=(340, 104), sfx="back")]
    copies = [f"@{n[0]}Copy" for n in slots]
    root = {"id": "root", "name": "LayoutEditor", "components": [
        {"type": "Canvas", "sortOrder": 40},
        {"type": "HandleCostumize", "costumize": ["@Panel"], "allsetting": []},
        {"type": "HandleCostumizeSavePosition", "controllerButtons": [],
         "costumizeButtons": copies},
        {"type": "DefaultCostumize", "defaultPosition": [f"@{n[0]}Default" for n in slots],
         "controllerPosition": copies}], "children": [
        {"id": "Panel", "name": "Panel", "active": False, "components": [
            {"type": "ModalPanel", "back": "@Done", "firstFocus": "@Done"}, rect(stretch=True),
            {"type": "Image", "color": [0.03, 0.04, 0.06, 0.72], "cornerRadius": 0}],
         "children": kids},
        SFX]}
    return {"format": 1, "object": root}


def item_tutorial():
    """The firefly's two pages in the tutorial (TutorialItem shows one after the other)."""
    def page(n, title, body, words, op, word):
        return {"id": f"Page{n}", "name": f"Page{n}", "active": False, "components": [
            {"type": "ModalPanel", "firstFocus": f"@Page{n}Button"}, rect(stretch=True),
            {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [
            card(f"Page{n}Card", (1200, 640), [
                text(f"Page{n}Title", title, TITLE, bold=True, size=(1100, 100), pos=(0, 210)),
                text(f"Page{n}Body", body, LABEL, size=(1100, 240), pos=(0, 30)),
                button(f"Page{n}Button", words, (0, -210), [call("@root", "TutorialItem", op)],
                       "primary", ["Return"], size=(360, 110), sfx=word)])]}
    root = {"id": "root", "name": "ItemTutorial", "components": [
        {"type": "Canvas", "sortOrder": 25},
        {"type": "TutorialItem", "tutorial1": "@Page1", "tutorial2": "@Page2", "allbuttons": [],
         "handleSwapCanvas": None}], "children": [
        SFX,
        page(1, "Your firefly", "It follows you everywhere.\n{Swap} to hand control to it.",
             "Next", "Tutorial2", "pageturn"),
        page(2, "Guide it", "{Steer} and the firefly flies there:\nit reaches portals, lamps "
             "and machines you cannot.\n{Swap} again to come back.", "Got it", "EndTutorial",
             "back")]}
    return {"format": 1, "object": root}


def tutorial_popup():
    """The tutorial's Help (top middle; H) and what it says about the puzzles."""
    popup = {"id": "Popup", "name": "Popup", "active": False, "components": [
        {"type": "ModalPanel", "back": "@Close"}, rect(stretch=True),
        {"type": "Image", "color": SHADE, "cornerRadius": 0}], "children": [
        card("PopupCard", (1160, 560), [
            text("PopupTitle", "Help", TITLE, bold=True, size=(1000, 100), pos=(0, 180)),
            text("PopupText", "Boxes on pressure buttons open doors.\nA tick means on, a cross "
                 "means off.", LABEL, size=(1060, 200), pos=(0, 20)),
            button("Close", "OK", (0, -180), [call("@root", "SignTutorial", "PopUpUnActive")],
                   "primary", ["Return"], size=(340, 110), sfx="back")])]}
    root = {"id": "root", "name": "TutorialPopup", "components": [
        {"type": "Canvas", "sortOrder": 22}, {"type": "SignTutorial", "popup": "@Popup"}],
        "children": [
            SFX,
            dict(button("Open", "Help", (0, -70), [call("@root", "SignTutorial", "PopUpActive")],
                        "secondary", ["H"], size=(220, 100), anchor=(0.5, 1), safe=True,
                        sfx="popup"), name="Open"),
            popup]}
    # The lessons' arrows and Return are their own: the help opens with a tap or H.
    root["children"][1]["components"][2]["focusable"] = False
    return {"format": 1, "object": root}


def write_template(name, data):
    with open(os.path.join("assets", "templates", name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_template("SettingsPanel", settings_panel())
    write_template("TutorialControls", tutorial_controls())
    write_template("BossHealthBar", boss_bar("Boss"))
    write_template("PetsMenu", pets_menu())
    write_template("CreditsPopUp", credits_popup())
    write_template("GameOver", game_over())
    write_template("CompletionScreen", completion_screen())
    write_template("PauseMenu", pause_menu())
    write_template("ItemMessage", item_message())
    write_template("LayoutEditor", layout_editor())
    write_template("ItemTutorial", item_tutorial())
    write_template("TutorialPopup", tutorial_popup())
