"""The suit symbols and the index lettering, drawn from outlines and strokes
in a unit box and scaled to pixels by the caller."""
import math

from .raster import arc_points, circle, ellipse, oriented, path, stroke, affine, bbox

# ---- suits (unit box, y down) ----------------------------------------------


def heart():
    p = path((0.5, 1.0),
             ((0.40, 0.86), (0.0, 0.64), (0.0, 0.31)),
             ((0.0, 0.12), (0.13, 0.0), (0.27, 0.0)),
             ((0.39, 0.0), (0.47, 0.07), (0.5, 0.19)),
             ((0.53, 0.07), (0.61, 0.0), (0.73, 0.0)),
             ((0.87, 0.0), (1.0, 0.12), (1.0, 0.31)),
             ((1.0, 0.64), (0.60, 0.86), (0.5, 1.0)))
    return [oriented(p[:-1])]


def diamond():
    p = path((0.5, 0.0),
             ((0.62, 0.18), (0.74, 0.33), (0.86, 0.5)),
             ((0.74, 0.67), (0.62, 0.82), (0.5, 1.0)),
             ((0.38, 0.82), (0.26, 0.67), (0.14, 0.5)),
             ((0.26, 0.33), (0.38, 0.18), (0.5, 0.0)))
    return [oriented(p[:-1])]


def _stem(top=0.62, flare=0.17):
    p = path((0.5 - 0.035, top),
             ((0.49, 0.84), (0.44, 0.95), (0.5 - flare, 1.0)),
             (0.5 + flare, 1.0),
             ((0.56, 0.95), (0.51, 0.84), (0.5 + 0.035, top)))
    return oriented(p)


def spade():
    p = path((0.5, 0.0),
             ((0.60, 0.16), (1.0, 0.34), (1.0, 0.59)),
             ((1.0, 0.75), (0.88, 0.84), (0.74, 0.84)),
             ((0.63, 0.84), (0.55, 0.79), (0.5, 0.72)),
             ((0.45, 0.79), (0.37, 0.84), (0.26, 0.84)),
             ((0.12, 0.84), (0.0, 0.75), (0.0, 0.59)),
             ((0.0, 0.34), (0.40, 0.16), (0.5, 0.0)))
    return [oriented(p[:-1]), _stem(0.66, 0.18)]


def club():
    r = 0.235
    return [oriented(circle(0.5, 0.245, r, 40)), oriented(circle(0.245, 0.585, r, 40)),
            oriented(circle(0.755, 0.585, r, 40)),
            oriented([(0.5, 0.35), (0.33, 0.62), (0.67, 0.62)]), _stem(0.55, 0.18)]


# At a few pixels high the full club and spade blur into one blob: the small
# forms exaggerate what tells them apart, the club's three round lobes with a
# narrow waist under the top one, and the spade's sharp point widening
# straight down to its shoulders.
def small_club():
    r = 0.21
    return [oriented(circle(0.5, 0.21, r, 32)), oriented(circle(0.21, 0.64, r, 32)),
            oriented(circle(0.79, 0.64, r, 32)),
            oriented([(0.46, 0.30), (0.54, 0.30), (0.56, 0.66), (0.44, 0.66)]), _stem(0.6, 0.2)]


def small_spade():
    p = [(0.5, 0.0), (1.0, 0.56), (1.0, 0.70), (0.88, 0.80), (0.62, 0.80), (0.5, 0.72),
         (0.38, 0.80), (0.12, 0.80), (0.0, 0.70), (0.0, 0.56)]
    return [oriented(p), _stem(0.66, 0.2)]


SUITS = {1: club, 2: diamond, 3: heart, 4: spade}
SMALL_SUITS = {1: small_club, 4: small_spade}
# below this ink height (pixels) the club and spade take their small forms
SMALL_SUIT_H = 10
# width / height of each symbol's ink
ASPECT = {1: 1.0, 2: 0.74, 3: 1.0, 4: 1.0}


def suit_shape(suit, cx, cy, height, small=False):
    """The suit symbol with its ink box centred on (cx, cy), height pixels high;
    with small, the form drawn for a few pixels where the suit has one."""
    shape = (SMALL_SUITS.get(suit, SUITS[suit]) if small else SUITS[suit])()
    x0, y0, x1, y1 = bbox(shape)
    s = height / (y1 - y0)
    return affine(shape, s, s, cx - (x0 + x1) / 2 * s, cy - (y0 + y1) / 2 * s)


def suit_width(suit, height):
    shape = SUITS[suit]()
    x0, y0, x1, y1 = bbox(shape)
    return (x1 - x0) / (y1 - y0) * height


# ---- lettering ---------------------------------------------------------------
# Each glyph: (advance width, list of strokes); a stroke is a list of points
# of its centre line in a box one unit high (0 top, 1 baseline).

def _arc(cx, cy, rx, ry, a0, a1):
    return arc_points(cx, cy, rx, ry, a0, a1, max(8, int(abs(a1 - a0) / 12)))


def _glyphs():
    g = {}
    g["0"] = (0.56, [_arc(0.28, 0.5, 0.28, 0.5, 0, 360)])
    g["1"] = (0.36, [[(0.02, 0.2), (0.26, 0.0), (0.26, 1.0)]])
    g["2"] = (0.56, [_arc(0.28, 0.27, 0.27, 0.27, 195, 365) +
                     [(0.0, 1.0), (0.57, 1.0)]])
    g["3"] = (0.56, [_arc(0.27, 0.25, 0.25, 0.25, 205, 450) + _arc(0.27, 0.73, 0.29, 0.27, 270, 515)])
    g["4"] = (0.6, [[(0.44, 1.0), (0.44, 0.0), (0.0, 0.7), (0.6, 0.7)]])
    g["5"] = (0.56, [[(0.52, 0.0), (0.07, 0.0), (0.03, 0.45)] + _arc(0.28, 0.68, 0.28, 0.32, 225, 505)])
    g["6"] = (0.56, [_arc(0.56, 0.62, 0.54, 0.62, 255, 180) + _arc(0.28, 0.7, 0.28, 0.3, 180, 540)])
    g["7"] = (0.56, [[(0.0, 0.0), (0.56, 0.0), (0.18, 1.0)]])
    g["8"] = (0.56, [_arc(0.28, 0.245, 0.24, 0.245, 0, 360), _arc(0.28, 0.735, 0.28, 0.265, 0, 360)])
    g["9"] = (0.56, [[(0.56 - x, 1.0 - y) for (x, y) in s] for s in g["6"][1]])
    g["A"] = (0.64, [[(0.0, 1.0), (0.32, 0.0), (0.64, 1.0)], [(0.12, 0.66), (0.52, 0.66)]])
    g["J"] = (0.46, [[(0.44, 0.0), (0.44, 0.72)] + _arc(0.23, 0.72, 0.21, 0.28, 0, 165)])
    g["Q"] = (0.62, [_arc(0.31, 0.5, 0.31, 0.5, 0, 360), [(0.36, 0.74), (0.66, 1.06)]])
    g["K"] = (0.58, [[(0.0, 0.0), (0.0, 1.0)], [(0.56, 0.0), (0.0, 0.62)], [(0.18, 0.45), (0.58, 1.0)]])
    g["B"] = (0.55, [[(0.0, 0.5), (0.0, 0.0), (0.25, 0.0)] + _arc(0.25, 0.25, 0.25, 0.25, 270, 450) + [(0.0, 0.5)],
                     [(0.0, 0.5), (0.0, 1.0), (0.28, 1.0)] + _arc(0.28, 0.75, 0.27, 0.25, 90, -90) + [(0.0, 0.5)]])
    g["D"] = (0.58, [[(0.2, 0.0), (0.0, 0.0), (0.0, 1.0), (0.2, 1.0)] + _arc(0.2, 0.5, 0.38, 0.5, 90, -90)])
    g["V"] = (0.62, [[(0.0, 0.0), (0.31, 1.0), (0.62, 0.0)]])
    g["H"] = (0.56, [[(0.0, 0.0), (0.0, 1.0)], [(0.56, 0.0), (0.56, 1.0)], [(0.0, 0.5), (0.56, 0.5)]])
    g["E"] = (0.5, [[(0.5, 0.0), (0.0, 0.0), (0.0, 1.0), (0.5, 1.0)], [(0.0, 0.5), (0.4, 0.5)]])
    g["F"] = (0.5, [[(0.5, 0.0), (0.0, 0.0), (0.0, 1.0)], [(0.0, 0.49), (0.4, 0.49)]])
    g["n"] = (0.46, [[(0.0, 0.4), (0.0, 1.0)], _arc(0.23, 0.63, 0.23, 0.21, 180, 360) + [(0.46, 1.0)]])
    g["T"] = (0.6, [[(0.0, 0.0), (0.6, 0.0)], [(0.3, 0.0), (0.3, 1.0)]])
    g["R"] = (0.58, [[(0.0, 1.0), (0.0, 0.0), (0.28, 0.0)] + _arc(0.28, 0.25, 0.25, 0.25, 270, 450) + [(0.0, 0.5)],
                     [(0.24, 0.5), (0.58, 1.0)]])
    g["O"] = (0.64, [_arc(0.32, 0.5, 0.32, 0.5, 0, 360)])
    # The Cyrillic De of the Russian notation, with its feet below the line.
    g["Д"] = (0.66, [[(0.14, 0.84), (0.22, 0.45), (0.24, 0.0), (0.56, 0.0), (0.56, 0.84)],
                     [(0.0, 1.08), (0.0, 0.84), (0.66, 0.84), (0.66, 1.08)]])
    return g


GLYPHS = _glyphs()
WEIGHT = 0.24  # stroke width for one unit of height


def text_shape(text, x0, top, height, max_width=None, weight=WEIGHT, gap=0.14, centre=None):
    """The lettering of text, its strokes' ink height `height` pixels.
    Returns (polygons, ink width).  With centre, the ink is centred on it."""
    s = height / (1.0 + weight)  # unit height in pixels
    adv = [GLYPHS[c][0] for c in text]
    total = sum(adv) + gap * (len(text) - 1)
    ink_w = (total + weight) * s
    sx = 1.0
    if max_width is not None and ink_w > max_width:
        sx = (max_width - weight * s) / (total * s)
        ink_w = max_width
    if centre is not None:
        x0 = centre - ink_w / 2
    polys = []
    pen = 0.0
    half = weight * s / 2
    for c, a in zip(text, adv):
        for st in GLYPHS[c][1]:
            pts = [(x0 + half + (pen + x) * s * sx, top + half + y * s) for (x, y) in st]
            polys.extend(stroke(pts, weight * s))
        pen += a + gap
    return polys, ink_w
