"""Every colour and typeface of the skin. Change one here and run scripts/skin."""

WINDOW = "#16181c"
PANEL = "#21252d"
SCREEN = "#0e1014"
RAISED = "#303642"
HOVERED = "#3d4554"
TRACK = "#3b4250"

TEXT = "#e6e9ef"
LABEL = "#99a1b0"
FAINT = "#69717f"
TEXT_ON_LIGHT = "#0e1014"

ACCENT = "#4fc3d9"
CAUTION = "#f0b445"
OVERLOAD = "#ff4d4d"
OVERLOAD_DARK = "#472428"

GRID = "#2b303b"
ZERO_LINE = "#4a5262"
SPECTRUM = "#5f90bf"

# The editor fills the bands' curves in white, red, orange, yellow, green and blue; these are their softer kin.
HUES = {
    "accent": ACCENT,
    "white": "#dde1e8",
    "red": "#f4635b",
    "orange": "#f5a23f",
    "yellow": "#ecd94f",
    "green": "#5fd67c",
    "blue": "#6c8cff",
}

# Shares its metrics with Arial, in which the editor writes the values.
TYPEFACE = "Liberation Sans"
