#include "table/display/card_blit.h"

#include <QRect>
#include <QtGlobal>
#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

namespace {

bool UsablePixels(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return true;
    default:
      return false;
  }
}

// The result of a ternary raster operation for a source and a destination
// pixel, the pattern being empty: bit (S, D) of the code's index byte gives
// each result bit.
inline quint32 Apply(std::uint8_t index, quint32 s, quint32 d) {
  quint32 r = 0;
  if (index & 0x01) r |= ~s & ~d;
  if (index & 0x02) r |= ~s & d;
  if (index & 0x04) r |= s & ~d;
  if (index & 0x08) r |= s & d;
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// One block transfer between two pictures, clipped to both: each destination
// pixel becomes combine(source pixel, destination pixel).
template <class Combine>
void Transfer(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, Combine combine) {
  if (w <= 0 || h <= 0 || src.isNull() || dest.isNull()) return;
  if (!UsablePixels(dest)) dest = dest.convertToFormat(QImage::Format_RGB32);
  // A copy within one picture reads from a snapshot, as a block transfer does.
  const QImage source = (&dest == &src) ? src.copy() : QImage();
  const QImage& from = source.isNull() ? src : source;
  const QImage* read = &from;
  QImage converted;
  if (!UsablePixels(from)) {
    converted = from.convertToFormat(QImage::Format_RGB32);
    read = &converted;
  }
  // Clip to both pictures: a rectangle partly off either one copies what overlaps.
  int dx = x, dy = y, sx = srcX, sy = srcY, cw = w, ch = h;
  if (dx < 0) {
    sx -= dx;
    cw += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    ch += dy;
    dy = 0;
  }
  if (sx < 0) {
    dx -= sx;
    cw += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    ch += sy;
    sy = 0;
  }
  cw = std::min({cw, dest.width() - dx, read->width() - sx});
  ch = std::min({ch, dest.height() - dy, read->height() - sy});
  if (cw <= 0 || ch <= 0) return;
  for (int j = 0; j < ch; ++j) {
    const quint32* s = reinterpret_cast<const quint32*>(read->constScanLine(sy + j)) + sx;
    quint32* d = reinterpret_cast<quint32*>(dest.scanLine(dy + j)) + dx;
    for (int i = 0; i < cw; ++i) d[i] = combine(s[i], d[i]);
  }
}

// A card pixel over the tint colour already laid beneath it: the white paper
// takes the tint, black stays black, and coloured ink keeps its colour at the
// tint's brightness, so that red pips stay red on any tint (an AND with a
// green tint would turn them black).
quint32 TintPixel(quint32 card, quint32 tint) {
  const int paper = std::min({qRed(card), qGreen(card), qBlue(card)});  // 255 white, 0 ink
  const int light = (299 * qRed(tint) + 587 * qGreen(tint) + 114 * qBlue(tint)) / 1000;
  auto channel = [&](int c, int t) { return c * (paper * t + (255 - paper) * light) / (255 * 255); };
  return qRgb(channel(qRed(card), qRed(tint)), channel(qGreen(card), qGreen(tint)), channel(qBlue(card), qBlue(tint)));
}

void TintBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY) {
  Transfer(dest, x, y, w, h, src, srcX, srcY, TintPixel);
}

// A selected card keeps its own look: its paper takes a light wash of the
// highlight colour and its ink stays as it is (red pips red); the frame
// drawn round it (FrameSelected) makes the choice plain.
constexpr int kSelectWash = 96;  // of 255: how much of the colour the paper takes
quint32 SelectPixel(quint32 card, quint32 tint) {
  const int paper = std::min({qRed(card), qGreen(card), qBlue(card)});
  auto channel = [&](int c, int t) { return c - (255 - t) * kSelectWash * paper / (255 * 255); };
  return qRgb(channel(qRed(card), qRed(tint)), channel(qGreen(card), qGreen(tint)), channel(qBlue(card), qBlue(tint)));
}

void SelectBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY) {
  Transfer(dest, x, y, w, h, src, srcX, srcY, SelectPixel);
}

void FillRect(QImage& dest, int x, int y, int w, int h, quint32 colour) {
  const QRect area = QRect(x, y, w, h) & dest.rect();
  for (int j = area.top(); j <= area.bottom(); ++j) {
    quint32* line = reinterpret_cast<quint32*>(dest.scanLine(j));
    for (int i = area.left(); i <= area.right(); ++i) line[i] = colour;
  }
}

// The frame of a selected card: two pixels of the highlight colour inside the
// card's outline, clear of its corners. A strip narrower than the card (a
// card covered by the next) has no right side; a short one no bottom.
void FrameSelected(QImage& dest, int x, int y, int w, int h, quint32 tint) {
  const int CW = Layout.CardWidth, CH = Layout.CardHeight;
  const quint32 colour = qRgb(qRed(tint) * 3 / 4, qGreen(tint) * 3 / 4, qBlue(tint) * 3 / 4);
  const int right = w >= CW ? x + CW - 4 : x + w;
  const int bottom = h >= CH ? y + CH - 4 : y + h;
  FillRect(dest, x + 3, y + 1, right - x - 3, 2, colour);
  FillRect(dest, x + 1, y + 3, 2, bottom - y - 3, colour);
  if (w >= CW) FillRect(dest, x + CW - 3, y + 3, 2, bottom - y - 3, colour);
  if (h >= CH) FillRect(dest, x + 3, y + CH - 3, right - x - 3, 2, colour);
}

void SetBlack(QImage& dest, int x, int y) {
  if (x < 0 || y < 0 || x >= dest.width() || y >= dest.height()) return;
  reinterpret_cast<quint32*>(dest.scanLine(y))[x] = 0xFF000000u;
}

// The tint cell of the strip (column 13 of row 5) filled with the highlight colour.
void FillTintCell() {
  QImage& strip = Cards.CardImages;
  if (strip.isNull()) return;
  const quint32 tint = TheShellView().ToQColor(HiliteColorInUse()).rgb() | 0xFF000000u;
  const int x0 = 12 * Layout.CardPitch, y0 = 4 * Layout.CardHeight;
  const int x1 = std::min(strip.width(), x0 + Layout.CardPitch), y1 = std::min(strip.height(), y0 + Layout.CardHeight);
  for (int y = std::max(0, y0); y < y1; ++y) {
    quint32* line = reinterpret_cast<quint32*>(strip.scanLine(y));
    for (int x = std::max(0, x0); x < x1; ++x) line[x] = tint;
  }
}

void Blit(QImage& dest, bool floatCard, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop) {
  const QImage& strip = Cards.CardImages;
  const int CW = Layout.CardWidth, CH = Layout.CardHeight;
  const int tintX = 12 * Layout.CardPitch, tintY = 4 * Layout.CardHeight;

  // 1. The effective operation; a tinted card is first laid in the tint
  //    colour and the card is then combined with it (TintPixel).
  // The player's own highlight marks a selection; a tint the table sets for
  // the moment (held cards, claimed cards of the pile) covers the paper.
  const bool tinted = rop == kAlwaysTint || (rop == kNotSrcCopy && HiliteColorInUse() != 0);
  const bool selected = tinted && rop == kNotSrcCopy && Layout.HiliteTintOverride < 0;
  // Claimed cards under a tint of the table's own are framed as a selection is.
  const bool framed = selected || (tinted && rop == kNotSrcCopy && Layout.HiliteTintMarksClaim);
  if (tinted) FillTintCell();
  const quint32 tint = tinted ? strip.pixel(tintX, tintY) : 0;
  auto card = [&](int dx, int dy, int dw, int dh, int sx, int sy) {
    if (selected)
      SelectBlt(dest, dx, dy, dw, dh, strip, sx, sy);
    else if (tinted)
      TintBlt(dest, dx, dy, dw, dh, strip, sx, sy);
    else
      RasterBlt(dest, dx, dy, dw, dh, strip, sx, sy, rop);
  };

  // 2. Rounded only at a card's full width, and on the flying card only when asked.
  const bool rounded = TrueCornersInUse() && w == CW && (!floatCard || Layout.ForceFloatCorners);

  if (!rounded) {
    // 3. Square.
    if (tinted) RasterBlt(dest, x, y, w, h, strip, tintX, tintY, kSrcCopy);
    card(x, y, w, h, srcX, srcY);
    if (framed) FrameSelected(dest, x, y, w, h, tint);
    return;
  }

  // 4. Rounded: three pixels of every corner keep what lies beneath, and
  //    the diagonal pixel next to them is black in every look.
  if (tinted) {
    const int ty = tintY + 3;
    RasterBlt(dest, x + 1, y + 1, CW - 2, 1, strip, tintX + 1, ty, kSrcCopy);
    RasterBlt(dest, x, y + 2, CW, CH - 4, strip, tintX, ty, kSrcCopy);
    RasterBlt(dest, x + 1, y + CH - 2, CW - 2, 1, strip, tintX + 1, ty, kSrcCopy);
  }
  card(x + 2, y, CW - 4, 1, srcX + 2, srcY);
  card(x + 1, y + 1, CW - 2, 1, srcX + 1, srcY + 1);
  card(x, y + 2, CW, CH - 4, srcX, srcY + 2);
  SetBlack(dest, x + 1, y + 1);
  SetBlack(dest, x + CW - 2, y + 1);
  if (h > CH - 3) {
    card(x + 1, y + CH - 2, CW - 2, 1, srcX + 1, srcY + CH - 2);
    card(x + 2, y + CH - 1, CW - 4, 1, srcX + 2, srcY + CH - 1);
    SetBlack(dest, x + 1, y + CH - 2);
    SetBlack(dest, x + CW - 2, y + CH - 2);
  }
  if (framed) FrameSelected(dest, x, y, w, h, tint);
}

}  // namespace

void RasterBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, std::int32_t rop) {
  const auto index = static_cast<std::uint8_t>((static_cast<std::uint32_t>(rop) >> 16) & 0xFFu);
  if (index == 0xCC) {
    Transfer(dest, x, y, w, h, src, srcX, srcY, [](quint32 s, quint32) { return s | 0xFF000000u; });
  } else {
    Transfer(dest, x, y, w, h, src, srcX, srcY, [index](quint32 s, quint32 d) { return Apply(index, s, d); });
  }
}

void CrdBlt(QImage& dest, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop) {
  TrapVoid(Loc("Carddisp:CrdBlt", QString("picture"), x, y, w, h, srcX, srcY, rop),
           [&] { Blit(dest, false, x, y, w, h, srcX, srcY, rop); });
}

void CrdBlt(platform::PictureBox* dest, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop) {
  TrapVoid(Loc("Carddisp:CrdBlt", dest ? dest->objectName() : QString(), x, y, w, h, srcX, srcY, rop), [&] {
    if (!dest) throw ProgramError(91, "Object variable not set");
    const bool floatCard = dest->objectName() == "picFloatCard";
    Blit(dest->Surface(), floatCard, x, y, w, h, srcX, srcY, rop);
    dest->update();
  });
}

std::int32_t HiliteColorInUse() {
  return Layout.HiliteTintOverride >= 0 ? Layout.HiliteTintOverride : Options.CardHiliteColor;
}

bool TrueCornersInUse() { return Options.TrueCorners && Layout.SquareCornersHeld <= 0; }

HiliteTintScope::HiliteTintScope(std::int32_t tint, bool claimMarks)
    : kept_(Layout.HiliteTintOverride), keptMarks_(Layout.HiliteTintMarksClaim) {
  Layout.HiliteTintOverride = tint;
  Layout.HiliteTintMarksClaim = claimMarks;
}
HiliteTintScope::~HiliteTintScope() {
  Layout.HiliteTintOverride = kept_;
  Layout.HiliteTintMarksClaim = keptMarks_;
}

SquareCornersScope::SquareCornersScope() { ++Layout.SquareCornersHeld; }
SquareCornersScope::~SquareCornersScope() { --Layout.SquareCornersHeld; }
