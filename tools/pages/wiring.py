"""What every written scene gets wired the same way, whatever page it is: run by each page
generator on a scene's objects just before the scene is written.

- A sign that watches pressure buttons (an ElevatorSign's SignElevator.otherButton, a
  Tanda1Sign's Tanda1.tanda) hears each of them: a SignSFX area under the button, which the
  button is lowered into when it is held ("signbothgreen") and leaves when it is let go
  ("signred"). The pressure button's own sound ("buttondown", "buttonup") is in its template.
- A heart refill that is there from the start keeps quiet; one that appears during play (the
  spider's, one the last boss drops) chimes as it appears (ItemSFX in its template).
- Taking an item (the take button of its message) gives the character back its speeds: the
  item froze it, and a key does not bring a frozen character back (docs/character.md).
- Leaving a completed page (its completion screen's Next or Restart) fades the page's music
  (the FadeBGM of its music controller, and the spider's music where there is one) and the
  completion jingle (SFXCompleteLevel.FadeCompleteSFX), and puts the layout editor's opener
  away (CostumizeCompleteLevel.CostumizeHidden).

Signs and the buttons they watch are looked for among the scene's top-level objects.
"""

SIGN_TEMPLATES = {"ElevatorSign": ("SignElevator", "otherButton"),
                  "Tanda1Sign": ("Tanda1", "tanda")}
# Where the area sits below a button (the button's own sound area, in its template, sits the
# same way): the button's trigger reaches it only when lowered by its 0.12 of travel.
EAR_BELOW = 0.18


def _watched(obj):
    comp, field = SIGN_TEMPLATES[obj["template"]]
    refs = obj.get("set", {}).get(comp, {}).get(field)
    if refs is None:
        return []
    return refs if isinstance(refs, list) else [refs]


def _ears(sign, buttons):
    sx, sy = sign["position"][0], sign["position"][1]
    ears = []
    for i, ref in enumerate(_watched(sign)):
        b = buttons.get(ref[1:]) if isinstance(ref, str) else None
        if b is None:
            continue
        bx, by = b["position"][0], b["position"][1]
        ears.append({"id": f"{sign['id']}Ear{i}", "name": "Sign Sound",
                     "position": [round(bx - sx, 4), round(by - EAR_BELOW - sy, 4)],
                     "components": [{"type": "RigidBody", "bodyType": "static"},
                                    {"type": "BoxCollider", "isTrigger": True,
                                     "size": [0.9, 0.12]},
                                    {"type": "SignSFX"}]})
    return ears


ITEM_TAKES = {"HeartItem": ("GetItems", "ItemHealth"), "SwapItem": ("GetItems", "ItemSwap"),
              "MoreHeartItem": ("GetMoreHealth", "MoreHealth"),
              "SwordItem": ("GetItemSword", "ItemSword")}
ITEM_TAKES.update({f"SkinItem{n}": ("Skin", f"EquipSkin{n}") for n in range(1, 6)})
RUN_SPEED, JUMP_SPEED = 205.0, 405.0  # the character's speeds at its start


def _call(target, comp, op, arg=None):
    c = {"target": target, "component": comp, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def take_button(item_id, template, player="@player"):
    """The take button of an item's message: its click, the taking, the speeds back."""
    comp, op = ITEM_TAKES[template]
    return {"onClick": [_call(f"@{item_id}/Sfx", "UISFX", "PlaySfx", "click"),
                        _call(f"@{item_id}", comp, op),
                        _call(player, "Player", "SetSpeed", RUN_SPEED),
                        _call(player, "Player", "SetJumpSpeed", JUMP_SPEED)]}


MUSIC_CONTROLLERS = {"LevelMusic": "BGMGameplay", "BGMBut": "BGMBut", "BGMLast": "BGMLast",
                     "BGMSpider": "BGMSpider", "MenuMusic": "BGM_MainMenu"}


def _leave_calls(objects):
    calls = []
    for o in objects:
        cls = MUSIC_CONTROLLERS.get(o.get("template"))
        if cls:
            calls.append(_call("@" + o["id"], cls, "FadeBGM"))
    calls.append(_call("@completeSound", "SFXCompleteLevel", "FadeCompleteSFX"))
    if any(o.get("id") == "layout" for o in objects):
        calls.append(_call("@layout", "CostumizeCompleteLevel", "CostumizeHidden"))
    return calls


def _wire_leaving(objects):
    complete = next((o for o in objects if o.get("id") == "complete"), None)
    if complete is None or not any(k.get("id") == "completeSound"
                                   for k in complete.get("children", [])):
        return
    leave = _leave_calls(objects)
    nxt = complete.setdefault("set", {}).get("Panel/Next/UIButton")
    if nxt is not None:
        nxt["onClick"] = nxt["onClick"] + leave
    for k in complete.get("children", []):
        if k.get("id") == "restartDone":
            for c in k["components"]:
                if c["type"] == "UIButton":
                    c["onClick"] = c["onClick"] + leave


def wire(objects):
    """Adds the shared wiring to a scene's object list, in place; returns the list."""
    _wire_leaving(objects)
    buttons = {o["id"]: o for o in objects
               if o.get("template") == "PressureButton" and "position" in o}
    has_player = any(o.get("id") == "player" for o in objects)
    for o in objects:
        t = o.get("template")
        if t in ITEM_TAKES and has_player:
            o.setdefault("set", {}).setdefault("Take/UIButton", take_button(o["id"], t))
        if t in SIGN_TEMPLATES and "position" in o:
            ears = _ears(o, buttons)
            if ears:
                o.setdefault("children", []).extend(ears)
        elif t == "HeartRefill" and o.get("active", True):
            o.setdefault("set", {}).setdefault("AudioSource", {})["playOnAwake"] = False
    return objects
