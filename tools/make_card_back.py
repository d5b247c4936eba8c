#!/usr/bin/env python3
"""Draws the sample custom card back from code alone and writes it into the
data folder:

    CardBack/Tarvin.png   the picture a new player's settings name for the
                          custom back ("Custom" on the Card Backs page)

    python3 tools/make_card_back.py [--out FOLDER]   (default: assets)

The game fits a custom back to the card: it cuts the picture to the card's
shape from its top-left corner and scales it to the card size in use, inside
a white margin with a black line when "With frame" is ticked (as it is at
first), then draws the card's black outline over its outermost pixels. The
picture is therefore drawn at the largest card the game shows, 111 x 149
pixels (never enlarged, at most one column cut at the other sizes), is the
back's pattern out to its edges (the frame gives the margin; without it the
pattern's own rim meets the outline), and has no line so thin that the small
cards would lose it. It is the same turned upside down.
Every pixel is the mean of 4 x 4 samples of plain arithmetic, so running the
script again gives the same bytes."""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402

W, H = 111, 149
K = W / 71.0  # the regular card's width is the unit of the measures below
SAMPLES = 4

DEEP = (12, 52, 62)
SEA = (28, 96, 100)
GOLD = (214, 176, 92)
GOLD_DARK = (150, 112, 44)
CREAM = (246, 238, 214)
WINE = (122, 24, 44)
ROSE = (176, 58, 72)
SPRIG = (64, 148, 136)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def ellipse_dist(u, v, rx, ry):
    """Nearly the distance to an ellipse's edge, negative inside."""
    return (math.hypot(u / rx, v / ry) - 1.0) * min(rx, ry)


RX, RY = 0.27 * W, 0.27 * W * 1.3  # the medallion


def trellis(u, v):
    """The panel's ground: a gold lattice on the sea, darker towards the
    edges, with gold studs where its lines cross and a green one in each
    lozenge."""
    s = 10.0 * K
    a, b = (u + v * 0.75) / s, (u - v * 0.75) / s
    da = abs((a % 1.0) - 0.5) * s / 1.25
    db = abs((b % 1.0) - 0.5) * s / 1.25
    r = math.hypot(u / (W / 2), v / (H / 2))
    c = mix(SEA, DEEP, min(1.0, r * 0.9))
    # the lozenges' centres
    ca, cb = (a % 1.0) - 0.5, (b % 1.0) - 0.5
    if math.hypot(ca, cb) < 0.16:
        c = SPRIG
    # the lines lie where a or b is whole
    if min(s / 2.5 - da, s / 2.5 - db) < 0.75 * K:
        c = GOLD_DARK if min(s / 2.5 - da, s / 2.5 - db) < 0.3 * K else GOLD
    na, nb = round(a), round(b)
    if math.hypot(a - na, b - nb) * s < 1.5 * K:
        c = GOLD
    return c


def rosette(u, v):
    """The medallion's flower: eight petals round a gold heart."""
    r = math.hypot(u, v)
    t = math.atan2(v, u)
    R = RX * 0.78
    petal = R * (0.58 + 0.42 * abs(math.cos(4 * t)))
    inner = R * (0.34 + 0.22 * abs(math.sin(4 * t)))  # between the outer petals
    if r < 0.16 * R:
        return GOLD
    if r < 0.2 * R:
        return GOLD_DARK
    if r < inner:
        return ROSE
    if r < petal - 0.9 * K:
        return WINE
    if r < petal:
        return GOLD_DARK
    return None


def sample(x, y):
    d = -min(x, y, W - x, H - y)  # to the picture's edge, negative inside
    u, v = x - W / 2, y - H / 2
    # the panel's own border: a cream rule and a gold one inside it
    if d > -1.6 * K:
        return DEEP
    if d > -2.5 * K:
        return CREAM
    if d > -3.8 * K:
        return DEEP
    if d > -4.8 * K:
        return GOLD
    e = ellipse_dist(u, v, RX, RY)
    if e > 2.6 * K:
        c = trellis(u, v)
        # a fan in each corner of the gold rule
        fx, fy = abs(u) - (W / 2 - 4.8 * K), abs(v) - (H / 2 - 4.8 * K)
        fr = math.hypot(fx, fy)
        if fx < 0 and fy < 0 and fr < 9.0 * K:
            ring = fr / (1.8 * K)
            c = DEEP if fr > 8.0 * K else (GOLD if (ring % 2.0) < 1.0 else WINE)
        return c
    if e > 1.6 * K:
        return DEEP
    if e > 0.0:
        return GOLD
    if e > -0.9 * K:
        return GOLD_DARK
    flower = rosette(u, v)
    return flower if flower else CREAM


def draw():
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(H):
        row = bytearray()
        for px in range(W):
            r = g = b = 0.0
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    c = sample(px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES)
                    r += c[0]
                    g += c[1]
                    b += c[2]
            row += bytes(int(math.floor(ch / n + 0.5)) for ch in (r, g, b))
        rows.append(bytes(row))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    args = ap.parse_args()
    folder = os.path.join(args.out, "CardBack")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Tarvin.png")
    write_png(path, W, H, draw())
    print(path)


if __name__ == "__main__":
    main()
