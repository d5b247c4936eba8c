#!/usr/bin/env python3
"""Draws the game's mouse pointers: 32 x 32 pictures in the 16 colours of the
classic palette, each with a black-and-white twin ("bw" + name), written as
PNG into assets/Cursors. Deterministic: the same bytes on every run.

The hot spots live with the game's pointer code (src/foundation/app/pointers.cpp); the
pictures are drawn so that the hot spot is the arrow's tip, the finger's tip
or the centre of the card.

    python3 tools/make_cursors.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402

SIZE = 32
CLEAR = None
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)
RED = (255, 0, 0)
MAROON = (128, 0, 0)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
AQUA = (0, 255, 255)
TEAL = (0, 128, 128)
GREEN = (0, 128, 0)
LIME = (0, 255, 0)


class Canvas:
    def __init__(self, mono):
        self.mono = mono
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def pick(self, colour, mono_colour):
        return mono_colour if self.mono else colour

    def paint(self, mask, fill, outline=BLACK):
        """Fills the pixels of a mask and draws its edge pixels in the outline colour."""
        for (x, y) in mask:
            self.px[y][x] = fill
        if outline is None:
            return
        for (x, y) in mask:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (x + dx, y + dy) not in mask:
                    self.px[y][x] = outline
                    break

    def line(self, x0, y0, x1, y1, colour, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.put(x0 + ox, y0 + oy, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def rows(self):
        out = []
        for row in self.px:
            data = bytearray()
            for p in row:
                data.extend((0, 0, 0, 0) if p is CLEAR else (p[0], p[1], p[2], 255))
            out.append(bytes(data))
        return out


def polygon(points):
    """The pixels whose centres lie inside the polygon (even-odd rule)."""
    mask = set()
    n = len(points)
    for y in range(SIZE):
        cy = y + 0.5
        for x in range(SIZE):
            cx = x + 0.5
            inside = False
            for i in range(n):
                x1, y1 = points[i]
                x2, y2 = points[(i + 1) % n]
                if (y1 > cy) != (y2 > cy):
                    at = x1 + (cy - y1) * (x2 - x1) / (y2 - y1)
                    if cx < at:
                        inside = not inside
            if inside:
                mask.add((x, y))
    return mask


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1) if 0 <= x < SIZE and 0 <= y < SIZE}


def ellipse(cx, cy, rx, ry):
    mask = set()
    for y in range(SIZE):
        for x in range(SIZE):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                mask.add((x, y))
    return mask


def shifted(points, dx, dy, scale=1.0):
    return [(dx + px * scale, dy + py * scale) for (px, py) in points]


# The classic arrow, tip at (0, 0).
ARROW = [(0, 0), (0, 17), (4.2, 13), (7.2, 19.5), (10, 18.3), (7.2, 12), (12.5, 12)]


def arrow(c, tip_x, tip_y, scale=1.0):
    c.paint(polygon(shifted(ARROW, tip_x, tip_y, scale)), c.pick(YELLOW, WHITE))


def hourglass(c, x0, y0, x1, y1):
    """An hourglass inside the box (x0, y0)-(x1, y1)."""
    mid = (x0 + x1 + 1) / 2
    c.paint(rect(x0, y0, x1, y0 + 1), c.pick(MAROON, BLACK))
    c.paint(rect(x0, y1 - 1, x1, y1), c.pick(MAROON, BLACK))
    top, bottom = y0 + 2, y1 - 1
    waist = (top + bottom) / 2
    glass = polygon([(x0 + 1, top), (x1, top), (mid + 0.5, waist), (x1, bottom), (x0 + 1, bottom), (mid - 0.5, waist)])
    c.paint(glass, WHITE)
    sand_top = {(x, y) for (x, y) in glass if top + (waist - top) * 0.45 <= y < waist - 0.5}
    sand_bottom = {(x, y) for (x, y) in glass if y >= bottom - (bottom - waist) * 0.45}
    sand = c.pick(YELLOW, BLACK)
    for (x, y) in sand_top | sand_bottom:
        if c.px[y][x] == WHITE:
            c.px[y][x] = sand


def computer(c, x0, y0):
    """A small computer: a monitor of 8 x 6 with its foot, top left at (x0, y0)."""
    c.paint(rect(x0, y0, x0 + 7, y0 + 5), c.pick(SILVER, WHITE))
    c.paint(rect(x0 + 2, y0 + 2, x0 + 5, y0 + 3), c.pick(BLUE, BLACK), None)
    c.paint(rect(x0 + 2, y0 + 6, x0 + 5, y0 + 7), c.pick(GREY, BLACK), None)


def network(c, y=26):
    computer(c, 13, y - 8)
    computer(c, 23, y - 8)
    c.line(16, y, 26, y, c.pick(RED, BLACK))
    c.line(16, y, 16, y - 1, c.pick(RED, BLACK))
    c.line(26, y, 26, y - 1, c.pick(RED, BLACK))


def card(c, x0, y0, x1, y1):
    c.paint(rect(x0, y0, x1, y1), WHITE)
    mx, my = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
    c.paint(polygon([(mx, my - 4), (mx + 3, my), (mx, my + 4), (mx - 3, my)]), c.pick(RED, BLACK), None)


# A gloved hand reaching from the upper left, fingers at about (14, 14).
GLOVE = [(3.5, 9), (9, 3.5), (14.5, 7), (17, 12.5), (15, 16.5), (10.5, 16), (6.5, 13.5)]
CUFF = [(0, 6.5), (6.5, 0), (10, 3.5), (3.5, 10)]


def hand_from_upper_left(c, dx=0, dy=0):
    c.paint(polygon(shifted(CUFF, dx, dy)), c.pick(BLUE, BLACK))
    c.paint(polygon(shifted(GLOVE, dx, dy)), WHITE)


def mirror(c):
    for row in c.px:
        row.reverse()


def draw_mousepoint(c):
    arrow(c, 11, 6, 1.15)


def draw_pointonline(c):
    arrow(c, 5, 3)
    network(c)


def draw_pointwait(c):
    arrow(c, 5, 3)
    hourglass(c, 17, 14, 27, 29)


def draw_pwonline(c):
    arrow(c, 5, 3, 0.8)
    hourglass(c, 19, 2, 27, 15)
    network(c, 29)


def draw_mousewait(c):
    hourglass(c, 7, 3, 25, 28)


def draw_hand(c):
    globe = ellipse(16, 22.5, 9.5, 9)
    c.paint(globe, c.pick(BLUE, WHITE))
    land = (ellipse(12, 20, 4, 3) | ellipse(20, 26, 4.5, 3) | ellipse(22, 18, 2.5, 2)) & globe
    for (x, y) in land:
        if c.px[y][x] != BLACK:
            c.px[y][x] = c.pick(GREEN, BLACK)
    finger = rect(15, 8, 18, 17)
    fist = polygon([(11, 15), (22, 15), (23, 21), (20, 24), (13, 24), (10.5, 20)])
    c.paint(finger | fist, WHITE)
    for y in (18, 21):
        c.line(12, y, 21, y, BLACK)


def draw_carddrop(c):
    card(c, 10, 8, 23, 26)
    hand_from_upper_left(c)


def draw_carddiscard(c):
    draw_carddrop(c)
    mirror(c)


def draw_cardnodrop(c):
    card(c, 5, 5, 17, 21)
    hand_from_upper_left(c, 13, 14)
    ring = ellipse(11.5, 13.5, 10.5, 10.5) - ellipse(11.5, 13.5, 8.2, 8.2)
    stop = c.pick(RED, BLACK)
    for (x, y) in ring:
        c.px[y][x] = stop
    c.line(5, 7, 17, 19, stop, 2)


def draw_cardshift(c):
    card(c, 11, 6, 21, 24)
    c.paint(polygon([(0, 15.5), (6, 9.5), (6, 13), (10, 13), (10, 18), (6, 18), (6, 21.5)]), c.pick(AQUA, WHITE))
    c.paint(polygon([(32, 15.5), (26, 9.5), (26, 13), (22, 13), (22, 18), (26, 18), (26, 21.5)]), c.pick(AQUA, WHITE))


CURSORS = [
    ("mousepoint", draw_mousepoint),
    ("pointonline", draw_pointonline),
    ("pointwait", draw_pointwait),
    ("pwonline", draw_pwonline),
    ("mousewait", draw_mousewait),
    ("hand", draw_hand),
    ("carddrop", draw_carddrop),
    ("carddiscard", draw_carddiscard),
    ("cardnodrop", draw_cardnodrop),
    ("cardshift", draw_cardshift),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Cursors")
    os.makedirs(out, exist_ok=True)
    for name, draw in CURSORS:
        for mono in (False, True):
            c = Canvas(mono)
            draw(c)
            write_png(os.path.join(out, ("bw" if mono else "") + name + ".png"), SIZE, SIZE, c.rows(), alpha=True)


if __name__ == "__main__":
    main()
