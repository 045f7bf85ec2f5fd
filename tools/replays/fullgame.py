#!/usr/bin/env python3
"""Writes assets/replays/FullGame.replay: the whole game in one run, from the start screen with
an empty store through the tutorial, every page in order with its boss, the way home and the
credits, back to the main menu.

The run is stitched from the pages' own solution replays: each page is a part that begins
when its scene loads ("loaded SCENE seed N", docs/replays.md), so its input counts from its
own load and the random generator starts as in its own replay; the menu taps between the
pages are written here. A reworked page needs only its own replay and a new run of this script.
Run from the repository root: python3 tools/replays/fullgame.py
"""
import os
import sys

REPLAYS = os.path.join("assets", "replays")
PAGES = [(1, 7), (2, 6), (3, 5), (4, 4), (5, 3)]  # chapter, page count
FADE = 150  # frames of a fade to the next scene (2.5 s)
ACHIEVEMENTS = ["Novice", "Skilled", "Seasoned", "Proficient", "Expert"]

# Screen places (pixels from the bottom-left of a 1280 x 720 screen) of what is tapped.
SETTINGS_OPEN = (1151, 657)
SFX_SWITCH = (420, 553)
SETTINGS_CLOSE = (640, 59)
NEXT = (493, 274)  # the completion screen's Next (Continue)


class Part:
    def __init__(self, scene, seed=None):
        self.scene, self.seed, self.events, self.length = scene, seed, [], 0

    def add(self, frame, event):
        self.events.append((frame, event))
        self.length = max(self.length, frame + 1)

    def tap(self, frame, at, finger=0):
        self.add(frame, f"touch {finger} {at[0]} {at[1]}")
        self.add(frame + 2, f"lift {finger} {at[0]} {at[1]}")

    def key(self, frame, name):
        self.add(frame, f"press {name}")
        self.add(frame + 2, f"release {name}")


def read(name):
    """A replay's seed, length and events (frame, "event args"), comments left out."""
    seed, frames, events = 1, None, []
    with open(os.path.join(REPLAYS, name + ".replay")) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "seed":
                seed = int(words[1])
            elif words[0] == "frames":
                frames = int(words[1])
            elif words[0] == "loaded":
                sys.exit(f"{name}.replay: a page's replay has no parts of its own")
            elif words[0].isdigit():
                events.append((int(words[0]), " ".join(words[1:])))
    if frames is None:
        sys.exit(f"{name}.replay: no frames line")
    return seed, frames, events


def page_part(name, then_next=True):
    """A page's own replay as a part, then a tap on its completion screen's Next at its end."""
    seed, frames, events = read(name)
    part = Part(name, seed)
    for frame, event in events:
        part.add(frame, event)
    # Whatever the page's replay leaves held is let go before the page is left.
    held = {}
    for frame, event in sorted(events, key=lambda e: e[0]):
        w = event.split()
        if w[0] == "press":
            held[("key", w[1])] = event
        elif w[0] == "release":
            held.pop(("key", w[1]), None)
        elif w[0] == "touch":
            held[("finger", w[1])] = event
        elif w[0] == "lift":
            held[("finger", w[1])] = None
    end = max(frames, part.length)
    for (kind, which), ev in held.items():
        if ev is None:
            continue
        if kind == "key":
            part.add(end, f"release {which}")
        else:
            w = ev.split()
            part.add(end, f"lift {which} {w[2]} {w[3]}")
    if then_next:
        # Tapped again now and then, in case the page ends later in the whole run than in its
        # own (the part ends as soon as the next scene loads).
        # Return answers both the completion screen's Next and the last boss's finale Onward.
        for k in range(10):
            part.tap(end + 10 + 60 * k, NEXT, finger=5)
            part.key(end + 40 + 60 * k, "Return")
    part.length = max(part.length, end + 13)
    return part


def main():
    parts = []
    start = Part("Start")
    start.key(30, "K")  # the start screen takes any key; its glow fades to the main menu
    parts.append(start)

    menu = Part("MainMenu")
    menu.tap(40, SETTINGS_OPEN)    # the settings ("popup")
    menu.tap(80, SFX_SWITCH)       # the sound effects off ("toggle") ...
    menu.tap(110, SFX_SWITCH)      # ... and on again
    menu.tap(140, SETTINGS_CLOSE)  # closed ("back")
    menu.key(180, "T")             # the tutorial
    parts.append(menu)

    seed, frames, events = read("Tutorial")
    tutorial = Part("Tutorial", seed)
    for frame, event in events:
        tutorial.add(frame, event)  # it ends with Onward (N), to the selection screen
    parts.append(tutorial)

    first = True
    for chapter, count in PAGES:
        for page in range(count):
            select = Part("LevelSelect")
            if first:
                select.key(30, "E")  # a look at chapter 2, still locked ("locked"), and back
                select.key(50, "Q")
                first = False
            for k in range(chapter - 1):  # on to the page's chapter
                select.key(70 + 20 * k, "E")
            select.key(70 + 20 * chapter, str(page + 1))
            parts.append(select)
            # The last page's Next leads home instead of to the selection screen.
            parts.append(page_part(f"Chapter{chapter}Page{page}"))
    parts.append(page_part("Chapter5PageEnd", then_next=False))  # its Credits fade to the credits
    credits = Part("Credits")
    credits.key(60, "Return")  # Menu
    parts.append(credits)
    home = Part("MainMenu")
    home.add(60, "stick 0")  # a second in the menu at the end
    parts.append(home)

    total = sum(p.length + FADE + 30 for p in parts) + 600
    keys = [f"chapter{c}page{p}" for c, n in PAGES for p in range(n)]
    keys += [f"friends{n}" for n in range(1, 6)]
    out = ["glowwood-replay 1",
           "# The whole game in one run, from the start screen with an empty store: the",
           "# tutorial, every page in order with its boss, the way home and the credits.",
           "# Written by tools/replays/fullgame.py from the pages' own replays: edit those and",
           "# run it again (docs/replays.md).",
           "scene Start", "seed 1", "screen 1280 720"]
    out += [f"expect {k}" for k in keys]
    out += [f"achievement {a}" for a in ACHIEVEMENTS]
    out.append(f"frames {total}")
    for i, p in enumerate(parts):
        if i > 0:
            out.append(f"loaded {p.scene}" + (f" seed {p.seed}" if p.seed is not None else ""))
        for frame, event in sorted(p.events, key=lambda e: e[0]):
            out.append(f"{frame} {event}")
    with open(os.path.join(REPLAYS, "FullGame.replay"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
