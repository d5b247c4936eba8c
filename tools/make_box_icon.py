#!/usr/bin/env python3
"""Draws the message box's icon, 32 x 32, into assets/Pictures/boxicon.png:
a round blue sign with a white "i" on a card-table green rim. Deterministic.

    python3 tools/make_box_icon.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cursors import BLUE, GREEN, NAVY, WHITE, Canvas, ellipse, rect  # noqa: E402
from pngwrite import write_png  # noqa: E402


def draw(c):
    c.paint(ellipse(16, 16, 15.5, 15.5), GREEN)
    c.paint(ellipse(16, 16, 12.5, 12.5), BLUE, NAVY)
    dot = ellipse(16, 9.5, 2.3, 2.3)
    stem = rect(14, 13, 17, 23) | rect(12, 13, 14, 14) | rect(12, 22, 19, 23)
    for (x, y) in dot | stem:
        c.px[y][x] = WHITE


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Pictures")
    os.makedirs(out, exist_ok=True)
    c = Canvas(False)
    draw(c)
    write_png(os.path.join(out, "boxicon.png"), 32, 32, c.rows(), alpha=True)


if __name__ == "__main__":
    main()
