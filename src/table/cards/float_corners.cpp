#include "table/cards/float_corners.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/display/card_blit.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

namespace {

struct Offset {
  int dx, dy;  // from the rectangle's left and top: 0 or 1 from the near edge, -1 or -2 from the far one
};
// Corner 1 top left, 2 top right, 3 bottom left, 4 bottom right; the corner
// pixel and its neighbours along the two edges. A negative value counts
// back from the width or height.
constexpr Offset kCornerPixels[4][3] = {
    {{0, 0}, {1, 0}, {0, 1}},
    {{-2, 0}, {-1, 0}, {-1, 1}},
    {{0, -2}, {0, -1}, {1, -1}},
    {{-1, -2}, {-2, -1}, {-1, -1}},
};

int At(int v, int size) { return v < 0 ? size + v : v; }

std::int32_t ToColour(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }

}  // namespace

bool FloatAnimationOff() { return Layout.FloatCardDragging ? Options.NoCardDrag != 0 : Options.NoAnimation != 0; }

std::int32_t ColourBeneath(double x, double y) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return 0;
  struct Area {
    platform::PictureBox* box;
    QPoint origin;
    bool onlyVisible;
  };
  const QPoint tableAt = f->Table->pos();
  const Area areas[] = {
      {f->PlayerArea, f->PlayerArea->pos(), true},
      {f->OpponentArea, f->OpponentArea->pos(), true},
      {f->DiscardArea, tableAt + f->DiscardArea->pos(), false},
      {f->DeckBox, f->DeckBox->pos(), false},
      {f->Table, tableAt, false},
      // The board lies over the scoresheet's column. A card seldom passes
      // over it, but when it does its corners show the board.
      {f->Pegboard, f->Pegboard->pos(), true},
      {f->picScoresheet, f->picScoresheet->pos(), false},
      {f->picRules, f->picRules->pos(), true},
      {f->picBanner[0], f->picBanner[0] ? f->picBanner[0]->pos() : QPoint(), true},
      {f->picBanner[1], f->picBanner[1] ? f->picBanner[1]->pos() : QPoint(), true},
  };
  // The picture's own pixel under a point.
  const auto pixelAt = [](const QImage& pic, double px, double py) {
    const qreal r = pic.devicePixelRatio();
    return QPoint(int(std::floor(px * r)), int(std::floor(py * r)));
  };
  for (const Area& a : areas) {
    if (!a.box || (a.onlyVisible && a.box->isHidden())) continue;
    const QRect rect(a.origin, a.box->size());
    if (x < rect.left() || y < rect.top() || x >= rect.left() + rect.width() || y >= rect.top() + rect.height())
      continue;
    const QImage& pic = a.box->Surface();
    const QPoint in = pixelAt(pic, x - a.origin.x(), y - a.origin.y());
    return pic.valid(in) ? ToColour(pic.pixel(in)) : TheShellView().FromQColor(a.box->BackColor());
  }
  const QImage& main = f->Client->Surface();
  const QPoint in = pixelAt(main, x, y);
  return main.valid(in) ? ToColour(main.pixel(in)) : TheShellView().FromQColor(f->Client->BackColor());
}

namespace {

// The flying card's corners on a scaled screen: each of its pixels outside
// the rounded outline, in the card's own pixels, and then those of its
// picture beyond the card (its whole pixels leave part of one over), which
// show what lies beneath too. The bottom corners only when asked.
RoundedCorners DenseCorners(int w, int h, qreal ratio, bool bottom) {
  const QRect card(0, 0, CardPixels(w, ratio), CardPixels(h, ratio));
  RoundedCorners c = RoundedCornerPixels(card, ratio, bottom);
  const int pictureWidth = platform::DevicePixels(w, ratio), pictureHeight = platform::DevicePixels(h, ratio);
  for (int y = 0; y < pictureHeight; ++y)
    for (int x = 0; x < pictureWidth; ++x)
      if (!card.contains(x, y) && (bottom || y < card.height())) c.outside.push_back(QPoint(x, y));
  return c;
}

}  // namespace

void GetFloatCorners(float x, float y, int w, int h) {
  TrapVoid(Loc("Cardmove:GetFloatCorners", x, y, w, h), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !TrueCornersInUse() || Game.DealInProgress) return;
    // Over the stock the corners are wanted even without animation, for the
    // card shown there in place.
    const bool atStock = x == f->DeckBox->x() && y == f->DeckBox->y();
    if (!atStock && FloatAnimationOff()) return;
    if (const qreal ratio = f->picFloatCard->PixelRatio(); ratio != 1) {
      Cards.SavedDenseCorners.clear();
      for (const QPoint p : DenseCorners(w, h, ratio, true).outside)
        Cards.SavedDenseCorners.push_back(ColourBeneath(x + (p.x() + 0.5) / ratio, y + (p.y() + 0.5) / ratio));
      return;
    }
    for (int corner = 0; corner < 4; ++corner)
      for (int pixel = 0; pixel < 3; ++pixel) {
        const Offset o = kCornerPixels[corner][pixel];
        const int px = static_cast<int>(std::floor(x + At(o.dx, w)));
        const int py = static_cast<int>(std::floor(y + At(o.dy, h)));
        Cards.SavedCorners[corner + 1][pixel + 1] = ColourBeneath(px, py);
      }
  });
}

void SetFloatCorners(bool force) {
  // A pixel that cannot be set is skipped: nothing here is worth a report.
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !TrueCornersInUse() || Game.DealInProgress) return;
  if (!force && FloatAnimationOff()) return;
  QImage& card = f->picFloatCard->Surface();
  const int w = f->picFloatCard->width(), h = f->picFloatCard->height();
  // While the hand slides, the flying card may hold only the part above the hand.
  const bool bottom = h == Layout.CardHeight || !Layout.SuperSlideActive;
  auto set = [&](int x, int y, QRgb colour) {
    if (card.valid(x, y)) card.setPixel(x, y, colour);
  };
  if (const qreal ratio = card.devicePixelRatio(); ratio != 1) {
    // The corners were saved for the whole card; without its foot only the
    // rows above the bottom corners are painted.
    const RoundedCorners corners = DenseCorners(w, h, ratio, true);
    const int above =
        bottom ? platform::DevicePixels(h, ratio) : CardPixels(h, ratio) - std::max(2, PixelEdge(2, ratio));
    for (size_t k = 0; k < corners.outside.size() && k < Cards.SavedDenseCorners.size(); ++k)
      if (corners.outside[k].y() < above)
        set(corners.outside[k].x(), corners.outside[k].y(), TheShellView().ToQColor(Cards.SavedDenseCorners[k]).rgb());
    for (const QPoint p : DenseCorners(w, h, ratio, bottom).outline) set(p.x(), p.y(), qRgb(0, 0, 0));
    f->picFloatCard->Refresh();
    return;
  }
  for (int corner = 0; corner < 4; ++corner) {
    if (corner >= 2 && !bottom) break;
    for (int pixel = 0; pixel < 3; ++pixel) {
      const Offset o = kCornerPixels[corner][pixel];
      set(At(o.dx, w), At(o.dy, h), TheShellView().ToQColor(Cards.SavedCorners[corner + 1][pixel + 1]).rgb());
    }
  }
  const QRgb black = qRgb(0, 0, 0);
  set(1, 1, black);
  set(w - 2, 1, black);
  if (bottom) {
    set(1, h - 2, black);
    set(w - 2, h - 2, black);
  }
  f->picFloatCard->Refresh();
}
