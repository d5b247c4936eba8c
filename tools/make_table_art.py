#!/usr/bin/env python3
"""Draws the table's pictures from code alone and writes them into the data
folder:

    Effects/Mahogany.png    the main window's background round the table
    Effects/GreenCloth.png  the mat of the table
    Effects/LightPine.png   the pegboard's wood
    Cards/allbutts.png      the status bar's button sheet

    python3 tools/make_table_art.py [--out FOLDER]   (default: assets)

The three backgrounds are tiles: every texture is built from noise that is
periodic over the tile, so tiled copies meet without a seam.

The button sheet is 310 x 297 pixels: one grid of 5 columns by 11 rows of
pictures three times, one block per card size (left edge, pitch, picture
size): extra large cards (0, 27, 25), large cards (135, 20, 18), small and
regular cards (235, 15, 13). Its background is one colour, which the game
replaces by the status bar's colour. A picture lies one pixel in from its
cell's corner and is drawn one pixel smaller than the picture size, as the
status bar shows it. Running the script again gives the same bytes."""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402
from cardgen import raster as R  # noqa: E402
from cardgen.shapes import GLYPHS, text_shape, _arc  # noqa: E402

# ---- periodic noise ------------------------------------------------------------


def _hash(i, j, seed):
    h = (i * 374761393 + j * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0x1000000)


def _fade(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise(u, v, gx, gy, seed):
    """Smooth noise on a gx x gy lattice that repeats over u, v in [0, 1)."""
    x = u * gx
    y = v * gy
    i0 = int(math.floor(x))
    j0 = int(math.floor(y))
    fx = _fade(x - i0)
    fy = _fade(y - j0)
    i0 %= gx
    j0 %= gy
    i1 = (i0 + 1) % gx
    j1 = (j0 + 1) % gy
    a = _hash(i0, j0, seed)
    b = _hash(i1, j0, seed)
    c = _hash(i0, j1, seed)
    d = _hash(i1, j1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(u, v, gx, gy, seed, octaves=4):
    total = 0.0
    amp = 0.5
    norm = 0.0
    for k in range(octaves):
        total += amp * value_noise(u, v, gx << k, gy << k, seed + 17 * k)
        norm += amp
        amp *= 0.5
    return total / norm


def _mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def _rows(w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            row += bytes((R.q(r), R.q(g), R.q(b)))
        rows.append(bytes(row))
    return rows


# ---- backgrounds -----------------------------------------------------------------


def wood(w, h, seed, dark, mid, light, lines, warp, fibre):
    """Planks of wood with the grain along x: fine late-wood lines, long
    fibres and a broad ribbon of lighter and darker wood."""
    def pixel(x, y):
        u = x / w
        v = y / h
        t = v * lines + warp * fbm(u, v, 2, 2, seed, 4)
        ring = t - math.floor(t)
        band = (0.5 - 0.5 * math.cos(2 * math.pi * ring)) ** 6
        base = _mix(mid, dark, 0.75 * band)
        ribbon = fbm(u, v, 1, 4, seed + 5, 3)
        base = _mix(base, light, max(0.0, ribbon - 0.45) * 0.9)
        base = _mix(base, dark, max(0.0, 0.4 - ribbon) * 0.5)
        streak = fbm(u, v, 4, 64, seed + 11, 2) - 0.5
        grain = _hash(x, y, seed + 23) - 0.5
        k = 1.0 + fibre * streak + 0.04 * grain
        return (base[0] * k, base[1] * k, base[2] * k)
    return _rows(w, h, pixel)


def felt(w, h, seed, colour):
    """Green baize: fine fibres over soft, uneven dyeing."""
    def pixel(x, y):
        u = x / w
        v = y / h
        blotch = fbm(u, v, 4, 4, seed, 3) - 0.5
        fine = _hash(x, y, seed + 3) - 0.5
        nap = value_noise(u, v, 32, 32, seed + 7) - 0.5
        k = 1.0 + 0.14 * blotch + 0.10 * fine + 0.07 * nap
        return (colour[0] * k, colour[1] * k, colour[2] * k)
    return _rows(w, h, pixel)


# ---- button pictures ---------------------------------------------------------------

SHEET_W, SHEET_H = 310, 297
BLOCKS = [(0, 27, 25), (135, 20, 18), (235, 15, 13)]  # left, pitch, picture size
BACKGROUND = (236, 236, 236)

BLUE = (38, 92, 190)
DARK = (48, 48, 56)
GREY = (160, 160, 160)
RED = (200, 36, 36)
GREEN = (46, 160, 70)
WHITE = (255, 255, 255)
YELLOW = (250, 208, 48)

# More letters for the pictures, in the lettering's unit box.
GLYPHS["G"] = (0.62, [_arc(0.32, 0.5, 0.32, 0.5, 320, 20) + [(0.62, 0.52), (0.40, 0.52)]])
GLYPHS["M"] = (0.7, [[(0.0, 1.0), (0.0, 0.0), (0.35, 0.62), (0.7, 0.0), (0.7, 1.0)]])


class Cell:
    """The square of one picture: unit coordinates scaled to its pixels."""

    def __init__(self, cv, x0, y0, side):
        self.cv = cv
        self.x0 = x0
        self.y0 = y0
        self.s = side

    def polys(self, polys):
        return R.affine(polys, self.s, self.s, self.x0, self.y0)

    def fill(self, polys, rgb, opacity=1.0):
        self.cv.fill(self.polys(polys), rgb, opacity)

    def stroke(self, points, width, rgb, closed=False):
        self.cv.fill(self.polys(R.stroke(points, width, closed)), rgb)

    def circle(self, cx, cy, r, rgb):
        self.fill([R.circle(cx, cy, r, 48)], rgb)

    def ring(self, cx, cy, r, width, rgb):
        pts = R.arc_points(cx, cy, r, r, 0, 360, 48)
        self.stroke(pts[:-1], width, rgb, closed=True)

    def rrect(self, x0, y0, x1, y1, r, rgb):
        self.fill([R.round_rect(x0, y0, x1, y1, r)], rgb)

    def text(self, text, height, rgb, cy=0.5, width=0.84):
        ink = height * self.s
        polys, _ = text_shape(text, 0, self.y0 + cy * self.s - ink / 2, ink, max_width=width * self.s,
                              weight=0.2 if self.s < 16 else 0.18, centre=self.x0 + 0.5 * self.s)
        self.cv.fill(polys, rgb)


def pic_help(c):
    c.circle(0.5, 0.5, 0.47, BLUE)
    top = R.arc_points(0.5, 0.36, 0.17, 0.15, 200, 400, 24)
    c.stroke(top + [(0.5, 0.6)], 0.12, WHITE)
    c.circle(0.5, 0.77, 0.075, WHITE)


def pic_hint(c):
    c.circle(0.5, 0.4, 0.32, (150, 110, 10))
    c.circle(0.5, 0.4, 0.26, YELLOW)
    c.circle(0.42, 0.32, 0.08, (255, 245, 200))
    c.rrect(0.35, 0.68, 0.65, 0.94, 0.05, (120, 120, 128))
    c.stroke([(0.37, 0.77), (0.63, 0.77)], 0.05, (200, 200, 205))
    c.stroke([(0.37, 0.85), (0.63, 0.85)], 0.05, (200, 200, 205))


def pic_clear(c):
    # The top-left corner stays background: the game samples the sheet's colour there.
    c.stroke([(0.27, 0.27), (0.78, 0.78)], 0.17, RED)
    c.stroke([(0.78, 0.27), (0.27, 0.78)], 0.17, RED)


def pic_unavailable(c):
    c.ring(0.5, 0.5, 0.36, 0.1, GREY)
    c.stroke([(0.26, 0.74), (0.74, 0.26)], 0.1, GREY)


def pic_undo(c, rgb):
    arc = R.arc_points(0.52, 0.56, 0.3, 0.28, 200, 420, 28)
    c.stroke(arc, 0.13, rgb)
    x, y = arc[0]
    c.fill([R.oriented([(x - 0.2, y - 0.02), (x + 0.14, y - 0.16), (x + 0.1, y + 0.2)])], rgb)


def pic_muggins(c, open_claim):
    if open_claim:
        c.rrect(0.04, 0.04, 0.96, 0.96, 0.16, GREEN)
        c.text("M", 0.6, WHITE)
    else:
        c.text("M", 0.66, RED)
        c.circle(0.84, 0.2, 0.09, RED)


def score_frame(c, look):
    """The three looks of a score button: set (green), ready (white), inactive (flat)."""
    if look == "set":
        c.rrect(0.02, 0.02, 0.98, 0.98, 0.14, (30, 120, 50))
        c.rrect(0.08, 0.08, 0.92, 0.92, 0.1, (90, 210, 110))
        return DARK
    if look == "ready":
        c.rrect(0.02, 0.02, 0.98, 0.98, 0.14, (120, 120, 130))
        c.rrect(0.08, 0.08, 0.92, 0.92, 0.1, WHITE)
        return DARK
    return GREY


def mini_card(c, x0, y0, x1, y1, ink, face):
    c.rrect(x0, y0, x1, y1, 0.05, ink)
    c.rrect(x0 + 0.05, y0 + 0.05, x1 - 0.05, y1 - 0.05, 0.03, face)


def pic_score(c, column, look):
    ink = score_frame(c, look)
    face = WHITE if look != "inactive" else BACKGROUND
    if column == 0:
        c.text("31", 0.5, ink)
    elif column == 1:
        c.text("15", 0.5, ink)
    elif column == 2:
        for k in range(3):
            mini_card(c, 0.16 + 0.17 * k, 0.5 - 0.13 * k, 0.46 + 0.17 * k, 0.86 - 0.13 * k, ink, face)
    elif column == 3:
        mini_card(c, 0.14, 0.24, 0.56, 0.86, ink, face)
        mini_card(c, 0.42, 0.14, 0.84, 0.76, ink, face)
    else:
        c.text("GO", 0.46, GREEN if look == "ready" else ink, width=0.78)


def pic_run(c, rgb=GREEN):
    c.fill([R.oriented([(0.28, 0.18), (0.82, 0.5), (0.28, 0.82)])], rgb)


def pic_pause(c):
    c.rrect(0.24, 0.2, 0.42, 0.8, 0.04, BLUE)
    c.rrect(0.58, 0.2, 0.76, 0.8, 0.04, BLUE)


def pic_step(c, rgb):
    c.fill([R.oriented([(0.2, 0.2), (0.66, 0.5), (0.2, 0.8)])], rgb)
    c.rrect(0.66, 0.2, 0.8, 0.8, 0.03, rgb)


def pic_stop(c):
    c.rrect(0.22, 0.22, 0.78, 0.78, 0.08, RED)


def pic_speed(c, faster):
    c.circle(0.5, 0.5, 0.44, BLUE)
    c.stroke([(0.28, 0.5), (0.72, 0.5)], 0.13, WHITE)
    if faster:
        c.stroke([(0.5, 0.28), (0.5, 0.72)], 0.13, WHITE)


def pic_chat(c):
    bubble = R.round_rect(0.06, 0.12, 0.94, 0.7, 0.16)
    c.fill([bubble, R.oriented([(0.24, 0.66), (0.42, 0.66), (0.2, 0.9)])], BLUE)
    c.fill([R.round_rect(0.12, 0.18, 0.88, 0.64, 0.12)], WHITE)
    for x in (0.32, 0.5, 0.68):
        c.circle(x, 0.41, 0.065, BLUE)


def pic_host(c, lit):
    rgb = GREEN if lit else GREY
    c.circle(0.5, 0.62, 0.12, rgb)
    for r in (0.27, 0.42):
        arc = R.arc_points(0.5, 0.62, r, r, 215, 325, 16)
        c.stroke(arc, 0.08, rgb)
    c.stroke([(0.5, 0.7), (0.5, 0.95)], 0.09, rgb)


def button_pictures():
    """(column, row) -> drawing of the cell."""
    cells = {
        (2, 0): pic_help,
        (1, 0): pic_hint,
        (0, 0): pic_clear,
        (3, 0): pic_unavailable,
        (0, 10): lambda c: pic_undo(c, BLUE),
        (1, 10): lambda c: pic_undo(c, GREY),
        (0, 9): lambda c: pic_muggins(c, False),
        (1, 9): lambda c: pic_muggins(c, True),
        (3, 5): pic_run,
        (1, 5): pic_pause,
        (4, 4): lambda c: pic_step(c, BLUE),
        (4, 3): lambda c: pic_step(c, GREY),
        (2, 5): pic_stop,
        (0, 5): lambda c: pic_speed(c, False),
        (4, 5): lambda c: pic_speed(c, True),
        (3, 4): pic_chat,
        (4, 2): lambda c: pic_host(c, True),
        (4, 1): lambda c: pic_host(c, False),
    }
    for column in range(5):
        for row, look in ((6, "set"), (7, "ready"), (8, "inactive")):
            cells[(column, row)] = (lambda col, lk: (lambda c: pic_score(c, col, lk)))(column, look)
    return cells


def button_sheet():
    cv = R.Canvas(SHEET_W, SHEET_H, BACKGROUND)
    for (left, pitch, size) in BLOCKS:
        for (column, row), draw in sorted(button_pictures().items()):
            x = left + column * pitch + 1
            y = row * pitch + 1
            cv.set_clip(x, y, x + size - 1, y + size - 1)
            draw(Cell(cv, x, y, size - 1))
            cv.reset_clip()
        assert cv.get(left + 2, 2) == BACKGROUND, "the sample pixel of a block must be background"
    return cv.rows()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    out = parser.parse_args().out
    os.makedirs(os.path.join(out, "Effects"), exist_ok=True)
    os.makedirs(os.path.join(out, "Cards"), exist_ok=True)
    write_png(os.path.join(out, "Effects", "Mahogany.png"), 256, 128,
              wood(256, 128, 11, (64, 18, 10), (118, 42, 24), (156, 66, 38), 10, 0.7, 0.5))
    write_png(os.path.join(out, "Effects", "GreenCloth.png"), 128, 128, felt(128, 128, 5, (30, 106, 60)))
    write_png(os.path.join(out, "Effects", "LightPine.png"), 256, 128,
              wood(256, 128, 29, (190, 140, 84), (228, 196, 144), (244, 222, 178), 5, 0.9, 0.18))
    write_png(os.path.join(out, "Cards", "allbutts.png"), SHEET_W, SHEET_H, button_sheet())


if __name__ == "__main__":
    main()
