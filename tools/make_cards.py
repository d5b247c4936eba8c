#!/usr/bin/env python3
"""Draws the card designs of the game from code alone and writes them into
the data folder: for each design and card size 1..4 an image sheet, a layout
file and an alternate backs picture.

    python3 tools/make_cards.py [--out FOLDER]   (default: assets/Cards)

The sheet of a size is 5 x 6 card cells (aces and courts, jokers, the six
backs, the overlay and the number-card frame) with a grid of small tiles in
its fifth column: corner glyphs of every index notation, pips and suit
symbols.  Its top-left pixel is the key colour (transparent in tiles and the
overlay) and the next one the marker colour (a tile with the marker in its
top-right pixel is one column narrower).  Running the script again gives the
same bytes."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402
from cardgen import art  # noqa: E402
from cardgen import raster as R  # noqa: E402
from cardgen.shapes import SMALL_SUIT_H, suit_shape, suit_width, text_shape  # noqa: E402

KEY = (255, 0, 255)
MARKER = (0, 255, 0)
GRID = (200, 200, 200)

SIZES = {1: (57, 77, 13), 2: (71, 96, 16), 3: (89, 120, 20), 4: (111, 149, 26)}

# Glyph tiles (column, row) of the black glyphs; red ones are two columns on.
GLYPH_TILES = {
    (0, 0): "2", (1, 0): "3", (0, 1): "4", (1, 1): "5", (0, 2): "6", (1, 2): "7", (0, 3): "8", (1, 3): "9",
    (0, 4): "10", (1, 4): "J", (0, 5): "Q", (1, 5): "K", (0, 6): "A", (0, 7): "R", (1, 7): "B",
    (1, 9): "D", (0, 10): "V", (1, 10): "H", (0, 11): "E", (1, 11): "F", (0, 12): "Kn", (1, 12): "T",
    (0, 13): "Д", (1, 13): "1", (0, 14): "11", (1, 14): "12", (0, 15): "13",
}

DESIGNS = {
    "Standard": dict(style=art.STANDARD, sheet="standard-sheet", corners=2, card_frame=0, picture_sym=0,
                     fixed_jokers=0, overlay=(0, 0), side=(1, 1, 1)),
    "Parlour": dict(style=art.PARLOUR, sheet="parlour-sheet", corners=4, card_frame=1, picture_sym=1,
                    fixed_jokers=1, overlay=(1, 4), side=(3, 3, 3)),
}


def r2(x):
    """Nearest integer, halves to the even neighbour, as the game rounds."""
    return int(round(x))


def layout_values(size, design):
    W, H, T = SIZES[size]
    d = DESIGNS[design]
    v = {}
    # corner index: glyph above the small suit, centred in a box one tile wide
    glyph_h = r2(0.112 * H)
    suit_h = r2(0.088 * H)
    num_y = r2(0.045 * H) - 1
    suit_y = num_y + 1 + glyph_h + max(2, r2(0.022 * H))
    v["CornerWidth"] = T - 2
    v["CardIndNumY"] = num_y
    v["CardIndSuitY"] = suit_y
    v["CornerHeight"] = suit_y + suit_h + 1
    # pips: narrow tiles (T - 1 wide) so that the middle column is centred
    D = T - 1
    x_left = r2(0.318 * W - D / 2)
    v["PipSuitX"] = x_left + T // 2
    pip_h = r2(0.125 * H)
    y_top = r2(0.098 * H - (T - pip_h) / 2)
    v["PipSuitY"] = y_top + T // 2 - 2
    yT = v["PipSuitY"] - T // 2 + 2
    yB = H - v["PipSuitY"] - T // 2 - 3
    dd = yB - yT
    adj = r2(H / 2 - T / 2 - (yT - 1 + dd // 2))
    v["CentPipAdjY"] = (adj, adj, adj, adj)
    # court suit symbol beside the head, inside the frame
    g = art.Geometry(W, H, T, v["CornerWidth"], v["CornerHeight"])
    fw = g.fx1 - g.fx0
    cx = g.fx0 + 0.17 * fw
    cy = g.fy0 + 0.15 * (H / 2 - g.fy0) + 1.5
    xP = r2(cx - T / 2)
    yP = r2(cy - T / 2)
    v["PicSuitX"] = xP + T // 2
    v["PicSuitY"] = yP + 1 + T // 2
    v["PicSuitSide"] = d["side"]
    v["RightPicOffset"] = (0, 0, 0, 0)
    v["Corners"] = d["corners"]
    v["PictureSym"] = d["picture_sym"]
    v["CardFrame"] = d["card_frame"]
    v["CardOverlay"] = d["overlay"]
    v["FixedJokers"] = d["fixed_jokers"]
    v["_glyph_h"] = glyph_h
    v["_suit_h"] = suit_h
    v["_pip_h"] = pip_h
    v["_geometry"] = g
    return v


def layout_text(size, design, v):
    W, H, T = SIZES[size]
    d = DESIGNS[design]
    names = [n for n, _ in art.BACKS[design]]
    lines = [
        "' Card design \"%s\", %s cards (%d x %d)." % (design, ["Small", "Regular", "Large", "Extra Large"][size - 1],
                                                      W, H),
        "' Made by tools/make_cards.py; edit the script, not this file.",
        "DeckName = %s" % design,
        "DeckSizeMake = %d" % size,
    ]
    lines += ["BackName%d = %s" % (i + 1, n) for i, n in enumerate(names)]
    lines += [
        "ImageSource = Cards",
        "ImageFile = %s%d.png" % (d["sheet"], size),
        "PipSuitX = %d" % v["PipSuitX"],
        "PipSuitY = %d" % v["PipSuitY"],
        "PicSuitX = %d" % v["PicSuitX"],
        "PicSuitY = %d" % v["PicSuitY"],
        "Corners = %d" % v["Corners"],
        "CornerWidth = %d" % v["CornerWidth"],
        "CornerHeight = %d" % v["CornerHeight"],
        "CardIndSuitY = %d" % v["CardIndSuitY"],
        "CardIndNumY = %d" % v["CardIndNumY"],
        "CentPipAdjY = %d, %d, %d, %d" % v["CentPipAdjY"],
        "PicSuitSide = %d, %d, %d" % v["PicSuitSide"],
        "RightPicOffset = %d, %d, %d, %d" % v["RightPicOffset"],
        "PictureSym = %d" % v["PictureSym"],
        "CardFrame = %d" % v["CardFrame"],
        "CardOverlay = %d, %d" % v["CardOverlay"],
        "FixedJokers = %d" % v["FixedJokers"],
    ]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def keyed(tile, T, narrow=False):
    """Uninked pixels of a tile become the key colour."""
    for y in range(T):
        for x in range(T):
            if tile.ink[y * T + x] < 1.0 / 255.0:
                tile.put(x, y, KEY)
    if narrow:
        tile.put(T - 1, 0, MARKER)


def draw_sheet(size, design, v, backs_cache):
    W, H, T = SIZES[size]
    d = DESIGNS[design]
    style = d["style"]
    g = v["_geometry"]
    sheet = R.Canvas(5 * W, 6 * H, art.WHITE)

    def cell(c, r, painter):
        cv = R.Canvas(W, H, art.WHITE)
        painter(cv)
        sheet.blit(cv, 0, 0, W, H, c * W, r * H)

    for s in range(1, 5):
        cell(0, s - 1, lambda cv, s=s: art.ace(cv, g, style, s))
        for rank in (11, 12, 13):
            cell(rank - 10, s - 1, lambda cv, s=s, rank=rank: art.court(cv, g, style, rank, s,
                                                                        double_frame=d["card_frame"] == 1))
    cell(0, 4, lambda cv: art.joker(cv, g, style, True))
    cell(1, 4, lambda cv: art.joker(cv, g, style, False))
    back_cells = [(2, 4), (3, 4), (0, 5), (1, 5), (2, 5), (3, 5)]
    for (c, r), (_, kind) in zip(back_cells, art.BACKS[design]):
        key = (size, kind)
        if key not in backs_cache:
            cv = R.Canvas(W, H, art.WHITE)
            art.back(cv, g, kind)
            backs_cache[key] = cv
        sheet.blit(backs_cache[key], 0, 0, W, H, c * W, r * H)

    # overlay (4, 4): key colour except the design's ornament
    ov = R.Canvas(W, H, art.WHITE)
    if d["overlay"] != (0, 0):
        art.laurel(ov, g)
    for y in range(H):
        for x in range(W):
            if ov.ink[y * W + x] < 1.0 / 255.0:
                ov.put(x, y, KEY)
    sheet.blit(ov, 0, 0, W, H, 4 * W, 4 * H)
    fr = R.Canvas(W, H, art.WHITE)
    if d["card_frame"] == 1:
        art.number_frame(fr, g, style)
    sheet.blit(fr, 0, 0, W, H, 4 * W, 5 * H)

    # the tile grid of column 4, rows 0..3 of cells
    P = T + 1
    x0 = 4 * W
    sheet.rect(x0, 0, 5 * W, 4 * H, GRID)
    for tr in range(21):
        for tc in range(4):
            sheet.rect(x0 + 1 + tc * P, tr * P + 1, x0 + 1 + tc * P + T, tr * P + 1 + T, KEY)

    def put_tile(tc, tr, tile):
        sheet.blit(tile, 0, 0, T, T, x0 + 1 + tc * P, tr * P + 1)

    glyph_h = v["_glyph_h"]
    for (tc, tr), text in GLYPH_TILES.items():
        for red in (False, True):
            tile = R.Canvas(T, T, art.WHITE)
            polys, _ = text_shape(text, 0, 1.0, glyph_h, max_width=g.index_max_w, centre=g.index_cx)
            tile.fill(polys, style.red if red else style.black)
            keyed(tile, T)
            put_tile(tc + (2 if red else 0), tr, tile)
    D = T - 1
    for s in range(1, 5):
        colour = style.suit_colour(s)
        # row 16: pips, narrow, centred in their T - 1 columns
        tile = R.Canvas(T, T, art.WHITE)
        ph = v["_pip_h"] * (0.93 if s == 2 else 1.0)
        tile.fill(suit_shape(s, D / 2, T / 2, ph), colour)
        keyed(tile, T, narrow=True)
        put_tile(s - 1, 16, tile)
        # row 17: the small suit of the corner index, centred under the glyph
        tile = R.Canvas(T, T, art.WHITE)
        sh = v["_suit_h"]
        tile.fill(suit_shape(s, g.index_cx, 0.5 + sh / 2, sh, small=sh < SMALL_SUIT_H), colour)
        keyed(tile, T)
        put_tile(s - 1, 17, tile)
        # row 18: the suit symbol beside the court figures
        tile = R.Canvas(T, T, art.WHITE)
        ch = r2(0.09 * H)
        tile.fill(suit_shape(s, T / 2, T / 2, ch), colour)
        keyed(tile, T)
        put_tile(s - 1, 18, tile)

    # the two colour keys in the sheet's top-left pixels (outside every cell's used part)
    sheet.put(0, 0, KEY)
    sheet.put(1, 0, MARKER)
    return sheet


def alt_backs(size, design, backs_cache):
    """A picture laid out like a sheet that holds only the six backs."""
    W, H, _ = SIZES[size]
    pic = R.Canvas(5 * W, 6 * H, art.WHITE)
    back_cells = [(2, 4), (3, 4), (0, 5), (1, 5), (2, 5), (3, 5)]
    for (c, r), (_, kind) in zip(back_cells, art.BACKS[design]):
        src = backs_cache[(size, kind)]
        pic.blit(src, 0, 0, W, H, c * W, r * H)
        # the backs picture is copied whole, so it carries its own outline
        for x in range(W):
            pic.put(c * W + x, r * H, (0, 0, 0))
            pic.put(c * W + x, r * H + H - 1, (0, 0, 0))
        for y in range(H):
            pic.put(c * W, r * H + y, (0, 0, 0))
            pic.put(c * W + W - 1, r * H + y, (0, 0, 0))
    return pic


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "Cards"))
    ap.add_argument("--sizes", default="1234")
    args = ap.parse_args()
    layouts = os.path.join(args.out, "Layouts")
    images = os.path.join(args.out, "Images")
    os.makedirs(layouts, exist_ok=True)
    os.makedirs(images, exist_ok=True)
    for design in DESIGNS:
        for size in [int(c) for c in args.sizes]:
            v = layout_values(size, design)
            cache = {}
            sheet = draw_sheet(size, design, v, cache)
            write_png(os.path.join(images, "%s%d.png" % (DESIGNS[design]["sheet"], size)), sheet.w, sheet.h,
                      sheet.rows())
            backs = alt_backs(size, design, cache)
            write_png(os.path.join(images, "%s%d.png" % (design, size)), backs.w, backs.h, backs.rows())
            with open(os.path.join(layouts, "%s%d.txt" % (design, size)), "wb") as f:
                f.write(layout_text(size, design, v))


if __name__ == "__main__":
    main()
