"""The pictures of a design: aces, court cards, jokers, backs, the overlay and
the frame of the number cards.  Every function draws one card cell onto a
canvas whose origin is the cell's top-left pixel, in that cell's own
coordinates (the card painter copies a cell to the same place on the card)."""
import math

from . import raster as R
from .shapes import suit_shape, text_shape

WHITE = (255, 255, 255)
INK = (38, 32, 30)
SKIN = (247, 217, 186)
GOLD = (218, 172, 62)
GOLD_DARK = (160, 118, 30)


class Style:
    """What sets one design apart from another."""

    def __init__(self, name, red, black, palettes, court_frame, court_bg, hair):
        self.name = name
        self.red = red
        self.black = black
        self.palettes = palettes  # suit -> (main, second)
        self.court_frame = court_frame
        self.court_bg = court_bg
        self.hair = hair  # rank -> colour

    def suit_colour(self, suit):
        return self.red if suit in (2, 3) else self.black


STANDARD = Style("Standard", red=(200, 16, 32), black=(16, 16, 20),
                 palettes={1: ((40, 104, 72), GOLD), 2: ((192, 38, 48), GOLD),
                           3: ((192, 38, 48), (44, 78, 160)), 4: ((40, 62, 138), GOLD)},
                 court_frame=(60, 60, 70), court_bg=WHITE,
                 hair={11: (120, 72, 36), 12: (204, 150, 64), 13: (214, 214, 220)})

PARLOUR = Style("Parlour", red=(168, 20, 44), black=(24, 26, 40),
                palettes={1: ((30, 110, 110), (226, 190, 110)), 2: ((150, 40, 70), (226, 190, 110)),
                          3: ((150, 40, 70), (70, 60, 130)), 4: ((70, 60, 130), (226, 190, 110))},
                court_frame=(120, 90, 40), court_bg=WHITE,
                hair={11: (70, 46, 30), 12: (120, 60, 30), 13: (150, 150, 160)})


class Geometry:
    """Where a card's parts go at one size (from the layout values)."""

    def __init__(self, W, H, T, corner_w, corner_h):
        self.W, self.H, self.T = W, H, T
        self.k = W / 71.0
        self.cw = corner_w
        self.ch = corner_h
        # the corner lettering: its centre within a tile and its widest ink
        # The lettering is centred in its tile, and the tile starts on the
        # card's edge (the index box is two columns narrower than a tile).
        self.index_cx = T / 2
        self.index_max_w = T - 4
        # the court picture's frame leaves the corner indices clear
        self.fx0 = self.index_cx + self.index_max_w / 2 + 1.0
        self.fx1 = W - self.fx0
        self.fy0 = round(0.055 * H) + 0.5
        self.fy1 = H - self.fy0


def _both_halves(cv, g, items):
    """Draws (polygons, colour) items on the top half and, turned through 180
    degrees, on the bottom half: a double-headed picture."""
    half = (g.H + 1) // 2
    cv.set_clip(0, 0, g.W, half)
    for polys, colour in items:
        cv.fill(polys, colour)
    cv.set_clip(0, g.H // 2, g.W, g.H)
    for polys, colour in items:
        cv.fill(R.rotate180(polys, g.W, g.H), colour)
    cv.reset_clip()


def _outlined(items, polys, colour, width):
    items.append((polys, colour))
    for p in polys:
        items.append((R.stroke(p, width, closed=True), INK))


def _frame(cv, g, style, double=False):
    k = g.k
    box = R.round_rect(g.fx0, g.fy0, g.fx1, g.fy1, 2.0 * k)
    cv.fill([box], style.court_frame)
    inner = R.round_rect(g.fx0 + 0.9 * k, g.fy0 + 0.9 * k, g.fx1 - 0.9 * k, g.fy1 - 0.9 * k, 1.4 * k)
    cv.fill([inner], style.court_bg)
    if double:
        cv.fill(R.stroke(R.round_rect(g.fx0 + 2.2 * k, g.fy0 + 2.2 * k, g.fx1 - 2.2 * k, g.fy1 - 2.2 * k, 1.2 * k),
                         0.6 * k, closed=True), GOLD)


def court(cv, g, style, rank, suit, double_frame=False):
    """A court card: the figure in a frame, double-headed."""
    _frame(cv, g, style, double_frame)
    k = g.k
    fw = g.fx1 - g.fx0
    fh = g.H / 2 - g.fy0

    def P(u, v):
        return (g.fx0 + u * fw, g.fy0 + v * fh)

    def poly(*uv):
        return [P(u, v) for (u, v) in uv]

    main, second = style.palettes[suit]
    line = 0.55 * k
    items = []
    # staff or sceptre behind the figure
    if rank == 13:
        items.append((R.stroke([P(0.83, 1.02), P(0.83, 0.22)], 1.5 * k), GOLD_DARK))
        _outlined(items, [R.circle(*P(0.83, 0.2), 2.0 * k)], GOLD, line)
        _outlined(items, [poly((0.80, 0.12), (0.83, 0.04), (0.86, 0.12))], GOLD, line * 0.8)
    elif rank == 11:
        items.append((R.stroke([P(0.84, 1.02), P(0.84, 0.16)], 1.2 * k), (120, 80, 40)))
        _outlined(items, [poly((0.84, 0.02), (0.93, 0.2), (0.84, 0.3), (0.76, 0.2))], (200, 205, 215), line)
    # shoulders and robe
    _outlined(items, [poly((0.2, 1.04), (0.08, 0.8), (0.1, 0.72), (0.27, 0.63), (0.73, 0.63), (0.9, 0.72),
                           (0.92, 0.8), (0.8, 1.04))], main, line)
    _outlined(items, [poly((0.4, 0.64), (0.6, 0.64), (0.64, 1.04), (0.36, 1.04))], second, line)
    for u0, u1 in ((0.4, 0.36), (0.6, 0.64)):
        items.append((R.stroke([P(u0, 0.66), P(u1, 1.04)], 0.9 * k), GOLD if second != GOLD else main))
    for i in range(3):
        v = 0.74 + 0.1 * i
        items.append(([R.circle(*P(0.5, v), 0.9 * k)], main))
    # sleeves with cuffs and hands
    for sgn in (-1, 1):
        items.append((R.stroke([P(0.5 + sgn * 0.3, 0.74), P(0.5 + sgn * 0.26, 0.96)], 0.8 * k), second))
    hand = (0.8, 0.9) if rank != 12 else (0.23, 0.86)
    _outlined(items, [R.circle(*P(*hand), 1.6 * k)], SKIN, line * 0.8)
    # hair behind the head
    hair = style.hair[rank]
    if rank == 12:
        _outlined(items, [R.ellipse(*P(0.5, 0.44), 0.2 * fw, 0.25 * fh)], hair, line)
    elif rank == 11:
        _outlined(items, [R.ellipse(*P(0.5, 0.4), 0.15 * fw, 0.2 * fh)], hair, line)
    # collar
    if rank == 13:
        _outlined(items, [R.ellipse(*P(0.5, 0.63), 0.24 * fw, 0.06 * fh)], WHITE, line)
        for du in (-0.14, -0.05, 0.05, 0.14):
            items.append(([R.circle(*P(0.5 + du, 0.63), 0.5 * k)], INK))
    elif rank == 12:
        _outlined(items, [R.ellipse(*P(0.5, 0.62), 0.2 * fw, 0.05 * fh)], GOLD, line)
    else:
        _outlined(items, [poly((0.36, 0.6), (0.64, 0.6), (0.5, 0.7))], WHITE, line)
    # neck and face
    items.append(([poly((0.45, 0.48), (0.55, 0.48), (0.55, 0.62), (0.45, 0.62))], SKIN))
    _outlined(items, [R.ellipse(*P(0.5, 0.4), 0.13 * fw, 0.155 * fh)], SKIN, line)
    if rank == 13:
        _outlined(items, [poly((0.385, 0.42), (0.615, 0.42), (0.6, 0.53), (0.5, 0.62), (0.4, 0.53))], hair, line)
        items.append((R.stroke([P(0.44, 0.47), P(0.5, 0.455), P(0.56, 0.47)], 0.8 * k), (150, 150, 160)))
    # eyes, nose, mouth
    eye = max(0.55, 0.75 * k)
    for u in (0.455, 0.545):
        items.append(([R.circle(*P(u, 0.385), eye)], INK))
        items.append((R.stroke([P(u - 0.03, 0.34), P(u + 0.03, 0.34)], 0.45 * k), INK))
    items.append((R.stroke([P(0.5, 0.39), P(0.49, 0.445), P(0.51, 0.45)], 0.4 * k), (170, 110, 90)))
    if rank != 13:
        items.append((R.stroke([P(0.47, 0.5), P(0.5, 0.51), P(0.53, 0.5)], 0.6 * k), (180, 40, 50)))
    # headwear
    if rank == 13:
        _outlined(items, [poly((0.35, 0.29), (0.35, 0.1), (0.425, 0.2), (0.5, 0.05), (0.575, 0.2),
                               (0.65, 0.1), (0.65, 0.29))], GOLD, line)
        items.append(([R.circle(*P(0.5, 0.24), 1.0 * k)], (200, 30, 40)))
        for u in (0.415, 0.585):
            items.append(([R.circle(*P(u, 0.25), 0.8 * k)], (40, 70, 170)))
    elif rank == 12:
        _outlined(items, [poly((0.385, 0.27), (0.4, 0.15), (0.45, 0.21), (0.5, 0.1), (0.55, 0.21), (0.6, 0.15),
                               (0.615, 0.27))], GOLD, line)
        items.append(([R.circle(*P(0.5, 0.215), 0.8 * k)], (200, 30, 40)))
        # a rose held at the left
        items.append((R.stroke([P(0.2, 1.02), P(0.22, 0.74)], 0.7 * k), (50, 120, 60)))
        items.append(([R.ellipse(*P(0.16, 0.86), 1.6 * k, 0.9 * k)], (60, 140, 70)))
        for a in range(5):
            ang = math.radians(a * 72 - 90)
            items.append(([R.circle(P(0.22, 0.72)[0] + 1.4 * k * math.cos(ang),
                                    P(0.22, 0.72)[1] + 1.4 * k * math.sin(ang), 1.3 * k)], (212, 48, 72)))
        items.append(([R.circle(*P(0.22, 0.72), 1.0 * k)], GOLD))
    else:
        _outlined(items, [poly((0.34, 0.33), (0.36, 0.2), (0.5, 0.13), (0.67, 0.17), (0.72, 0.29), (0.64, 0.31),
                               (0.5, 0.27), (0.38, 0.3))], main, line)
        items.append((R.stroke([P(0.36, 0.29), P(0.5, 0.255), P(0.66, 0.29)], 0.9 * k), second))
        pts = R.cubic(P(0.6, 0.2), P(0.72, 0.02), P(0.85, 0.02), P(0.9, 0.1), 12)
        items.append((R.stroke([P(0.6, 0.2)] + pts, 1.1 * k), second if second != main else GOLD))
    _both_halves(cv, g, items)
    cv.fill(R.stroke([(g.fx0 + 0.5 * k, g.H / 2), (g.fx1 - 0.5 * k, g.H / 2)], 0.7 * k), style.court_frame)


def ace(cv, g, style, suit):
    W, H, k = g.W, g.H, g.k
    colour = style.suit_colour(suit)
    if suit == 4:
        cv.fill([R.ellipse(W / 2, H / 2, 0.3 * W, 0.3 * W, 64)], (238, 236, 230))
        cv.fill(R.stroke(R.ellipse(W / 2, H / 2, 0.3 * W, 0.3 * W, 64), 0.6 * k, closed=True), GOLD_DARK)
        cv.fill(suit_shape(4, W / 2, H / 2, 0.42 * H), colour)
        cv.fill(suit_shape(4, W / 2, H / 2 - 0.02 * H, 0.12 * H), WHITE)
    else:
        cv.fill(suit_shape(suit, W / 2, H / 2, 0.27 * H), colour)


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.42
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [R.oriented(pts)]


def joker(cv, g, style, red):
    W, H, k = g.W, g.H, g.k
    colour = style.red if red else style.black
    second = GOLD if red else (150, 150, 160)
    _frame(cv, g, style)
    fw = g.fx1 - g.fx0
    fh = H / 2 - g.fy0

    def P(u, v):
        return (g.fx0 + u * fw, g.fy0 + v * fh)

    def poly(*uv):
        return [P(u, v) for (u, v) in uv]

    line = 0.55 * k
    items = []
    _outlined(items, [poly((0.1, 1.04), (0.16, 0.74), (0.5, 0.64), (0.84, 0.74), (0.9, 1.04))], colour, line)
    _outlined(items, [poly((0.5, 0.64), (0.84, 0.74), (0.9, 1.04), (0.5, 1.04))], second, line)
    # a ruff of points
    ruff = []
    for i in range(9):
        u = 0.26 + i * 0.06
        ruff += [(u, 0.62), (u + 0.03, 0.72)]
    _outlined(items, [poly(*(ruff + [(0.78, 0.62)]))], WHITE, line)
    _outlined(items, [R.ellipse(*P(0.5, 0.44), 0.13 * fw, 0.16 * fh)], SKIN, line)
    for u in (0.45, 0.55):
        items.append(([R.circle(*P(u, 0.42), max(0.55, 0.75 * k))], INK))
    items.append((R.stroke([P(0.44, 0.5), P(0.5, 0.54), P(0.56, 0.5)], 0.6 * k), (180, 40, 50)))
    # three-pointed cap with bells
    _outlined(items, [poly((0.36, 0.34), (0.5, 0.06), (0.64, 0.34))], colour, line)
    _outlined(items, [poly((0.37, 0.34), (0.14, 0.12), (0.22, 0.32))], second, line)
    _outlined(items, [poly((0.63, 0.34), (0.86, 0.12), (0.78, 0.32))], second, line)
    _outlined(items, [poly((0.36, 0.3), (0.64, 0.3), (0.64, 0.35), (0.36, 0.35))], second, line)
    for u, v in ((0.5, 0.05), (0.13, 0.11), (0.87, 0.11)):
        _outlined(items, [R.circle(*P(u, v), 1.3 * k)], GOLD, line * 0.8)
    _both_halves(cv, g, items)
    cv.fill(R.stroke([(g.fx0 + 0.5 * k, H / 2), (g.fx1 - 0.5 * k, H / 2)], 0.7 * k), style.court_frame)
    # the corner marks: a star in the top-left index box and its turned copy
    r = min(g.cw, g.ch) * 0.42
    cx, cy = 1 + g.cw / 2, 1 + r + 1.5 * k
    cv.fill(star(cx, cy, r), colour)
    cv.fill(R.rotate180(star(cx, cy, r), W, H), colour)


def number_frame(cv, g, style):
    """The background of the number cards (used when the design asks for it)."""
    k = g.k
    cv.fill(R.stroke(R.round_rect(g.fx0, g.fy0, g.fx1, g.fy1, 2.0 * k), 0.7 * k, closed=True), style.court_frame)
    cv.fill(R.stroke(R.round_rect(g.fx0 + 1.8 * k, g.fy0 + 1.8 * k, g.fx1 - 1.8 * k, g.fy1 - 1.8 * k, 1.4 * k),
                     0.45 * k, closed=True), GOLD)


def laurel(cv, g, colour=(70, 120, 60)):
    """A wreath round the middle of the card, laid over the ace of spades."""
    W, H, k = g.W, g.H, g.k
    r = 0.36 * W
    for sgn in (-1, 1):
        for i in range(9):
            a = math.radians(90 + sgn * (30 + i * 15))
            x, y = W / 2 + r * math.cos(a), H / 2 + r * 1.25 * math.sin(a)
            leaf = R.ellipse(0, 0, 2.4 * k, 1.0 * k, 16)
            t = a + math.pi / 2 * sgn * -1
            rot = [(x + px * math.cos(t) - py * math.sin(t), y + px * math.sin(t) + py * math.cos(t)) for px, py in leaf]
            cv.fill([R.oriented(rot)], colour)
    cv.fill(star(W / 2, H / 2 + r * 1.25, 2.2 * k), GOLD_DARK)


# ---- backs ---------------------------------------------------------------------

def _smooth(d):
    """Coverage of an edge at signed distance d (pixels; inside is negative)."""
    if d <= -0.5:
        return 1.0
    if d >= 0.5:
        return 0.0
    return 0.5 - d


def _mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def _rr_dist(x, y, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def _hash(i, j, seed):
    n = (i * 374761393 + j * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def _pattern(kind, x, y, W, H, k):
    u, v = x - W / 2, y - H / 2
    if kind in ("lattice-blue", "lattice-red"):
        base, lines = (((26, 50, 118), (150, 176, 230)) if kind == "lattice-blue"
                       else ((148, 24, 40), (236, 170, 170)))
        s = 6.0 * k
        d1 = abs(((u + v) % s) - s / 2) / math.sqrt(2)
        d2 = abs(((u - v) % s) - s / 2) / math.sqrt(2)
        d = min(d1, d2)
        c = _mix(base, lines, _smooth(d - 0.45 * k) * 0.85)
        dot = math.hypot(((u + s / 2) % s) - s / 2, ((v) % s) - s / 2)
        return _mix(c, (250, 250, 255), _smooth(dot - 0.9 * k))
    if kind == "rings":
        base, gold = (18, 92, 64), (220, 188, 96)
        s = 9.0 * k
        gx, gy = (u % s) - s / 2, (v % s) - s / 2
        d = abs(math.hypot(gx, gy) - 3.2 * k)
        c = _mix(base, gold, _smooth(d - 0.5 * k))
        gx2, gy2 = ((u + s / 2) % s) - s / 2, ((v + s / 2) % s) - s / 2
        return _mix(c, (140, 200, 160), _smooth(math.hypot(gx2, gy2) - 0.9 * k))
    if kind == "tartan":
        base = (24, 62, 46)
        c = base
        p = 16.0 * k
        for coord in (u, v):
            m = abs((coord % p) - p / 2)
            c = _mix(c, (150, 28, 36), 0.55 * _smooth(m - 2.6 * k))
            c = _mix(c, (12, 28, 60), 0.45 * _smooth(abs(m - 6.0 * k) - 0.9 * k))
            c = _mix(c, (230, 200, 90), 0.8 * _smooth(abs(m - 4.2 * k) - 0.25 * k))
        return c
    if kind == "sunburst":
        r = math.hypot(u, v / 1.0)
        a = math.atan2(v, u)
        wedge = (a / (2 * math.pi) * 32) % 1.0
        t = _smooth((abs(wedge - 0.5) - 0.25) * r * 0.4)
        c = _mix((122, 20, 36), (168, 44, 50), t)
        c = _mix(c, GOLD, _smooth(abs(r - 0.3 * W) - 0.9 * k))
        c = _mix(c, (122, 20, 36), _smooth(r - 0.3 * W + 1.0 * k))
        c = _mix(c, GOLD, _smooth(abs(r - 0.2 * W) - 0.5 * k))
        c = _mix(c, (236, 208, 120), _smooth(r - 0.07 * W))
        return c
    if kind == "waves":
        s = 5.0 * k
        z = v + 1.6 * k * math.sin(u / (2.2 * k))
        band = (z / s) % 1.0
        c = _mix((14, 82, 96), (32, 140, 146), _smooth((abs(band - 0.5) - 0.25) * s))
        return _mix(c, (200, 236, 232), 0.9 * _smooth(abs(band - 0.5) * s - 0.3 * k))
    if kind == "fans":
        s = 10.0 * k
        row = math.floor(v / (s / 2))
        off = s / 2 if row % 2 else 0.0
        cx = math.floor((u + off) / s) * s + s / 2 - off
        cy = (row + 1) * (s / 2)
        d = math.hypot(u - cx, v - cy)
        ring = (d / (1.3 * k)) % 2.0
        c = _mix((22, 22, 30), (205, 168, 82), 0.85 * _smooth((abs(ring - 1.0) - 0.35) * 1.3 * k))
        return c
    if kind == "harlequin":
        s = 8.0 * k
        a, b = (u + v) / s, (u - v) / s
        cell = (math.floor(a) + math.floor(b)) % 2
        c = (44, 64, 138) if cell else (78, 108, 178)
        da = abs((a % 1.0) - 0.5) * s / math.sqrt(2)
        db = abs((b % 1.0) - 0.5) * s / math.sqrt(2)
        edge = min(s / math.sqrt(8) - da, s / math.sqrt(8) - db)
        return _mix(c, (218, 186, 104), _smooth(edge - 0.35 * k))
    if kind == "chevron":
        s = 7.0 * k
        z = v + abs(((u / (6 * k)) % 2.0) - 1.0) * 4 * k
        band = (z / s) % 1.0
        t = _smooth((abs(band - 0.5) - 0.25) * s)
        return _mix((236, 222, 192), (168, 78, 40), t)
    if kind == "polka":
        s = 7.0 * k
        row = math.floor(v / s)
        off = s / 2 if row % 2 else 0.0
        gx = ((u + off) % s) - s / 2
        gy = (v % s) - s / 2
        return _mix((108, 24, 46), (226, 156, 176), _smooth(math.hypot(gx, gy) - 1.6 * k))
    if kind == "pinstripe":
        s = 4.0 * k
        d = abs(((u - v * 0.5) % s) - s / 2)
        c = _mix((44, 48, 56), (150, 156, 168), 0.7 * _smooth(d - 0.3 * k))
        r = math.hypot(u, v)
        c = _mix(c, (44, 48, 56), _smooth(r - 0.24 * W))
        c = _mix(c, (206, 176, 100), _smooth(abs(r - 0.24 * W) - 0.6 * k))
        c = _mix(c, (206, 176, 100), _smooth(abs(r - 0.18 * W) - 0.35 * k))
        return c
    if kind == "starlight":
        c = _mix((14, 22, 56), (34, 46, 96), max(0.0, min(1.0, 0.5 + v / H)))
        s = 6.0 * k
        i, j = math.floor(x / s), math.floor(y / s)
        for di in (0, 1):
            for dj in (0, 1):
                ii, jj = i + di - 1 + 1, j + dj - 1 + 1
                h = _hash(ii, jj, 7)
                sx, sy = (ii + _hash(ii, jj, 3)) * s, (jj + _hash(ii, jj, 5)) * s
                rad = (0.25 + 0.6 * h * h) * k
                c = _mix(c, (250, 246, 220), _smooth(math.hypot(x - sx, y - sy) - rad))
        mx, my = W * 0.5, H * 0.5
        moon = _smooth(math.hypot(x - mx, y - my) - 0.16 * W)
        bite = _smooth(math.hypot(x - mx - 0.07 * W, y - my + 0.04 * W) - 0.14 * W)
        return _mix(c, (246, 230, 170), moon * (1 - bite))
    raise ValueError(kind)


BACKS = {
    "Standard": [("Royal Lattice", "lattice-blue"), ("Crimson Lattice", "lattice-red"),
                 ("Emerald Rings", "rings"), ("Highland Tartan", "tartan"),
                 ("Sunburst", "sunburst"), ("Sea Waves", "waves")],
    "Parlour": [("Deco Fans", "fans"), ("Harlequin", "harlequin"), ("Autumn Chevrons", "chevron"),
                ("Rose Polka", "polka"), ("Pinstripe Medal", "pinstripe"), ("Starlight", "starlight")],
}


def back(cv, g, kind):
    """One back: a white margin round a rounded panel of the pattern."""
    W, H, k = g.W, g.H, g.k
    m = max(2.0, round(3.2 * k))
    r = 3.0 * k
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            px, py = x + 0.5, y + 0.5
            d = _rr_dist(px, py, m, m, W - m, H - m, r)
            if d >= 0.5:
                continue
            c = _pattern(kind, px, py, W, H, k)
            edge = abs(d + 1.1 * k)
            c = _mix(c, (250, 248, 240), 0.8 * _smooth(edge - 0.35 * k))
            cov = _smooth(d)
            k0 = y * cv.w + x
            base = (cv.r[k0], cv.g[k0], cv.b[k0])
            out = _mix(base, c, cov)
            cv.r[k0], cv.g[k0], cv.b[k0] = out
