"""A small anti-aliased polygon rasteriser on RGB float canvases.

Shapes are lists of closed polygons (lists of (x, y) points, pixel units,
y down); they are filled with the non-zero winding rule, so overlapping
shapes of one orientation unite.  Coverage is exact across each sub-scanline
and sampled SUB times down each pixel row.  Everything is plain arithmetic on
Python floats, so a run gives the same bytes every time."""
import math

SUB = 5


class Canvas:
    def __init__(self, width, height, rgb=(255, 255, 255)):
        self.w = width
        self.h = height
        n = width * height
        self.r = [float(rgb[0])] * n
        self.g = [float(rgb[1])] * n
        self.b = [float(rgb[2])] * n
        self.ink = [0.0] * n  # highest coverage laid on each pixel
        self.clip = (0, 0, width, height)

    def set_clip(self, x0, y0, x1, y1):
        self.clip = (max(0, x0), max(0, y0), min(self.w, x1), min(self.h, y1))

    def reset_clip(self):
        self.clip = (0, 0, self.w, self.h)

    def fill(self, polys, rgb, opacity=1.0):
        cov = coverage(polys, self.clip)
        cr, cg, cb = float(rgb[0]), float(rgb[1]), float(rgb[2])
        w = self.w
        R, G, B, I = self.r, self.g, self.b, self.ink
        for y, x0, row in cov:
            base = y * w + x0
            for i, a in enumerate(row):
                if a <= 0.0:
                    continue
                a *= opacity
                if a > 1.0:
                    a = 1.0
                k = base + i
                R[k] += (cr - R[k]) * a
                G[k] += (cg - G[k]) * a
                B[k] += (cb - B[k]) * a
                if a > I[k]:
                    I[k] = a

    def put(self, x, y, rgb):
        k = y * self.w + x
        self.r[k], self.g[k], self.b[k] = float(rgb[0]), float(rgb[1]), float(rgb[2])

    def get(self, x, y):
        k = y * self.w + x
        return (q(self.r[k]), q(self.g[k]), q(self.b[k]))

    def rect(self, x0, y0, x1, y1, rgb):
        """Fills whole pixels x0..x1-1, y0..y1-1 without blending."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, rgb)

    def blit(self, src, sx, sy, w, h, dx, dy):
        for j in range(h):
            for i in range(w):
                ks = (sy + j) * src.w + sx + i
                kd = (dy + j) * self.w + dx + i
                self.r[kd], self.g[kd], self.b[kd] = src.r[ks], src.g[ks], src.b[ks]

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray(self.w * 3)
            k = y * self.w
            for x in range(self.w):
                row[3 * x] = q(self.r[k + x])
                row[3 * x + 1] = q(self.g[k + x])
                row[3 * x + 2] = q(self.b[k + x])
            out.append(bytes(row))
        return out


def q(v):
    v = int(math.floor(v + 0.5))
    return 0 if v < 0 else 255 if v > 255 else v


def coverage(polys, clip):
    """[(y, x0, [coverage of pixels x0..])] for the pixel rows the shapes touch."""
    cx0, cy0, cx1, cy1 = clip
    edges = []
    ymin, ymax, xmin, xmax = 1e9, -1e9, 1e9, -1e9
    for poly in polys:
        n = len(poly)
        for i in range(n):
            xa, ya = poly[i]
            xb, yb = poly[(i + 1) % n]
            if ya == yb:
                continue
            if ya < yb:
                edges.append((ya, yb, xa, (xb - xa) / (yb - ya), 1))
            else:
                edges.append((yb, ya, xb, (xa - xb) / (ya - yb), -1))
            ymin = min(ymin, ya, yb)
            ymax = max(ymax, ya, yb)
            xmin = min(xmin, xa, xb)
            xmax = max(xmax, xa, xb)
    if not edges:
        return []
    py0 = max(cy0, int(math.floor(ymin)))
    py1 = min(cy1, int(math.ceil(ymax)))
    px0 = max(cx0, int(math.floor(xmin)))
    px1 = min(cx1, int(math.ceil(xmax)) + 1)
    if py0 >= py1 or px0 >= px1:
        return []
    edges.sort(key=lambda e: e[0])
    out = []
    nxt = 0
    active = []
    span = px1 - px0
    wsub = 1.0 / SUB
    for py in range(py0, py1):
        row = [0.0] * span
        touched = False
        for s in range(SUB):
            y = py + (s + 0.5) * wsub
            while nxt < len(edges) and edges[nxt][0] <= y:
                active.append(edges[nxt])
                nxt += 1
            active = [e for e in active if e[1] > y]
            xs = []
            for (ya, yb, xa, slope, d) in active:
                if ya <= y:
                    xs.append((xa + (y - ya) * slope, d))
            if not xs:
                continue
            xs.sort()
            wind = 0
            start = 0.0
            for x, d in xs:
                before = wind
                wind += d
                if before == 0 and wind != 0:
                    start = x
                elif before != 0 and wind == 0:
                    touched = _add_span(row, start - px0, x - px0, span, wsub) or touched
        if touched:
            out.append((py, px0, row))
    return out


def _add_span(row, a, b, n, weight):
    if b <= 0 or a >= n or b <= a:
        return False
    if a < 0:
        a = 0.0
    if b > n:
        b = float(n)
    ia = int(a)
    ib = int(b)
    if ia == ib:
        row[ia] += (b - a) * weight
        return True
    row[ia] += (ia + 1 - a) * weight
    for i in range(ia + 1, min(ib, n)):
        row[i] += weight
    if ib < n:
        row[ib] += (b - ib) * weight
    return True


# ---- geometry helpers ----------------------------------------------------

def area(poly):
    s = 0.0
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return s / 2.0


def oriented(poly, positive=True):
    """The polygon with a chosen orientation, so that unions fill solid."""
    if (area(poly) > 0) != positive:
        return list(reversed(poly))
    return poly


def ellipse(cx, cy, rx, ry, n=None):
    if n is None:
        n = max(12, min(96, int(4 * (rx + ry))))
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def circle(cx, cy, r, n=None):
    return ellipse(cx, cy, r, r, n)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def round_rect(x0, y0, x1, y1, r):
    pts = []
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(7):
            a = math.radians(a0 + 15 * i)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_points(cx, cy, rx, ry, a0, a1, n=None):
    """Points along an ellipse from angle a0 to a1 (degrees, y down: 90 is below)."""
    if n is None:
        n = max(6, int(abs(a1 - a0) / 360.0 * 4 * (rx + ry) * 1.0) + 4)
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def cubic(p0, p1, p2, p3, n=16):
    out = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def path(start, *segments, n=16):
    """start point, then segments: a point (line) or a triple of points (cubic)."""
    pts = [start]
    for seg in segments:
        if isinstance(seg[0], tuple):
            pts.extend(cubic(pts[-1], seg[0], seg[1], seg[2], n))
        else:
            pts.append(seg)
    return pts


def stroke(points, width, closed=False):
    """A polyline of the given width with round joins and caps, as polygons."""
    hw = width / 2.0
    polys = []
    pts = list(points)
    if closed:
        pts = pts + [pts[0]]
    nseg = max(8, min(48, int(width * 3)))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        if ln < 1e-9:
            continue
        nx, ny = -dy / ln * hw, dx / ln * hw
        polys.append(oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    for (x, y) in (pts if not closed else pts[:-1]):
        polys.append(oriented(circle(x, y, hw, nseg)))
    return polys


def transform(polys, fn):
    return [[fn(x, y) for (x, y) in p] for p in polys]


def affine(polys, sx, sy, tx, ty):
    return [[(x * sx + tx, y * sy + ty) for (x, y) in p] for p in polys]


def rotate180(polys, w, h):
    """Turns shapes through 180 degrees within a w x h area (continuous coordinates)."""
    return [[(w - x, h - y) for (x, y) in p] for p in polys]


def bbox(polys):
    xs = [x for p in polys for (x, _) in p]
    ys = [y for p in polys for (_, y) in p]
    return min(xs), min(ys), max(xs), max(ys)
