/*
 * Composes one card face or back in Cards.Picture1 from cells and small tiles of the sheet in
 * Cards.Picture2. DrawCard lays down the background, corner indices, pips, overlay and court
 * symbols in that order, and later steps draw over or copy what earlier ones left. DrawCardBack
 * needs a single cell. Both begin with Painter::Prepare, which reads the sheet if it is absent and
 * replaces Picture1, so a caller must copy the picture out before drawing the next card. RankIndex
 * turns a rank into a face code, which FaceRank and GlyphTile resolve to a rank and a tile.
 */
#include "table/cards/card_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/card_layout.h"
#include "table/cards/cards_state.h"

namespace {

struct GlyphRow {
  short rank;
  short column;
  short row;
};

// Face codes 1..33: the rank drawn and the glyph tile of the black glyph.
const GlyphRow kFaceCodes[34] = {
    {0, 0, 0},   {1, 0, 6},  {2, 0, 0},   {3, 1, 0},   {4, 0, 1},   {5, 1, 1},  {6, 0, 2},   {7, 1, 2},   {8, 0, 3},
    {9, 1, 3},   {10, 0, 4}, {11, 1, 4},  {12, 0, 5},  {13, 1, 5},  {11, 1, 6}, {11, 0, 7},  {11, 1, 7},  {11, 0, 8},
    {11, 1, 8},  {11, 0, 9}, {12, 1, 9},  {12, 0, 10}, {13, 1, 10}, {1, 0, 11}, {11, 1, 11}, {11, 0, 12}, {1, 1, 12},
    {12, 0, 13}, {1, 1, 13}, {11, 0, 14}, {12, 1, 14}, {13, 0, 15}, {13, 0, 7}, {11, 0, 10},
};

inline bool Inside(const QImage& img, int x, int y) { return x >= 0 && y >= 0 && x < img.width() && y < img.height(); }

// Rounds to the nearest integer, halves to the even neighbour.
inline int RoundEven(double v) { return int(std::nearbyint(v)); }

// Works on the shared pictures by reference, so a sheet loaded in Prepare is seen here at once. W,
// H and T are copied at construction, so the layout must be read beforehand; key and marker hold
// real colours only after Prepare.
struct Painter {
  const CardLayoutRecord& L = Cards.CardLayout;
  const QImage& sheet = Cards.Picture2;
  QImage& pic = Cards.Picture1;
  int W = L.SheetCardWidth, H = L.SheetCardHeight, T = L.TileSize;
  QRgb key = 0, marker = 0;

  void Prepare() {
    // The sheet is let go once the strip is built; a card drawn later reads it again.
    if (Cards.Picture2.isNull()) LoadImageFile();
    pic = platform::BlankPicture(W, H, Qt::white);
    QPainter p(&pic);
    p.setPen(Qt::black);
    p.drawLine(0, 0, W - 1, 0);
    p.drawLine(W - 1, 0, W - 1, H - 1);
    p.drawLine(W - 1, H - 1, 0, H - 1);
    p.drawLine(0, H - 1, 0, 0);
    p.end();
    // The sheet carries its own control colours in its first two pixels. Without a sheet the key
    // stays black, and since missing source pixels also read black, TransBlt then draws nothing.
    key = Inside(sheet, 0, 0) ? sheet.pixel(0, 0) : 0;
    marker = Inside(sheet, 1, 0) ? sheet.pixel(1, 0) : 0;
  }

  // A sheet cell, taken from its interior so that its outermost pixels are never used.
  void Cell(int c, int r) {
    // The sheet is a grid of 5 by 6 cells. A sheet 500 wide puts column 2 at 2 * 500 / 5 + 1 =
    // 201. The copy is two pixels smaller than the card each way, which keeps the outline drawn by
    // Prepare.
    const int sx = RoundEven(c * double(L.SheetWidth) / 5.0 + 1);
    const int sy = RoundEven(r * double(L.SheetHeight) / 6.0 + 1);
    PlainBlt(pic, 1, 1, W - 2, H - 2, sheet, sx, sy);
  }

  // Tiles fill the sheet's last fifth, one pixel apart: with T = 9 and a sheet 500 wide, column 2
  // starts at 401 + 20 = 421.
  int TileX(int column) const { return L.SheetWidth * 4 / 5 + 1 + column * (T + 1); }
  int TileY(int row) const { return row * (T + 1) + 1; }
  // A marker-coloured pixel in a tile's top right corner means the tile is one column narrower.
  // Callers take the result off the width, which also keeps the marker itself from being drawn.
  int Narrow(int column, int row) const {
    const int x = TileX(column) + T - 1, y = TileY(row);
    return Inside(sheet, x, y) && sheet.pixel(x, y) == marker ? 1 : 0;
  }
  void Tile(int column, int row, int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    TransBlt(pic, x, y, w, h, sheet, TileX(column), TileY(row), key);
  }
};

}  // namespace

void PlainBlt(QImage& dest, int x, int y, int width, int height, const QImage& src, int srcX, int srcY) {
  // Pictures of the work format that are not one another are copied row by
  // row; a point beyond the source's edge comes out black, as in the copy below.
  if (dest.format() == QImage::Format_RGB32 && src.format() == QImage::Format_RGB32 && &dest != &src &&
      dest.constBits() != src.constBits()) {
    const int left = std::max(x, 0), right = std::min(x + width, dest.width());
    const int top = std::max(y, 0), bottom = std::min(y + height, dest.height());
    for (int row = top; row < bottom; ++row) {
      auto* out = reinterpret_cast<QRgb*>(dest.scanLine(row));
      const int sy = srcY + row - y;
      const QRgb* in = sy >= 0 && sy < src.height() ? reinterpret_cast<const QRgb*>(src.constScanLine(sy)) : nullptr;
      for (int column = left; column < right; ++column) {
        const int sx = srcX + column - x;
        out[column] = 0xff000000u | (in && sx >= 0 && sx < src.width() ? in[sx] : 0u);
      }
    }
    return;
  }
  const QImage block = src.copy(srcX, srcY, width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if (Inside(dest, x + i, y + j)) dest.setPixel(x + i, y + j, block.pixel(i, j));
}

void TransBlt(QImage& dest, int x, int y, int width, int height, const QImage& src, int srcX, int srcY,
              QRgb keyColour) {
  // Pixels outside the source read as black, as a copy from beyond a bitmap's edge does.
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      const QRgb c = Inside(src, srcX + i, srcY + j) ? src.pixel(srcX + i, srcY + j) : qRgb(0, 0, 0);
      // Alpha is left out of the comparison; only red, green and blue decide whether a pixel is
      // transparent.
      if ((c & 0xFFFFFF) == (keyColour & 0xFFFFFF)) continue;
      if (Inside(dest, x + i, y + j)) dest.setPixel(x + i, y + j, c);
    }
}

void TurnedBlt(QImage& dest, int destX, int destY, int width, int height, const QImage& src, int srcX, int srcY) {
  // The block is copied out first because DrawCard turns parts of a picture into that same
  // picture.
  const QImage block = src.copy(srcX, srcY, width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if (Inside(dest, destX - i, destY - j)) dest.setPixel(destX - i, destY - j, block.pixel(i, j));
}

short FaceRank(short code) {
  if (code >= 1 && code <= 33) return kFaceCodes[code].rank;
  return code;
}

void GlyphTile(short code, int& column, int& row) {
  // Codes without a table entry, such as the joker's 0, get the tile of code 1; DrawCard draws no
  // index glyph for code 0.
  const GlyphRow& g = kFaceCodes[(code >= 1 && code <= 33) ? code : 1];
  column = g.column;
  row = g.row;
}

void DrawCard(short code, short suit, short corners) {
  TrapVoid(Loc("Cardmake:DrawCard", code, suit, corners), [&] {
    if (code < 0) {
      DrawCardBack(short(-code));
      return;
    }
    Painter P;
    const CardLayoutRecord& L = P.L;
    const int W = P.W, H = P.H, T = P.T;
    const short rank = code <= 13 ? code : FaceRank(code);
    P.Prepare();
    const int side = (rank >= 11 && rank <= 13) ? L.PicSuitSide[rank - 11] : 0;

    // Background.
    if (rank == 1 || (rank >= 11 && rank <= 13))
      P.Cell(rank == 1 ? 0 : rank - 10, suit - 1);
    else if (rank == 0)
      P.Cell((suit == 1 || suit == 4) ? 1 : 0, 4);
    else if (L.CardFrame == 1)
      P.Cell(4, 5);

    // Corner indices.
    const int CW = L.CornerWidth, CH = L.CornerHeight;
    const int xI = (CW - T) / 2 + 1;
    const int fS = P.Narrow(suit - 1, 17);
    int gc = 0, gr = 0;
    GlyphTile(code, gc, gr);
    // The red glyphs lie two columns right of the black ones: code 12 in suit 3 moves from column
    // 0 to column 2 of row 5.
    if (suit == 2 || suit == 3) gc += 2;
    const int fN = code > 0 ? P.Narrow(gc, gr) : 0;
    if (code > 0) {
      // Keeps an index within rows 1..CH, the part copied to the other corners. With CH = 30, T =
      // 9 and top = 25 the height becomes 6, ending on row 30.
      auto cut = [&](int top) { return top + T - 1 > CH ? CH - top + 1 : T; };
      P.Tile(suit - 1, 17, xI, L.CardIndSuitY, T - fS, cut(L.CardIndSuitY));
      P.Tile(gc, gr, xI, L.CardIndNumY, T - fN, cut(L.CardIndNumY));
    }
    const bool fixedJoker = rank == 0 && L.FixedJokers != 0;
    if (!fixedJoker) TurnedBlt(P.pic, W - 2, H - 2, CW, CH, P.pic, 1, 1);
    if (corners == 4 && !fixedJoker) {
      if (code > 0) {
        // Adding fN puts the last drawn column at W - 1 - xI, the mirror of the left index's first
        // column.
        P.Tile(gc, gr, W - xI - T + fN, L.CardIndNumY, T - fN, T);
        P.Tile(suit - 1, 17, W - xI - T + fS, L.CardIndSuitY, T - fS, T);
        TurnedBlt(P.pic, CW + 1, H - 2, CW, CH, P.pic, W - 2 - CW, 1);
      } else {
        // A joker has no glyph tiles, so its remaining corners are copied sideways from the ones
        // already there.
        PlainBlt(P.pic, W - 1 - CW, 1, CW, CH, P.pic, 1, 1);
        PlainBlt(P.pic, 1, H - 1 - CH, CW, CH, P.pic, W - 1 - CW, H - 2 - CH);
      }
    }

    // Pips.
    if (rank >= 2 && rank <= 10) {
      const int f = P.Narrow(suit - 1, 16);
      const int w = T - f;
      const int xL = L.PipSuitX - T / 2;
      // The right column mirrors the left: the last pixel drawn falls on W - 1 - xL, whether the
      // tile is narrow or not.
      const int xR = W - xL - T + f;
      const int xM2 = (W - T) / 2 + 1;
      const int xM = RoundEven((W - T + f) / 2.0);
      const int yT = L.PipSuitY - T / 2 + 2;
      const int yB = H - L.PipSuitY - T / 2 - 3;
      // Pip rows are fractions of this distance. With d = 60 a ten has upright pips at yT and yT +
      // 20, turned ones at yB and yB - 20, and its middle pips at yT + 9 and yT + 49, about
      // halfway between rows.
      const int d = yB - yT;
      const int adj = L.CentPipAdjY[suit - 1];
      auto up = [&](int x, int y) { P.Tile(suit - 1, 16, x, y, w, T); };
      auto down = [&](int x, int y) { P.Tile(suit - 1, 19, x, y, w, T); };
      auto four = [&] {
        up(xL, yT);
        up(xR, yT);
        down(xL, yB);
        down(xR, yB);
      };
      auto eight = [&] {
        four();
        up(xL, yT + d / 3);
        up(xR, yT + d / 3);
        down(xL, yB - d / 3);
        down(xR, yB - d / 3);
      };
      switch (rank) {
        case 2:
        case 3:
          up(xM2, yT);
          down(xM2, yB);
          if (rank == 3) up(xM2, yT - 1 + d / 2 + adj);
          break;
        case 4:
        case 5:
          four();
          if (rank == 5) up(xM, yT - 1 + d / 2 + adj);
          break;
        case 6:
        case 7:
          four();
          up(xL, yT + d / 2);
          up(xR, yT + d / 2);
          if (rank == 7) up(xM, yT - 1 + d / 4);
          break;
        case 8:
        case 9:
          eight();
          if (rank == 9) up(xM, yT - 1 + d / 2 + adj);
          break;
        case 10:
          eight();
          up(xM, yT - 1 + d / 6);
          down(xM, yT - 1 + (5 * d) / 6);
          break;
        default:
          break;
      }
    }

    // The overlay of the one chosen card.
    if (rank == L.CardOverlay[0] && suit == L.CardOverlay[1])
      TransBlt(P.pic, 1, 1, W - 2, H - 2, P.sheet, P.L.SheetWidth * 4 / 5 + 1,
               RoundEven(4 * double(L.SheetHeight) / 6.0 + 1), P.key);

    // Court suit symbols, and the symmetric court card.
    if (rank >= 11 && rank <= 13) {
      const int xP = L.PicSuitX - T / 2;
      const int yP = L.PicSuitY - 1 - T / 2;
      // Shifts the right-hand symbol for this suit; its turned partner moves by -R to stay
      // point-symmetric.
      const int R = L.RightPicOffset[suit - 1];
      if (side == 1 || side == 3) {
        P.Tile(suit - 1, 18, xP, yP, T, T);
        if (L.PictureSym == 0) P.Tile(suit - 1, 20, W - xP - T, H - yP - T, T, T);
      }
      if (side == 2 || side == 3) {
        P.Tile(suit - 1, 18, W - T - xP + R, yP, T, T);
        if (L.PictureSym == 0) P.Tile(suit - 1, 20, xP - R, H - yP - T, T, T);
      }
      // Must come last: it turns the finished upper half, symbols and indices included, onto the
      // lower half. With H = 96, rows 0..47 land on rows 95..48, which is why no lower symbols are
      // drawn in this mode.
      if (L.PictureSym != 0) TurnedBlt(P.pic, W - 1, H - 1, W, H / 2, P.pic, 0, 0);
    }
  });
}

void DrawCardBack(short back) {
  TrapVoid(Loc("Cardmake:DrawCardBack", back), [&] {
    Painter P;
    P.Prepare();
    // Backs 1 and 2 are in columns 2 and 3 of row 4, after the two jokers; backs 3..6 are in
    // columns 0..3 of row 5.
    if (back == 1 || back == 2)
      P.Cell(back + 1, 4);
    else
      P.Cell(back - 3, 5);
  });
}

short RankIndex(short rank) {
  struct Notation {
    const char* text;
    short ace, jack, queen, king;
  };
  static const Notation kNotations[] = {
      {"German (A/K/D/B)", 1, 16, 20, 13},   {"French/Spanish (A/R/D/V)", 1, 33, 20, 32},
      {"Dutch (A/H/V/B)", 1, 16, 21, 22},    {"Italian (A/R/D/F)", 1, 24, 20, 32},
      {"Russian (T/K/D/B)", 26, 16, 27, 13}, {"Norwegian/Swedish (E/K/D/Kn)", 23, 25, 20, 13},
      {"Danish (E/K/D/B)", 23, 16, 20, 13},  {"Finnish/Numerals (1/13/12/11)", 28, 29, 30, 31},
  };
  for (const Notation& n : kNotations) {
    // The setting must equal the listed text exactly; any other value leaves the rank as its own
    // code. For the Dutch entry, rank 12 gives code 21, which FaceRank maps back to 12.
    if (Options.CardLang != QLatin1String(n.text)) continue;
    switch (rank) {
      case 1:
        return n.ace;
      case 11:
        return n.jack;
      case 12:
        return n.queen;
      case 13:
        return n.king;
      default:
        return rank;
    }
  }
  return rank;
}
