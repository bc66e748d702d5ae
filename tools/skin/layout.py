"""Where everything lies in the window, and what each control tells the user."""

import art
import palette
from picture import Picture
from widgets import (bound, button, dim_while_off, field, heading, knob, label, menu, name_of, panel, power, readout,
                     wrap)

WIDTH, HEIGHT = 1000, 670
MARGIN, GAP = 12, 6

HEADER_TOP = 12
TOOLBAR_HEIGHT, PLOT_HEIGHT = 30, 297  # an odd height puts 0 dB on the very middle row
SCREEN_TOP, SCREEN_HEIGHT = 46, TOOLBAR_HEIGHT + PLOT_HEIGHT
BANDS_TOP, BANDS_HEIGHT = SCREEN_TOP + SCREEN_HEIGHT + GAP, 142
EFFECTS_TOP, EFFECTS_HEIGHT = BANDS_TOP + BANDS_HEIGHT + GAP, 114
FOOTER_TOP = EFFECTS_TOP + EFFECTS_HEIGHT + 4

METERS_WIDTH, EDGE_WIDTH, BAND_WIDTH = 62, 95, 150
KNOB_TOP, BAND_MENU_TOP = 52, 112
BAND_HUES = ["white", "red", "orange", "yellow", "green", "blue", "white"]
LAST_BAND = len(BAND_HUES) - 1


def build(skin):
    window = skin.window(WIDTH, HEIGHT)
    window.paint(Picture.box, 0, 0, WIDTH, HEIGHT, palette.WINDOW)
    header(window)
    meters(window, MARGIN, "Input", "In",
           "Level going into the equalizer; it also sets how hard the distortion is driven.")
    screen(window)
    meters(window, WIDTH - MARGIN - METERS_WIDTH, "Output", "Out", "Level leaving the plug-in.")

    # The editor clones this group for each output channel and shows the one being edited.
    channel = window.group((0, 0, WIDTH, FOOTER_TOP), id="EQChannel")
    bands(channel)
    x = MARGIN
    for effect, parent, width in ((character, window, 212), (dynamic_eq, channel, 302), (distortion, window, 268),
                                  (auto_gain, channel, 176)):
        effect(panel(parent, (x, EFFECTS_TOP, width, EFFECTS_HEIGHT)))
        x += width + GAP

    footer(window)
    window.add("Help", (0, 0, 10, 10), id="special::help", background=palette.HOVERED, foreground=palette.ACCENT,
               fontsize=15)
    about(window)


def header(window):
    window.add("Button", (MARGIN, HEADER_TOP, 184, 24), handle=window.skin.bitmap("logo", art.logo(184, 24)),
               showvalue=False, learn=False, **bound("ShowAbout", "Shows the version and the credits."))
    field(window, "PresetsMenu", 272, HEADER_TOP, 296, "presets", textcolor=palette.TEXT, textsize=1.25,
          tooltip=wrap("Click to choose a preset. Right-click to rename, clone, revert, save or load presets."))

    area = (614, HEADER_TOP, 292, art.BUTTON_HEIGHT)
    mono = window.group(area, id="EditMono").with_face("mono")
    label(mono, mono.width - 6, 15, "Mono", size=12, align=1)
    channel_choice(window.group(area, id="EditStereo"))
    button(window, WIDTH - MARGIN - 70, HEADER_TOP, 70, "Bypass",
           bound("Bypass", "Fades to the input, for comparison. Only the input gain stays."), colour=palette.CAUTION)


def channel_choice(area):
    menu(area, 0, 0, 104, "ChannelMode", "Stereo treats both channels alike. Left/Right and Mid/Side give each channel "
         "settings of its own.")

    def shown_in_mode(normalized):
        return area.group((110, 0, 170, area.height), visibility={"parameter": "ChannelMode", "normalized": normalized})

    linked = shown_in_mode(0).with_face("channels-linked")
    linked.face.paste(art.plate(linked.width, "Channels linked", palette.PANEL, palette.FAINT), 0, 0)
    for normalized, names in ((0.5, ("Left", "Right")), (1, ("Mid", "Side"))):
        group = shown_in_mode(normalized)
        choice = group.add("RadioButtons", (0, 0, 110, area.height))
        for clone, name in enumerate(names):
            button(choice, 56 * clone, 0, 54, name,
                   bound("EditChannel", f"Edits the {name.lower()} channel. Hold Alt while you turn a knob to set both "
                         "channels; right-click the background to copy one to the other.", clone))
        button(group, 116, 0, 54, "Both",
               bound("DisplayAllChannels", "Also shows the other channel's curves, faintly."))


def meters(window, x, side, caption, gain_tooltip):
    low, high, top, height, left = -48, 3, 22, 214, 27

    def row(decibels):
        return round(height * (high - decibels) / (high - low))

    strip = panel(window, (x, SCREEN_TOP, METERS_WIDTH, SCREEN_HEIGHT))
    for decibels in range(0, low - 1, -6):
        label(strip, left - 5, top + min(row(decibels) + 4, height), str(decibels), size=10, align=1)

    # The editor puts a clone of the meter beside it for the second channel.
    bars = strip.group((left, top, 2 * art.METER_WIDTH, height), id=f"{side}Meters", focusable=True,
                       tooltip=wrap(f"{side} level of each channel in dB, with its recent peak."))
    zones = [(0, palette.OVERLOAD), (row(0), palette.CAUTION), (row(-6), palette.ACCENT)]
    bars.add("VUMeter", (0, 0, art.METER_WIDTH, height), id=f"{side}Meter", parameter=f"{side}Level", mindB=low,
             maxdB=high, clickthrough=True,
             handle=window.skin.bitmap("meter", art.meter(height, zones), side_by_side=True))

    lamp = (2 * art.METER_WIDTH - 2, 14)
    strip.add("LEDOver", (left, 6, *lamp), handle=window.skin.bitmap("overload", art.lamp(*lamp)), showvalue=False,
              **bound(f"{side}Level", f"Lights when the {side.lower()} reaches full scale. Click to clear it."))
    knob(strip, METERS_WIDTH // 2, SCREEN_HEIGHT - 61, caption, bound(f"{side}Gain", gain_tooltip), "dB", bipolar=True)


def screen(window):
    x = MARGIN + METERS_WIDTH + GAP
    width = WIDTH - 2 * x
    toolbar(panel(window, (x, SCREEN_TOP, width, TOOLBAR_HEIGHT + art.PANEL_CORNER)))
    whole = (0, 0, width, PLOT_HEIGHT)
    display = window.add("EQScreen", (x, SCREEN_TOP + TOOLBAR_HEIGHT, width, PLOT_HEIGHT), id="EQScreen",
                         background=palette.SCREEN, foreground=palette.GRID, textcolor=palette.TEXT,
                         tooltip="Drag sideways to pan and down to zoom in. Ctrl-click shows all frequencies.")
    headroom = PLOT_HEIGHT // 4  # the loudest bar always reaches the top, so keep that below the boosts
    display.add("SpectrumAnalyzer", (0, headroom, width, PLOT_HEIGHT - headroom), id="EQSpectrum",
                foreground=palette.SPECTRUM, transparency=0.32, nrbands=width // 6)
    display.group((0, PLOT_HEIGHT // 2, width, 1), background=palette.ZERO_LINE, clickthrough=True)

    # The editor clones the section for each output channel.
    section = display.add("EQSection", whole, id="EQCurves", minfreq=10, maxfreq=22050)
    zero = section.group((2, PLOT_HEIGHT // 2 - 16, 32, 14), id="EQInfo", clickthrough=True).with_face("zero-db")
    label(zero, 4, 11, "0 dB", palette.LABEL, 10, align=0)
    for band, hue in enumerate(BAND_HUES):
        gesture = ("Drag sideways for the frequency, and far up or down for the slope." if band in (0, LAST_BAND) else
                   "Drag for frequency and gain; turn the wheel or Alt-drag for Q.")
        section.add("EQCurve", whole, id="EQDisplay", parameter={"clone": band},
                    handle=window.skin.bitmap(name_of("handle", hue), art.handle(palette.HUES[hue])),
                    tooltip={"value": f"{gesture}\nShift-click switches the band on or off; Ctrl-click resets it."})


def toolbar(bar):
    label(bar, 10, 19, "Range", align=0)
    field(bar, "ZVKPopupMenudB", 50, 4, 76, "range", showvalue=False,
          **bound("DisplayRangedB", "The boost and the cut at the screen's top and bottom. Auto follows the curves."))
    label(bar, bar.width - 160, 19, "Show", align=1)
    button(bar, bar.width - 152, 4, 76, "Spectrum",
           bound("ShowSpectrum", "Shows the input's spectrum behind the curves."))
    button(bar, bar.width - 72, 4, 68, "Dynamic",
           bound("ShowDynamicCurve", "Shows as a grey line what the dynamic EQ makes of the curve."))


def bands(channel):
    x = MARGIN
    for band, hue in enumerate(BAND_HUES):
        edge = band in (0, LAST_BAND)
        strip = panel(channel, (x, BANDS_TOP, EDGE_WIDTH if edge else BAND_WIDTH, BANDS_HEIGHT))
        strip.paint(Picture.box, 8, 0, strip.width - 16, 2, palette.HUES[hue], 1)
        (edge_filter if edge else bell)(strip, band, hue)
        active = bound("BandActive", "Switches this band on or off.", band)
        dim_while_off(strip, active)
        power(strip, active, hue)
        x += strip.width + GAP


def edge_filter(strip, band, hue):
    title, side, slope = ("Low cut", "below", "LPSlope") if band == 0 else ("High cut", "above", "HPSlope")
    heading(strip, title)
    knob(strip, strip.width // 2, KNOB_TOP, "Freq",
         bound("Frequency", f"Removes what lies {side} this frequency.", band), "Hz", hue, width=64)
    menu(strip, 6, BAND_MENU_TOP, strip.width - 12, slope, "How steeply the filter falls away.")


def bell(strip, band, hue):
    heading(strip, f"Band {band}")
    knob(strip, 30, KNOB_TOP, "Freq", bound("Frequency", "The frequency that this band boosts or cuts.", band),
         "Hz", hue, width=54)
    knob(strip, 81, KNOB_TOP, "Gain", bound("Gain", "How much this band boosts or cuts. Shift gives fine steps.", band),
         "dB", hue, bipolar=True, width=48, dragspeed=0.5)
    knob(strip, 126, KNOB_TOP, "Q", bound("Q", "The band's width: the higher the Q, the narrower.", band),
         "", hue, width=40)
    menu(strip, 6, BAND_MENU_TOP, 86, "EQCurve", "The shape of the bell or shelf.", band)
    shelf = "low" if band < len(BAND_HUES) // 2 else "high"
    button(strip, 96, BAND_MENU_TOP, 48, "Shelf", bound("Shelving", f"Turns the bell into a {shelf} shelf.", band), hue)


def knob_row(parent, knobs):
    """Spreads knobs for percentages evenly across the parent."""
    for index, (caption, parameter, tooltip) in enumerate(knobs):
        x = 6 + round((index + 0.5) * (parent.width - 12) / len(knobs))
        knob(parent, x, KNOB_TOP + 2, caption, bound(parameter, tooltip), "%", bipolar=parameter == "EQPhaseAmount")


def character(area):
    heading(area, "Character", switched=False)
    knob_row(area, [
        ("Phase", "EQPhaseAmount", "0 % is linear phase. Either way from there, the bands also shift the phase."),
        ("Boost", "BoostCharacter", "How much gentle boosts widen: from surgical at 0 % to soft at 100 %."),
        ("Cut", "CutCharacter", "How much gentle cuts widen: from surgical at 0 % to soft at 100 %."),
    ])


def dynamic_eq(area):
    body = area.group(id="Dynamic EQ").with_face("dynamic-eq")  # dimmed by the editor while switched off
    heading(body, "Dynamic EQ")
    button(body, body.width - 86, 8, 78, "Invert cuts",
           bound("DynamicEQInvertCuts", "On, a cut acts only when its frequencies get loud. Off, it relaxes then, as "
                 "boosts do."))
    knob_row(body, [
        ("Amount", "DynamicEQAmount", "How strongly the curve reacts when a frequency rises above its usual level."),
        ("Threshold", "DynamicEQThreshold", "How far a frequency must rise before the curve reacts."),
        ("Rate", "DynamicEQRate", "How slowly the curve follows the music: 0 % is at once."),
        ("Smoothing", "DynamicEQSmoothing", "How much neighbouring frequencies move together."),
    ])
    power(area, bound("DynamicEQEnabled", "Lets the curve follow the music: boosts back off where it gets loud."))


def distortion(area):
    body = area.group(id="Harmonic Distortion").with_face("distortion")  # dimmed by the editor while switched off
    heading(body, "Harmonic Distortion")
    button(body, body.width - 72, 8, 64, "Post EQ",
           bound("HarmDistPostEQ", "Distorts after the equalizer instead of before it."))
    knob_row(body, [
        ("Amount", "HarmDistAmount", "How many harmonics are added."),
        ("Warmth", "HarmDistWarmth", "The blend of harmonics: odd and edgy at 0 %, even and warm at 100 %."),
        ("Cutoff", "HarmDistCutoff", "How far up the spectrum the distortion reaches."),
    ])
    power(area, bound("HarmDistEnabled", "Adds harmonics, for colour and density."))


def auto_gain(area):
    heading(area, "Auto Gain")
    middle, width, span, full_span = area.width // 2, 132, 12, 48
    label(area, middle, KNOB_TOP - 3, "Correction")
    area.add("Knob", (middle - width // 2, KNOB_TOP + 11, width, 6), parameter="AutoGainAmount", clickthrough=True,
             min=0.5 - span / full_span / 2, max=0.5 + span / full_span / 2,
             handle=area.skin.bitmap("gauge", art.gauge(width, 96)))
    for x, text in ((-1, f"-{span}"), (0, "0"), (1, f"+{span}")):
        label(area, middle + x * (width // 2 - 6), KNOB_TOP + 31, text, palette.FAINT, 10)
    readout(area, middle, KNOB_TOP + 2 + art.KNOB_SIZE, 80, {"parameter": "AutoGainAmount"}, "dB", clickthrough=True)
    enabled = bound("AutoGainEnabled", "Keeps the loudness steady while you equalize, so that louder is not taken for "
                    "better. The bar shows the correction.")
    dim_while_off(area, enabled)
    power(area, enabled)


def footer(window):
    window.add("Text", (MARGIN + 2, FOOTER_TOP + 3, 700, 16), id="special::textdisplay", textcolor=palette.LABEL,
               fontsize=14, autoscroll=True, clickthrough=True)
    window.add("Quorl", (WIDTH - MARGIN - 60, FOOTER_TOP, 60, 20),
               handle=window.skin.bitmap("maker", art.maker(60, 20)), url="https://www.quorl.example",
               tooltip="Opens the maker's web site. Right-click for troubleshooting.")


def about(window):
    width, height = 400, 168
    x, y = (WIDTH - width) // 2, (HEIGHT - height) // 2 - 40
    sheet = window.add("About", (0, 0, WIDTH, HEIGHT), parameter="ShowAbout", visible=False, textcolor=palette.TEXT,
                       text={"x": x + 32, "y": y + 80, "width": width - 64, "height": 56}).with_face("about")
    sheet.paint(Picture.box, 0, 0, WIDTH, HEIGHT, palette.SCREEN, opacity=0.75)
    sheet.paint(Picture.box, x - 1, y - 1, width + 2, height + 2, palette.TRACK, art.PANEL_CORNER + 1)
    sheet.paint(Picture.box, x, y, width, height, palette.PANEL, art.PANEL_CORNER)
    sheet.paint(art.wordmark, x + 32, y + 50, 26)
    sheet.paint(Picture.box, x + 32, y + 64, width - 64, 2, palette.ACCENT, 1)
    label(sheet, x + width - 32, y + height - 18, "Click anywhere to close", palette.FAINT, align=1)
