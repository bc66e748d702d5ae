"""The bitmaps. Each function returns the frames of one filmstrip."""

import math

import palette
from picture import Picture

KNOB_SIZE = 38
KNOB_FRAMES = 97  # odd, so that one frame is exactly the centre
KNOB_SWEEP = 270
BUTTON_HEIGHT = 22
POWER_SIZE = 22
HANDLE_SIZE = 21
METER_WIDTH = 14  # with the gap to the next channel's meter
CORNER = 3
PANEL_CORNER = 5


def polar(centre, radius, angle):
    return centre + radius * math.sin(math.radians(angle)), centre - radius * math.cos(math.radians(angle))


def knob(colour, bipolar):
    def frame(position):
        picture, centre = Picture(KNOB_SIZE, KNOB_SIZE), KNOB_SIZE / 2
        ring, limit = centre - 2.5, KNOB_SWEEP / 2
        angle = (position - 0.5) * KNOB_SWEEP
        picture.disc(centre, centre, centre, palette.PANEL)  # only opaque pixels take the mouse
        picture.arc(centre, centre, ring, -limit, limit, palette.TRACK, 3)
        picture.arc(centre, centre, ring, 0 if bipolar else -limit, angle, colour, 3)
        picture.disc(centre, centre + 1, ring - 4, palette.SCREEN, 0.5)
        picture.disc(centre, centre, ring - 4.5, palette.RAISED)
        picture.line([polar(centre, 4, angle), polar(centre, ring - 7, angle)], palette.TEXT, 2)
        return picture

    return [frame(i / (KNOB_FRAMES - 1)) for i in range(KNOB_FRAMES)]


def plate(width, caption="", fill=palette.RAISED, ink=palette.TEXT, arrow=False):
    picture = Picture(width, BUTTON_HEIGHT)
    picture.box(0, 0, width, BUTTON_HEIGHT, fill, CORNER)
    picture.text((width - 12 * arrow) / 2, 15, caption, ink)
    if arrow:
        picture.line([(width - 14, 9.5), (width - 11, 12.5), (width - 8, 9.5)], palette.LABEL, 1.5)
    return picture


def button(width, caption, colour):
    """Off, hovered, on."""
    return [plate(width, caption), plate(width, caption, palette.HOVERED),
            plate(width, caption, colour, palette.TEXT_ON_LIGHT)]


def power(colour):
    """Off, hovered, on."""
    def frame(ink):
        picture, centre = Picture(POWER_SIZE, POWER_SIZE), POWER_SIZE / 2
        picture.arc(centre, centre + 0.5, 5.8, 42, 318, ink, 1.8)
        picture.line([(centre, centre - 6.5), (centre, centre - 0.5)], ink, 1.8)
        return picture

    return [frame(ink) for ink in (palette.FAINT, palette.TEXT, colour)]


def handle(colour):
    """At rest, hovered."""
    def frame(hovered):
        picture, centre = Picture(HANDLE_SIZE, HANDLE_SIZE), HANDLE_SIZE / 2
        if hovered:
            picture.disc(centre, centre, centre, colour, 0.3)
        picture.disc(centre, centre, 7, palette.SCREEN)
        picture.disc(centre, centre, 6, colour)
        if not hovered:
            picture.disc(centre, centre, 3.75, palette.SCREEN)
        return picture

    return [frame(False), frame(True)]


def meter(height, zones):
    """Dark, lit. `zones` lists from the top down the row where each colour starts."""
    dark, lit = Picture(METER_WIDTH, height), Picture(METER_WIDTH, height)
    dark.box(0, 0, METER_WIDTH - 2, height, palette.SCREEN)
    for top, colour in zones:
        lit.box(0, top, METER_WIDTH - 2, height - top, colour)
    return [dark, lit]


def lamp(width, height):
    """Dark, lit."""
    def frame(colour):
        picture = Picture(width, height)
        picture.box(0, 3, width, height - 6, colour, 2)
        return picture

    return [frame(palette.OVERLOAD_DARK), frame(palette.OVERLOAD)]


def gauge(width, steps):
    """A bar that grows from its middle to either side."""
    def frame(position):
        picture, middle = Picture(width, 6), width / 2
        picture.box(0, 0, width, 6, palette.SCREEN, 3)
        left, right = sorted((middle, 3 + position * (width - 6)))
        picture.box(left - 3, 0, right - left + 6, 6, palette.ACCENT, 3)
        return picture

    return [frame(i / steps) for i in range(steps + 1)]


def veil(width, height):
    """Dims the panel beneath it."""
    picture = Picture(width, height)
    picture.box(0, 0, width, height, palette.PANEL, PANEL_CORNER, 0.6)
    return [picture]


def wordmark(picture, x, baseline, size, ink=palette.LABEL):
    width = picture.text(x, baseline, "CORVANE", palette.TEXT, size, bold=True, align=0, spacing=size / 9)
    picture.text(x + width + size / 2, baseline, "Equalizer", ink, size - 1, align=0)


def logo(width, height):
    """At rest, hovered, pressed."""
    def frame(ink):
        picture = Picture(width, height)
        picture.box(0, 0, width, height, palette.WINDOW)
        wordmark(picture, 4, 17, 17, ink)
        return picture

    return [frame(ink) for ink in (palette.LABEL, palette.ACCENT, palette.ACCENT)]


def maker(width, height):
    """At rest, hovered, pressed."""
    def frame(ink):
        picture = Picture(width, height)
        picture.box(0, 0, width, height, palette.WINDOW)
        picture.text(width - 2, 14, "QUORL", ink, 11, bold=True, align=1, spacing=2)
        return picture

    return [frame(ink) for ink in (palette.LABEL, palette.TEXT, palette.TEXT)]
