#!/usr/bin/env python3
"""Draws the game's icon: two playing cards fanned on a rounded green felt
square above a strip of pegboard with a red peg. Written as PNG with alpha
into assets/Icons/duravozo-<size>.png for the sizes desktops use (16, 32, 48,
64, 128 and 256). Drawn at 4 x 4 samples a pixel, so the edges are smooth.
Deterministic: the same bytes on every run.

    python3 tools/make_icon.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4

FELT = (24, 110, 56)
FELT_EDGE = (10, 62, 30)
CARD = (252, 252, 246)
CARD_BACK = (236, 230, 210)
CARD_EDGE = (90, 90, 90)
RED = (200, 24, 40)
WOOD = (150, 96, 48)
WOOD_EDGE = (92, 56, 24)
HOLE = (52, 32, 14)
PEG = (220, 30, 30)


def rounded_rect(x, y, left, top, right, bottom, radius):
    """Signed: <= 0 inside a rectangle with rounded corners."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) - radius


def card(x, y, centre, angle, width=0.40, height=0.56):
    """Distance to a card turned by angle (degrees) about its centre, and the
    point in the card's own frame."""
    a = math.radians(angle)
    dx, dy = x - centre[0], y - centre[1]
    u = dx * math.cos(a) + dy * math.sin(a)
    v = -dx * math.sin(a) + dy * math.cos(a)
    return rounded_rect(u, v, -width / 2, -height / 2, width / 2, height / 2, 0.045), u, v


def heart(u, v, size):
    """True inside a heart of the given size centred at the origin."""
    x, y = u / size, -v / size + 0.25
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def colour_at(x, y):
    """The colour of the icon at a point of the unit square, or None (clear)."""
    felt = rounded_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.18)
    if felt > 0:
        return None
    colour = FELT_EDGE if felt > -0.035 else FELT
    back, _, _ = card(x, y, (0.60, 0.42), 14)
    if back <= 0:
        colour = CARD_EDGE if back > -0.018 else CARD_BACK
    front, u, v = card(x, y, (0.41, 0.45), -12)
    if front <= 0:
        colour = CARD_EDGE if front > -0.018 else CARD
        if heart(u, v + 0.01, 0.105):
            colour = RED
    strip = rounded_rect(x, y, 0.12, 0.77, 0.88, 0.89, 0.04)
    if strip <= 0:
        colour = WOOD_EDGE if strip > -0.015 else WOOD
        for i in range(6):
            hx = 0.2 + i * 0.12
            r = math.hypot(x - hx, y - 0.83)
            if i == 4 and r <= 0.038:
                colour = PEG
            elif r <= 0.022:
                colour = HOLE
    return colour


def render(size):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px * SAMPLES + sx + 0.5) * step, (py * SAMPLES + sy + 0.5) * step)
                    if c is None:
                        continue
                    r += c[0]
                    g += c[1]
                    b += c[2]
                    a += 1
            n = SAMPLES * SAMPLES
            if a == 0:
                row.extend((0, 0, 0, 0))
            else:
                row.extend((r // a, g // a, b // a, 255 * a // n))
        rows.append(bytes(row))
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(out, "duravozo-%d.png" % size), size, size, render(size), alpha=True)


if __name__ == "__main__":
    main()
