#include "table/display/card_blit.h"

#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

namespace {

quint32 TintColour() { return TheShellView().ToQColor(HiliteColorInUse()).rgb() | 0xFF000000u; }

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

// One block transfer between two pictures, in their own pixels, clipped to
// both: each destination pixel becomes combine(source pixel, destination pixel).
template <class Combine>
void TransferPixels(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, Combine combine) {
  if (w <= 0 || h <= 0 || src.isNull() || dest.isNull()) return;
  if (!UsablePixels(dest)) {
    const qreal ratio = dest.devicePixelRatio();
    dest = dest.convertToFormat(QImage::Format_RGB32);
    dest.setDevicePixelRatio(ratio);
  }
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

// The same for a block given in points. Pictures of the same density are
// copied pixel for pixel; a picture of another density (a background's tile
// as read, the button sheet) is first scaled to the destination's.
template <class Combine>
void Transfer(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, Combine combine) {
  if (w <= 0 || h <= 0 || src.isNull() || dest.isNull()) return;
  const qreal ratio = dest.devicePixelRatio(), srcRatio = src.devicePixelRatio();
  if (ratio == 1 && srcRatio == 1) {
    TransferPixels(dest, x, y, w, h, src, srcX, srcY, combine);
    return;
  }
  const QRect to = PixelRect(QRect(x, y, w, h), ratio);
  if (srcRatio == ratio) {
    TransferPixels(dest, to.x(), to.y(), to.width(), to.height(), src, PixelEdge(srcX, ratio), PixelEdge(srcY, ratio),
                   combine);
    return;
  }
  // Only what lies on the source is scaled.
  const QRect part = QRect(srcX, srcY, w, h) & QRect(QPoint(0, 0), platform::LogicalSize(src));
  if (part.isEmpty()) return;
  const QRect at = PixelRect(part.translated(x - srcX, y - srcY), ratio);
  const QImage scaled = src.copy(PixelRect(part, srcRatio))
                            .scaled(at.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
  TransferPixels(dest, at.x(), at.y(), at.width(), at.height(), scaled, 0, 0, combine);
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

// A selected card keeps its own look: its paper takes a light wash of the
// highlight colour and its ink stays as it is (red pips red); the frame
// drawn round it (FrameSelected) makes the choice plain.
constexpr int kSelectWash = 96;  // of 255: how much of the colour the paper takes
quint32 SelectPixel(quint32 card, quint32 tint) {
  const int paper = std::min({qRed(card), qGreen(card), qBlue(card)});
  auto channel = [&](int c, int t) { return c - (255 - t) * kSelectWash * paper / (255 * 255); };
  return qRgb(channel(qRed(card), qRed(tint)), channel(qGreen(card), qGreen(tint)), channel(qBlue(card), qBlue(tint)));
}

// A rectangle of a picture's own pixels filled with one colour.
void FillPixels(QImage& dest, const QRect& pixels, quint32 colour) {
  const QRect area = pixels & dest.rect();
  for (int j = area.top(); j <= area.bottom(); ++j) {
    quint32* line = reinterpret_cast<quint32*>(dest.scanLine(j));
    for (int i = area.left(); i <= area.right(); ++i) line[i] = colour;
  }
}

void FillRect(QImage& dest, int x, int y, int w, int h, quint32 colour) {
  FillPixels(dest, PixelRect(QRect(x, y, w, h), dest.devicePixelRatio()), colour);
}

// Calls f with the pixel combination of a raster operation.
template <class F>
void WithRop(std::int32_t rop, F f) {
  const auto index = static_cast<std::uint8_t>((static_cast<std::uint32_t>(rop) >> 16) & 0xFFu);
  if (index == 0xCC)
    f([](quint32 s, quint32) { return s | 0xFF000000u; });
  else
    f([index](quint32 s, quint32 d) { return Apply(index, s, d); });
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

void SetBlack(QImage& dest, QPoint p) {
  if (!dest.valid(p)) return;
  reinterpret_cast<quint32*>(dest.scanLine(p.y()))[p.x()] = 0xFF000000u;
}

// The tint cell of the strip (column 13 of row 5) filled with the highlight colour.
void FillTintCell() {
  QImage& strip = Cards.CardImages;
  if (strip.isNull()) return;
  const quint32 tint = TintColour();
  const int x0 = 12 * Layout.CardPitch, y0 = 4 * Layout.CardHeight;
  const int x1 = std::min(strip.width(), x0 + Layout.CardPitch), y1 = std::min(strip.height(), y0 + Layout.CardHeight);
  for (int y = std::max(0, y0); y < y1; ++y) {
    quint32* line = reinterpret_cast<quint32*>(strip.scanLine(y));
    for (int x = std::max(0, x0); x < x1; ++x) line[x] = tint;
  }
}

void Blit(QImage& dest, bool floatCard, int x, int y, int w, int h, int srcX, int srcY, std::int32_t rop) {
  const qreal ratio = dest.devicePixelRatio();
  const QImage& strip = CardStripAt(ratio);
  const int CW = Layout.CardWidth, CH = Layout.CardHeight;

  // 1. The effective operation; a tinted card is first laid in the tint
  //    colour and the card is then combined with it (TintPixel).
  // The player's own highlight marks a selection; a tint the table sets for
  // the moment (held cards, claimed cards of the pile) covers the paper.
  const bool tinted = rop == kAlwaysTint || (rop == kNotSrcCopy && HiliteColorInUse() != 0);
  const bool selected = tinted && rop == kNotSrcCopy && Layout.HiliteTintOverride < 0;
  // Claimed cards under a tint of the table's own are framed as a selection is.
  const bool framed = selected || (tinted && rop == kNotSrcCopy && Layout.HiliteTintMarksClaim);
  if (tinted && ratio == 1) FillTintCell();
  const quint32 tint = tinted ? TintColour() : 0;

  // 2. Rounded only at a card's full width, and on the flying card only when asked.
  const bool rounded = TrueCornersInUse() && w == CW && (!floatCard || Layout.ForceFloatCorners);
  // A rounded card is drawn down to 2 rows above its foot, or whole when its
  // foot is asked for at all.
  const bool foot = h > CH - 3;
  const int drawn = rounded ? (foot ? CH : CH - 2) : h;
  // Where the block goes and where it comes from, in the pictures' own
  // pixels. On a scaled screen a whole card keeps the size of its cell of
  // the strip wherever it stands.
  QRect to(x, y, w, drawn);
  QPoint from(srcX, srcY);
  if (ratio != 1) {
    to = PixelRect(to, ratio);
    if (w == CW) to.setWidth(CardPixels(CW, ratio));
    if (drawn == CH) to.setHeight(CardPixels(CH, ratio));
    from = DenseStripPoint(srcX, srcY, ratio);
  }
  // 4. Rounded: the pixels of every corner outside the card's outline keep
  //    what lies beneath, and the outline's pixel just inside them is black
  //    in every look. The bottom corners only when the card's foot is drawn.
  const RoundedCorners corners = rounded ? RoundedCornerPixels(to, ratio, foot) : RoundedCorners{};
  std::vector<quint32> beneath;
  for (const QPoint p : corners.outside) beneath.push_back(dest.valid(p) ? dest.pixel(p) : 0);

  // 3. The card, on the tint when tinted.
  const auto card = [&](auto combine) {
    TransferPixels(dest, to.x(), to.y(), to.width(), to.height(), strip, from.x(), from.y(), combine);
  };
  if (tinted) FillPixels(dest, to, tint);
  if (selected)
    card(SelectPixel);
  else if (tinted)
    card(TintPixel);
  else
    WithRop(rop, card);
  for (size_t k = 0; k < corners.outside.size(); ++k)
    if (dest.valid(corners.outside[k])) dest.setPixel(corners.outside[k], beneath[k]);
  for (const QPoint p : corners.outline) SetBlack(dest, p);
  if (framed) FrameSelected(dest, x, y, w, h, tint);
}

}  // namespace

void RasterBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY, std::int32_t rop) {
  WithRop(rop, [&](auto combine) { Transfer(dest, x, y, w, h, src, srcX, srcY, combine); });
}

int PixelEdge(double points, qreal ratio) { return ratio == 1 ? int(points) : int(std::floor(points * ratio + 0.5)); }

int CardPixels(int points, qreal ratio) { return ratio == 1 ? points : int(std::floor(points * ratio + 1e-9)); }

QRect PixelRect(const QRect& points, qreal ratio) {
  if (ratio == 1) return points;
  const int left = PixelEdge(points.x(), ratio), top = PixelEdge(points.y(), ratio);
  return QRect(left, top, PixelEdge(points.x() + points.width(), ratio) - left,
               PixelEdge(points.y() + points.height(), ratio) - top);
}

RoundedCorners RoundedCornerPixels(const QRect& card, qreal ratio, bool bottom) {
  RoundedCorners c;
  // Two points of each edge at a corner are cut away, as a diagonal: at one
  // pixel a point, two pixels of the top row, one of the next.
  // The top corners come first, the bottom ones after them.
  const int cut = std::max(2, PixelEdge(2, ratio));
  for (const bool top : {true, false}) {
    if (!top && !bottom) continue;
    for (int row = 0; row < cut; ++row) {
      const int n = cut - row;
      const int y = top ? card.top() + row : card.bottom() - row;
      for (int i = 0; i < n; ++i) {
        c.outside.push_back(QPoint(card.left() + i, y));
        c.outside.push_back(QPoint(card.right() - i, y));
      }
      if (row > 0) {
        c.outline.push_back(QPoint(card.left() + n, y));
        c.outline.push_back(QPoint(card.right() - n, y));
      }
    }
  }
  return c;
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
