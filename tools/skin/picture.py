"""A small anti-aliased drawing surface."""

import math

import cairo

import palette


class Picture:
    """Coordinates are pixels; angles are degrees, clockwise from straight up; colours are "#rrggbb"."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        self.pen = cairo.Context(self.surface)
        self.pen.set_line_cap(cairo.LINE_CAP_ROUND)
        self.pen.set_line_join(cairo.LINE_JOIN_ROUND)
        options = cairo.FontOptions()
        options.set_antialias(cairo.ANTIALIAS_GRAY)
        options.set_hint_style(cairo.HINT_STYLE_SLIGHT)
        self.pen.set_font_options(options)

    def box(self, x, y, width, height, colour, radius=0, opacity=1):
        """Fills a rectangle with rounded corners."""
        corners = [(x + width - radius, y + radius), (x + width - radius, y + height - radius),
                   (x + radius, y + height - radius), (x + radius, y + radius)]
        for quarter, (cx, cy) in enumerate(corners):
            self.pen.arc(cx, cy, radius, (quarter - 1) * math.pi / 2, quarter * math.pi / 2)
        self._use(colour, opacity)
        self.pen.fill()

    def disc(self, x, y, radius, colour, opacity=1):
        self.pen.arc(x, y, radius, 0, math.tau)
        self._use(colour, opacity)
        self.pen.fill()

    def arc(self, x, y, radius, start, end, colour, width):
        start, end = sorted((start, end))
        self.pen.arc(x, y, radius, math.radians(start - 90), math.radians(end - 90 + 0.01))
        self._stroke(colour, width)

    def line(self, points, colour, width):
        for point in points:
            self.pen.line_to(*point)
        self._stroke(colour, width)

    def text(self, x, baseline, text, colour, size=12, bold=False, align=0.5, spacing=0):
        """`align` 0 starts the text at x, 0.5 centres it there and 1 ends it there. Returns its width."""
        weight = cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL
        self.pen.select_font_face(palette.TYPEFACE, cairo.FONT_SLANT_NORMAL, weight)
        self.pen.set_font_size(size)
        width = self.pen.text_extents(text).x_advance + spacing * (len(text) - 1)
        self._use(colour)
        self.pen.move_to(round(x - width * align), baseline)
        for letter in text:
            self.pen.show_text(letter)
            self.pen.rel_move_to(spacing, 0)
        self.pen.new_path()
        return width

    def paste(self, other, x, y):
        self.pen.set_source_surface(other.surface, x, y)
        self.pen.paint()

    def save(self, path):
        self.surface.write_to_png(str(path))

    def _use(self, colour, opacity=1):
        self.pen.set_source_rgba(*(channel / 255 for channel in bytes.fromhex(colour[1:])), opacity)

    def _stroke(self, colour, width):
        self._use(colour)
        self.pen.set_line_width(width)
        self.pen.stroke()
