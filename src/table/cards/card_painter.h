#pragma once
// The card painter: composes one card picture at a time in Picture1 from the
// loaded sheet (Picture2) by the design's layout values.

#include <QImage>
#include <QRgb>

// Face codes: -1..-6 a back, 0 a joker, 1..13 a rank with its standard
// corner glyph, 14..33 a rank with the glyph of another index notation.
// Suits in painter order: 1 clubs, 2 diamonds, 3 hearts, 4 spades.
void DrawCard(short code, short suit, short corners);
void DrawCardBack(short back);

// Copies a width x height block of src to (x, y) of dest, leaving dest's own
// pixels where src has the key colour.
void TransBlt(QImage& dest, int x, int y, int width, int height, const QImage& src, int srcX, int srcY, QRgb keyColour);
// The mirrored copy of a stretch with negative extents: the source block at
// (srcX, srcY) lands turned through 180 degrees with its first pixel at
// (destX, destY), so source (srcX + i, srcY + j) goes to (destX - i, destY - j).
void TurnedBlt(QImage& dest, int destX, int destY, int width, int height, const QImage& src, int srcX, int srcY);
// A plain copy of a block.
void PlainBlt(QImage& dest, int x, int y, int width, int height, const QImage& src, int srcX, int srcY);

// The rank a face code draws, and the glyph tile (column, row) of its black glyph.
short FaceRank(short code);
void GlyphTile(short code, int& column, int& row);

// The face code of a rank under the index notation in CardLang.
short RankIndex(short rank);
