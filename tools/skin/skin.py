"""The tree of controls, the bitmaps it uses, and the files that the editor reads both from."""

import xml.etree.ElementTree as xml

from picture import Picture


class Control:
    """One entry of Controls.xml. A key whose value is a dict becomes a child element with those attributes."""

    def __init__(self, skin, parent, kind, rect, keys):
        self.skin, self.parent, self.children, self.face = skin, parent, [], None
        self.x, self.y, self.width, self.height = rect
        self.keys = {"class": kind, **dict(zip(("x", "y", "width", "height"), rect)), **keys}

    def add(self, kind, rect, **keys):
        """Later controls lie in front of earlier ones."""
        self.children.append(Control(self.skin, self, kind, rect, keys))
        return self.children[-1]

    def group(self, rect=None, **keys):
        return self.add("Container", rect or (0, 0, self.width, self.height), **keys)

    def with_face(self, name, **bitmap_keys):
        """Gives the control a background bitmap of its own, for paint() to draw on."""
        self.face = Picture(self.width, self.height)
        self.keys.update(background=self.skin.bitmap(name, [self.face], **bitmap_keys), opaque=True)
        return self

    def paint(self, stroke, x, y, *arguments, **options):
        """Calls a method of Picture, at this control's (x, y), on the nearest face behind it."""
        if self.face:
            stroke(self.face, x, y, *arguments, **options)
        else:
            self.parent.paint(stroke, x + self.x, y + self.y, *arguments, **options)

    def write(self, parent):
        element = _element(parent, "control", self.keys)
        if self.children:
            children = xml.SubElement(element, "controls")
            for child in self.children:
                child.write(children)


class Skin:
    def __init__(self, resources):
        self.resources = resources
        self.root = None
        self._bitmaps = {}

    def window(self, width, height):
        self.root = Control(self, None, "Background", (0, 0, width, height), {"id": "special::background"})
        return self.root.with_face("background", usealpha=False)

    def bitmap(self, name, frames, side_by_side=False, **keys):
        """Registers a filmstrip and returns its name."""
        self._bitmaps[name] = (frames, side_by_side, keys)
        return name

    def choices(self, parameter):
        """The labels of an enumerated parameter, from Settings.xml."""
        definition = xml.parse(self.resources / "Settings.xml").find(f".//{parameter}")
        return [entry.get("display") for entry in definition.iterfind(".//*[@display]")]

    def save(self):
        controls = _document()
        self.root.write(xml.SubElement(controls, "controls"))
        _save(controls, self.resources / "Controls.xml")

        for stale in (self.resources / "Images").glob("*.png"):
            stale.unlink()
        description = _document()
        bitmaps = xml.SubElement(description, "bitmaps")
        for name, (frames, side_by_side, keys) in sorted(self._bitmaps.items()):
            _filmstrip(frames, side_by_side).save(self.resources / "Images" / f"{name}.png")
            cell = {"right": frames[0].width, "bottom": frames[0].height} if len(frames) > 1 else {}
            _element(bitmaps, name, {"filename": f"{name}.png", **cell, **keys})
        _save(description, self.resources / "Resources.xml")


def _filmstrip(frames, side_by_side):
    width, height, count = frames[0].width, frames[0].height, len(frames)
    dx, dy = (width, 0) if side_by_side else (0, height)
    strip = Picture(width + dx * (count - 1), height + dy * (count - 1))
    for index, frame in enumerate(frames):
        strip.paste(frame, dx * index, dy * index)
    return strip


def _element(parent, tag, keys):
    element = xml.SubElement(parent, tag)
    for key, value in keys.items():
        if isinstance(value, dict):
            _element(element, key, value)
        else:
            element.set(key, str(value).lower() if isinstance(value, bool) else str(value))
    return element


def _document():
    return xml.Element("dict", {"file-format": "0.7"})


def _save(root, path):
    xml.indent(root, "  ")
    heading = '<?xml version="1.0" standalone="no" ?>\n<!-- Made by scripts/skin: edit tools/skin/ instead. -->\n'
    path.write_text(heading + xml.tostring(root, encoding="unicode") + "\n", encoding="utf-8")
