"""Controls together with their bitmaps and captions. Positions are in the parent's coordinates."""

import re
import textwrap

import art
import palette
from picture import Picture

HEADING_BASELINE = 24
READOUT_HEIGHT = 16
READOUT_SIZE = 14


def bound(parameter, tooltip, clone=0):
    """The keys that bind a control to a parameter and explain it."""
    return {"parameter": {"value": parameter, "clone": clone} if clone else parameter, "tooltip": wrap(tooltip)}


def wrap(tooltip):
    return textwrap.fill(tooltip, 64)


def name_of(*words):
    return re.sub(r"[^a-z0-9]+", "-", " ".join(words).lower())


def label(parent, x, baseline, text, colour=palette.LABEL, size=11, **options):
    parent.paint(Picture.text, x, baseline, text, colour, size, **options)


def panel(parent, rect, **keys):
    group = parent.group(rect, **keys)
    group.paint(Picture.box, 0, 0, group.width, group.height, palette.PANEL, art.PANEL_CORNER)
    return group


def heading(parent, title, switched=True):
    label(parent, 31 if switched else 12, HEADING_BASELINE, title, palette.TEXT, 12, bold=True, align=0)


def power(parent, binding, hue="accent"):
    handle = parent.skin.bitmap(name_of("power", hue), art.power(palette.HUES[hue]))
    parent.add("Button", (6, 9, art.POWER_SIZE, art.POWER_SIZE), handle=handle, showvalue=False, **binding)


def dim_while_off(parent, binding):
    """Dims what was added so far. The mouse still reaches it, since turning a knob may switch it on."""
    veil = parent.skin.bitmap(name_of("veil", f"{parent.width}x{parent.height}"), art.veil(parent.width, parent.height))
    parent.group(background=veil, parameter=binding["parameter"], invertvalue=True, clickthrough=True)


def readout(parent, x, y, width, binding, unit, **keys):
    parent.add("TextValue", (x - width // 2, y, width, READOUT_HEIGHT), align="center", textcolor=palette.TEXT,
               fontsize=READOUT_SIZE, postfix=f" {unit}" if unit else "", **binding, **keys)


def knob(parent, x, y, caption, binding, unit, hue="accent", bipolar=False, width=52, **keys):
    """A caption, a knob and its value, centred on x; y is the knob's top."""
    handle = parent.skin.bitmap(name_of("knob", hue, "bipolar" if bipolar else "unipolar"),
                                art.knob(palette.HUES[hue], bipolar))
    label(parent, x, y - 5, caption)
    parent.add("Knob", (x - art.KNOB_SIZE // 2, y, art.KNOB_SIZE, art.KNOB_SIZE), handle=handle, **binding, **keys)
    readout(parent, x, y + art.KNOB_SIZE, width, binding, unit, **keys)


def button(parent, x, y, width, caption, binding, hue=None, colour=palette.ACCENT):
    name = name_of("button", caption, hue) if hue else name_of("button", caption)
    handle = parent.skin.bitmap(name, art.button(width, caption, palette.HUES[hue] if hue else colour))
    parent.add("Button", (x, y, width, art.BUTTON_HEIGHT), handle=handle, showvalue=False, **binding)


def menu(parent, x, y, width, parameter, tooltip, clone=0):
    frames = [art.plate(width, choice, arrow=True) for choice in parent.skin.choices(parameter)]
    handle = parent.skin.bitmap(name_of("menu", parameter), frames)
    parent.add("PopupMenu", (x, y, width, art.BUTTON_HEIGHT), handle=handle, **bound(parameter, tooltip, clone))


def field(parent, kind, x, y, width, name, **keys):
    """A menu that writes its own text on an empty plate."""
    plate = parent.skin.bitmap(name_of("field", name), [art.plate(width, arrow=True)])
    parent.add(kind, (x, y, width, art.BUTTON_HEIGHT), background=plate, opaque=True, **keys)
