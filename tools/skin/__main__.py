"""Makes the skin: resources/Controls.xml, resources/Resources.xml and the bitmaps in resources/Images."""

import pathlib

import layout
from skin import Skin

skin = Skin(pathlib.Path(__file__).resolve().parents[2] / "resources")
layout.build(skin)
skin.save()
