/*
 * Composes the player's hand off screen while one of its cards is dragged or flown through it,
 * then copies the result to the hand's area. SuperSlideInit opens a slide; after that each step is
 * a SuperSlidePrepare, which picks the card's depth and paints the work strip, followed by a
 * SuperSlideApply, which copies the strip and moves the flying card. SuperSlideEnd closes the
 * slide and redraws the hand. The steps share the SuperSlide record: Prepare leaves the composed
 * position and the rows still above the hand there, and Apply uses them up. The strip shows the
 * part of the card over the hand, the flying card only the rows above it.
 */
#include "table/cards/super_slide.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/flight_pictures.h"
#include "table/cards/flying_card.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/table_cards.h"

SuperSlideStateRec SuperSlide;

// Layout.SuperSlideActive is a separate copy of the active flag and is not changed here.
void ResetSuperSlideState() { SuperSlide = SuperSlideStateRec{}; }

namespace {

// SuperSlidePending holds either this or the mark given to SuperSlidePrepare, so a mark must never
// equal it.
constexpr short kNothingPending = -998;
constexpr std::int32_t kFrozenTint = 0x95FF95;

// Rounds to the nearest whole number, halves to the even one.
long RoundEven(double v) { return std::lrint(v); }

// Null while the window's surfaces or the Icons form do not exist; the callers test for that
// before drawing.
platform::PictureBox* WorkStrip() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->Icons ? f->Icons->PlayerSuperSlideArea : nullptr;
}

// The range test comes first so that PlayerHand is not read outside 1..kHandSlots. Both kEmptySlot
// and 0 count as empty.
bool EmptySlot(int slot) {
  return slot < 1 || slot > kHandSlots || Game.PlayerHand[slot] == kEmptySlot || Game.PlayerHand[slot] == 0;
}

// The highest slot of the hand that holds a card, the moving card's included.
int HighestHeld() {
  for (int s = std::min<int>(Game.PlayerHandCount, kHandSlots); s >= 1; --s)
    if (Game.PlayerHand[s] != kEmptySlot) return s;
  return 0;
}

// DrawBackground tiles the strip as if it lay at the player's hand, so the copied strip joins the
// window's pattern without a seam. The surfaces are not tested here: the caller must have done so.
void ClearTemp(platform::PictureBox* target) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (Options.TableEffect && f->Icons && f->Icons->picBackground)
    DrawBackground(target, 0, 0, target->width(), target->height(), f->Icons->picBackground);
  else
    target->Surface().fill(TheShellView().ToQColor(Options.MainTableColor));
}

// The pixels at each corner of a card at (x, y) of the strip that lie
// outside its rounded outline, in the strip's own pixels, in the order the
// saved colours are kept.
std::vector<QPoint> CornerPixels(const QImage& strip, int x, int y) {
  const qreal ratio = strip.devicePixelRatio();
  const QRect card(PixelEdge(x, ratio), PixelEdge(y, ratio), CardPixels(Layout.CardWidth, ratio),
                   CardPixels(Layout.CardHeight, ratio));
  return RoundedCornerPixels(card, ratio, true).outside;
}

bool CornersWanted() { return TrueCornersInUse() && !Animation.DealInProgress; }

void GetCorners(QImage& strip, int x, int y) {
  if (!CornersWanted()) return;
  // One entry is kept per corner pixel, 0 for those off the strip, so that entry i still belongs
  // to point i when ApplyCorners walks the same list.
  SuperSlide.SuperSlideCorners.clear();
  for (const QPoint p : CornerPixels(strip, x, y))
    SuperSlide.SuperSlideCorners.push_back(strip.valid(p) ? strip.pixel(p) : 0);
}

// Puts back what the square card picture covered outside its rounded outline. It needs the same x
// and y as the GetCorners call before the blit, otherwise the colours land on other pixels.
void ApplyCorners(QImage& strip, int x, int y) {
  if (!CornersWanted()) return;
  const std::vector<QPoint> points = CornerPixels(strip, x, y);
  for (size_t i = 0; i < points.size() && i < SuperSlide.SuperSlideCorners.size(); ++i)
    if (strip.valid(points[i])) strip.setPixel(points[i], SuperSlide.SuperSlideCorners[i]);
}

// One card of the hand into the strip. mode: kFaceDown the back, kEmptyStrip nothing, else the face.
void PutImage(QImage& strip, int slot, int width, std::int32_t mode) {
  if (mode != kEmptyStrip && EmptySlot(slot)) return;
  const CardCode card = Game.PlayerHand[slot];
  SetImageCoords(card);
  int w = width;
  // No card overlaps the highest one, so it gets the rest of the spread: with a spread width of
  // 200 and a step of 20, slot 6 gets 200 - 5 * 20 = 100, cut to the card's width below. Lower
  // slots show only the width asked for, unless true corners are in use; then whole cards are
  // drawn and the next card covers the surplus.
  if (slot >= HighestHeld()) w = Layout.PlayerSpreadWidth - (slot - 1) * Layout.PlayerCardStep;
  if (mode == kEmptyStrip)
    w = 0;
  else if (TrueCornersInUse())
    w = Layout.CardWidth;
  else
    w = std::min<int>(w, Layout.CardWidth);
  const int x = Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep;
  if (w <= 0) return;
  const int CH = Layout.CardHeight;
  // The order decides: selected wins over frozen, and both win over face down. Auto play
  // suppresses both marks.
  if (Game.PlayerSelected[slot] && !Scoring.AutoPlayActive) {
    CrdBlt(strip, x, 0, w, CH, Layout.ImageX, Layout.ImageY, kNotSrcCopy);
  } else if (Game.PlayerFreeze[slot] && Game.PlayerFreezeActive && !Scoring.AutoPlayActive) {
    // The tint must stay in force during the blit, so the scope object has to live until the end
    // of this branch.
    const HiliteTintScope frozen(kFrozenTint);
    CrdBlt(strip, x, 0, w, CH, Layout.ImageX, Layout.ImageY, kAlwaysTint);
  } else if (EmptySlot(slot)) {
    return;
  } else if (mode == kFaceDown) {
    CrdBlt(strip, x, 0, w, CH, BackCellX(), BackCellY(), kSrcCopy);
  } else {
    CrdBlt(strip, x, 0, w, CH, Layout.ImageX, Layout.ImageY, kSrcCopy);
  }
}

// The moving card into the strip at (x, y) of the main window; false when
// it lies wholly above the hand and so is not drawn there.
bool ComposeMoving(QImage& strip, const TableSurfaces* f, long x, long y, bool firstAttempt) {
  const int top = f->PlayerArea->y();
  // With the hand's top at 400, a card height of 96 and y = 350, relY is -50: 50 rows stay with
  // the flying card and the lower 46 are drawn into the strip. At y = 410 the strip takes the
  // whole card and the float height is 0.
  if (y + Layout.CardHeight > top) {
    const long relY = RoundEven(static_cast<double>(y - top));
    if (relY > 0) {
      SuperSlide.SuperSlideFloatHeight = 0;
      SuperSlide.SuperSlideFloatInside = 1;
    } else {
      SuperSlide.SuperSlideFloatHeight = static_cast<short>(-relY);
      SuperSlide.SuperSlideFloatInside = 0;
    }
    const int sx = static_cast<int>(x - f->PlayerArea->x());
    // The corner colours must be read before the blit covers them.
    GetCorners(strip, sx, static_cast<int>(relY));
    RasterBlt(strip, sx, static_cast<int>(relY), Layout.CardWidth, Layout.CardHeight, SuperSlide.MovingCard, 0, 0,
              kSrcCopy);
    ApplyCorners(strip, sx, static_cast<int>(relY));
    return true;
  }
  // The flying card shows the whole card here.
  SuperSlide.SuperSlideFloatHeight = Layout.CardHeight;
  SuperSlide.SuperSlideFloatInside = 0;
  // The first attempt is made only for a layer below 1; the flag makes the next Prepare that finds
  // the card over the hand choose its layer afresh.
  if (firstAttempt) SuperSlide.SuperSlideReentry = true;
  return false;
}

// Paints from left to right, so each card covers the one before it. The moving card is painted
// once the slots up to its layer are done, or before all of them when the layer is below 1.
void Compose(QImage& strip, const TableSurfaces* f, long x, long y) {
  const int layer = SuperSlide.SuperSlideLayer;
  bool composed = false;
  if (layer < 1) composed = ComposeMoving(strip, f, x, y, true);
  const int last = std::min<int>(Game.PlayerHandCount, kHandSlots);
  const int lastAlive = SuperSlideLastPlayerAlive();
  const bool faceDown = Game.PlayerFaceDown;
  for (int s = 1; s <= last; ++s) {
    if (!EmptySlot(s) && s != SuperSlide.SuperSlideCardSlot) {
      // The card before a gap shows more of itself and covers the gap, up to a whole card.
      int k = 0;
      // With cards in slots 1, 2 and 5 and the moving card in slot 3, slot 2 gets k = 2 (given at
      // least 2 slices): it is asked to show three steps, and the loop goes on at slot 5.
      for (int t = s + 1; t <= s + Layout.PlayerSlices; ++t) {
        if (t > last || !(EmptySlot(t) || t == SuperSlide.SuperSlideCardSlot)) break;
        ++k;
      }
      // Nothing but the moving card can lie over the last remaining card, so it is widened as far
      // as the slices allow.
      if (s == lastAlive && !TrueCornersInUse()) k = Layout.PlayerSlices;
      PutImage(strip, s, (k + 1) * Layout.PlayerCardStep, faceDown ? kFaceDown : kSrcCopy);
      s += k;
    }
    // Tested with >= because s may have jumped over the layer's slot together with a gap.
    if (!composed && s >= layer) composed = ComposeMoving(strip, f, x, y, false);
  }
  // Catches a layer beyond the last slot painted, and sets the float height and inside flag in any
  // case.
  if (!composed) ComposeMoving(strip, f, x, y, false);
}

}  // namespace

// With a step of 20 and a card width of 71, a card 45 pixels into the spread has its right edge at
// 115 and gives slots 3 and 6. At -5 the left division yields 0, so the slot is 1 before the
// correction and 0 after it.
EdgeSlots SuperSlideEdgeSlots(double x) {
  EdgeSlots e;
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->PlayerArea || Layout.PlayerCardStep == 0) return e;
  const double rel = x - f->PlayerArea->x() - Layout.PlayerSpreadLeft;
  const double right = rel + Layout.CardWidth - 1;
  // Integer division truncates toward zero; a card left of the spread is one slot further left.
  e.Left = static_cast<int>(RoundEven(rel) / Layout.PlayerCardStep) + 1;
  e.Right = static_cast<int>(RoundEven(right) / Layout.PlayerCardStep) + 1;
  if (rel < 0) --e.Left;
  if (right < 0) --e.Right;
  return e;
}

// Points at the strip's own picture, which the next Prepare paints over; null when there is no
// strip.
const QImage* SuperSlideStrip() {
  platform::PictureBox* strip = WorkStrip();
  return strip ? &strip->Surface() : nullptr;
}

// A refused start leaves the record as it was. The last parameter is not used.
void SuperSlideInit(double x, short cardSlot, short layerSlot, bool) {
  TrapVoid(Loc("Superslide:SuperSlideInit", x, cardSlot, layerSlot), [&] {
    if (Options.NoSuperSlide || Options.NoAnimation || Game.PlayStatus == kStatusOpponentActs ||
        Game.PlayStatus == kStatusDealing)
      return;
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* strip = WorkStrip();
    if (!f || !f->PlayerArea || !strip) return;
    // Measured from the hand area's left edge like SuperSlideNewX, since the first Prepare takes
    // its direction from the difference.
    SuperSlide.SuperSlideLastX = x;
    strip->move(f->PlayerArea->x(), strip->y());
    SuperSlide.SuperSlideActive = true;
    Layout.SuperSlideActive = true;
    SuperSlide.SuperSlidePending = kNothingPending;
    SuperSlide.SuperSlideCardSlot = cardSlot;
    SuperSlide.SuperSlideLayer = layerSlot;
    SuperSlide.SuperSlideReentry = SuperSlide.SuperSlideWasClear = false;
    // An empty picture makes the next Prepare take a copy of the new card.
    SuperSlide.MovingCard = QImage();
  });
}

void SuperSlidePrepare(short mark, double x, double y) {
  TrapVoid(Loc("Superslide:SuperSlidePrepare", mark, x, y), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* strip = WorkStrip();
    if (!f || !f->PlayerArea || !f->picFloatCard || !strip) return;
    platform::PictureBox* card = f->picFloatCard;
    SuperSlideStateRec& S = SuperSlide;
    // 1. Several cards side by side are not composed into the hand.
    if (card->width() > Layout.CardWidth || card->height() > Layout.CardHeight) {
      // With nothing pending, Apply skips the copy and just moves the cards at their full height.
      S.SuperSlidePending = kNothingPending;
      S.SuperSlideFloatHeight = static_cast<short>(card->height());
      S.SuperSlideFloatInside = 0;
      S.SuperSlideFloatX = RoundEven(x);
      S.SuperSlideFloatY = RoundEven(y);
      return;
    }
    // The card's whole picture, taken the first time it is composed, before
    // the flying card is cut to the rows above the hand.
    if (S.MovingCard.isNull() && card->height() >= Layout.CardHeight)
      S.MovingCard = card->Surface().copy(QRect(0, 0, CardPixels(Layout.CardWidth, card->Surface().devicePixelRatio()),
                                                CardPixels(Layout.CardHeight, card->Surface().devicePixelRatio())));
    // The card follows the pointer on even pixels, so it moves in steps of two.
    const long rx = RoundEven(x), ry = RoundEven(y);
    // Looks at where the flying card lies now, before Apply moves it, not at the y passed in.
    const bool clear = SuperSlideFloatIsClear();
    S.SuperSlideNewX = RoundEven(static_cast<double>(rx - f->PlayerArea->x()));
    // An unchanged x counts as moving right.
    S.SuperSlideDirection = static_cast<short>(S.SuperSlideNewX < S.SuperSlideLastX ? -1 : 1);
    // The slots either side of the card.
    const EdgeSlots edge = SuperSlideEdgeSlots(static_cast<double>(rx));
    const int o = edge.Left, m = edge.Right;
    // 7. The layer; a card in flight keeps its depth.
    int layer = S.SuperSlideLayer;
    if (!Animation.CardInFlight) {
      if (clear) {
        S.SuperSlideReentry = S.SuperSlideWasClear = true;
      } else {
        if (S.SuperSlideReentry) {
          // On coming back over the hand the card starts at the slot under its left edge, or under
          // its right edge when TrueSlide is on and it moves right.
          layer = Options.TrueSlide && S.SuperSlideDirection == 1 ? m : o;
          S.SuperSlideReentry = false;
        }
        const int slices = Layout.PlayerSlices;
        // Without TrueSlide the layer follows the left edge, rising only on the way right and
        // falling only on the way left. With it the layer trails by the slice count: with 4 slices
        // and layer 2, moving right changes nothing until the left edge reaches slot 7, which
        // gives layer 3; moving left from layer 8, slot 3 gives layer 7.
        if (S.SuperSlideDirection == 1) {
          if (Options.TrueSlide) {
            if (o > layer + slices) layer = o - slices;
          } else if (o > layer) {
            layer = o;
          }
        } else {
          if (Options.TrueSlide) {
            if (o < layer - slices) layer = o + slices;
          } else if (o <= layer) {
            layer = o;
          }
        }
        // A layer on an empty slot drops to the next held slot below, or to 0. The moving card's
        // own slot counts as held.
        if (layer <= Game.PlayerHandCount)
          while (layer >= 1 && layer <= kHandSlots && Game.PlayerHand[layer] == kEmptySlot) --layer;
      }
    }
    S.SuperSlideLayer = static_cast<short>(std::clamp<int>(layer, -1, Game.PlayerHandCount));
    // The strip is composed off screen, then shown at once.
    strip->SetPictureSize(f->PlayerArea->width(), Layout.CardHeight);
    // Compose paints only cards, so the previous step must be wiped first.
    ClearTemp(strip);
    Compose(strip->Surface(), f, rx, ry);
    strip->Refresh();
    S.SuperSlidePending = mark;
    S.SuperSlideFloatX = static_cast<double>(rx);
    S.SuperSlideFloatY = static_cast<double>(ry);
  });
}

// A second call without a new Prepare copies nothing, but still places the flying card when
// moveFloat is set.
void SuperSlideApply(short area, bool moveFloat) {
  TrapVoid(Loc("Superslide:SuperSlideApply", area, moveFloat), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* strip = WorkStrip();
    if (!f || !f->PlayerArea || !f->picFloatCard || !strip) return;
    SuperSlideStateRec& S = SuperSlide;
    if (S.SuperSlidePending != kNothingPending) {
      int x0 = 0, w = f->PlayerArea->width();
      if (area == kSlideStretch) {
        // The stretch spans the card's old and new places: from 100 to 90 with a pitch of 72 it
        // starts at 90 and is 10 + 72 = 82 wide.
        x0 = static_cast<int>(std::min(S.SuperSlideLastX, S.SuperSlideNewX));
        w = static_cast<int>(std::abs(S.SuperSlideNewX - S.SuperSlideLastX)) + Layout.CardPitch;
      }
      RasterBlt(f->PlayerArea->Surface(), x0, 0, w, Layout.CardHeight, strip->Surface(), x0, 0, kSrcCopy);
      f->PlayerArea->Refresh();
      // Moves on only with a copy, so the next direction and stretch are measured from what is on
      // the screen.
      S.SuperSlideLastX = S.SuperSlideNewX;
    }
    platform::PictureBox* card = f->picFloatCard;
    if (moveFloat) {
      const int h = std::max<int>(0, S.SuperSlideFloatHeight);
      card->setGeometry(static_cast<int>(S.SuperSlideFloatX), static_cast<int>(S.SuperSlideFloatY), card->width(), h);
      // Must follow the resize, because the rows to fill depend on the new height.
      SuperSlideRepaintFloat();
    }
    // A card whose top lies exactly on the hand's top edge has an inside flag of 0 but no rows
    // left, hence the second test.
    SuperSlideXorderSet(S.SuperSlideFloatInside != 0 || S.SuperSlideFloatHeight == 0 ? 1 : 0);
    if (moveFloat) SetFloatCorners(false);
    S.SuperSlidePending = kNothingPending;
  });
}

void SuperSlideRepaintFloat() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->picFloatCard || SuperSlide.MovingCard.isNull()) return;
  platform::PictureBox* card = f->picFloatCard;
  // Several cards side by side are wider than one card and must not be painted over with the
  // single saved picture.
  if (card->height() <= 0 || card->width() > Layout.CardWidth) return;
  RasterBlt(card->Surface(), 0, 0, platform::LogicalSize(SuperSlide.MovingCard).width(), card->height(),
            SuperSlide.MovingCard, 0, 0, kSrcCopy);
  card->Refresh();
}

// Brings the layer to the card's left-edge slot without a move of the card. Without TrueSlide it
// can only lower the layer; with it, the trailing distance is given up.
void SuperSlideCheckPop() {
  TrapVoid(Loc("Superslide:SuperSlideCheckPop"), [&] {
    if (!SuperSlide.SuperSlideActive || Animation.CardInFlight) return;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->PlayerArea || !f->picFloatCard) return;
    const long rel =
        RoundEven(static_cast<double>(f->picFloatCard->x() - f->PlayerArea->x() - Layout.PlayerSpreadLeft));
    const int o = Layout.PlayerCardStep == 0 ? 1 : static_cast<int>(rel / Layout.PlayerCardStep) + 1;
    if (o < SuperSlide.SuperSlideLayer || Options.TrueSlide) {
      SuperSlide.SuperSlideLayer = static_cast<short>(o);
      SuperSlidePrepare(Game.PlayerMovingCard, f->picFloatCard->x(), f->picFloatCard->y());
      // The flying card is already in place, so only the hand is copied.
      SuperSlideApply(kSlideStretch, false);
      f->PlayerArea->Refresh();
    }
  });
}

// With the hand's top at 400 and a card height of 96, a card top of 304 or less is clear above,
// and 497 or more is clear below. Missing surfaces count as clear.
bool SuperSlideFloatIsClear() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->PlayerArea || !f->picFloatCard) return true;
  const int top = f->PlayerArea->y(), cardTop = f->picFloatCard->y();
  return cardTop + Layout.CardHeight <= top || top + Layout.CardHeight < cardTop;
}

// Gives 0 when the moving card is the only one, which matches no slot in Compose.
short SuperSlideLastPlayerAlive() {
  for (int s = std::min<int>(Game.PlayerHandCount, kHandSlots); s >= 1; --s)
    if (!EmptySlot(s) && s != SuperSlide.SuperSlideCardSlot) return static_cast<short>(s);
  return 0;
}

// Level 0 brings the flying card to the front, level 1 sends it behind. FloatCardSentBack records
// the present state, so repeated calls do not restack the windows.
void SuperSlideXorderSet(short level) {
  TrapVoid(Loc("Superslide:SuperSlideXorderSet", level), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->picFloatCard) return;
    if (level == 0 && Animation.FloatCardSentBack == 1) {
      f->picFloatCard->raise();
      // Raised after the card so that the status bar and the tip stay above it.
      if (f->picStatusBar) f->picStatusBar->raise();
      if (f->picTip) f->picTip->raise();
      Animation.FloatCardSentBack = 0;
    } else if (level == 1 && Animation.FloatCardSentBack == 0) {
      f->picFloatCard->lower();
      Animation.FloatCardSentBack = 1;
    }
  });
}

void SuperSlideEnd() {
  TrapVoid(Loc("Superslide:SuperSlideEnd"), [&] {
    if (!SuperSlide.SuperSlideActive) return;
    // Both flags go down before the redraw, so the hand is drawn with no slide active. A second
    // call returns at the test above.
    SuperSlide.SuperSlideActive = false;
    Layout.SuperSlideActive = false;
    ClearPlayer(false);
    ShowPlayer(true);
    SuperSlideXorderSet(0);
  });
}
