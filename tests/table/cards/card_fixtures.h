#pragma once
// Small card sheets made in the test, with every tile and cell painted a
// colour that tells where a pixel of a composed card came from.

#include <QImage>
#include <QRgb>
#include <QString>

#include "table/cards/card_layout.h"

namespace fixtures {

inline const QRgb kKey = qRgb(255, 0, 255);
inline const QRgb kMarker = qRgb(0, 255, 0);
// The upright pip of a suit is two-coloured, so that its turned copy can be told apart.
inline QRgb PipTop(int suit) { return qRgb(10, 20, 30 + suit); }
inline QRgb PipBottom(int suit) { return qRgb(40, 50, 60 + suit); }
inline QRgb CornerSuit(int suit) { return qRgb(100, 0, suit); }
inline QRgb CourtTop(int suit) { return qRgb(0, 100, suit); }
inline QRgb CourtBottom(int suit) { return qRgb(0, 120, suit); }
inline QRgb Glyph(int column, int row) { return qRgb(150 + column, 10 * row, 7); }
inline QRgb CellColour(int c, int r) { return qRgb(200, 10 * c, 10 * r); }

// A sheet of a card size: cells filled with CellColour (the joker cells with
// a mark in their corner box), tiles with the colours above on the key colour.
// narrowPips marks the pip tiles one column narrower.
QImage MakeSheet(int size, bool narrowPips = false);
// Writes a file, making its folder.
void WriteFile(const QString& path, const QByteArray& data);
// Saves a picture, making its folder.
void SavePicture(const QImage& picture, const QString& path);

}  // namespace fixtures
