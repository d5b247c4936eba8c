#include "table/cards/flying_card.h"

#include <QPainter>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "rules/engine/game_state.h"
#include "table/cards/flight_pictures.h"
#include "table/cards/super_slide.h"
#include "table/display/card_blit.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

AnimationState Animation;

void ResetAnimationState() { Animation = AnimationState{}; }

namespace {

// Rounds to the nearest whole number, halves to the even one.
long RoundEven(double v) { return std::lrint(v); }

enum class Turn { None, Across, Lengthwise };

void MoveCard(platform::PictureBox* card, long left, long top, long w, long h) {
  card->setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(0L, w)),
                    static_cast<int>(std::max(0L, h)));
}

}  // namespace

std::int16_t NormalFightTime() {
  switch (Options.AnimationRate) {
    case 1:
      return 100;
    case 2:
      return 200;
    case 3:
      return 300;
    case 4:
      return 400;
    case 5:
      return 500;
    case 6:
      return 600;
    case 7:
      return 800;
    case 8:
      return 1000;
    default:
      return 0;
  }
}

bool AnimationOffForMove() { return Animation.FloatCardDragging ? Options.NoCardDrag != 0 : Options.NoAnimation != 0; }

bool FloatCardVisible() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->picFloatCard && !f->picFloatCard->isHidden();
}

void PositionFloatCard(double x, double y) {
  TrapVoid(Loc("Animation:PositionFloatCard", x, y), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->picFloatCard || AnimationOffForMove()) return;
    f->picFloatCard->move(static_cast<int>(RoundEven(x)), static_cast<int>(RoundEven(y)));
  });
}

void HideFloatCard() {
  TrapVoid(Loc("Animation:HideFloatCard"), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (f && f->picFloatCard) {
      platform::PictureBox* card = f->picFloatCard;
      card->hide();
      card->setGeometry(-300, card->y(), Layout.CardWidth, Layout.CardHeight);
      card->Cls();
    }
    if (SuperSlide.SuperSlideActive) SuperSlideEnd();
  });
}

void MoveFloatCard(double speed, bool flip, double x, double y) {
  TrapVoid(Loc("Animation:MoveFloatCard", speed, flip, x, y), [&] {
    if (AnimationOffForMove()) return;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->picFloatCard) return;
    platform::PictureBox* card = f->picFloatCard;
    if (card->isHidden()) return;
    GoDoEvents();
    const long divisor = RoundEven(speed);
    Animation.CardInFlight = true;

    const long left0 = card->x(), top0 = card->y();
    const long w0 = card->width(), h0 = card->height();
    const bool noFlip = Options.NoFlip != 0;
    Turn turn = Turn::None;
    if (!noFlip && flip) {
      turn = w0 > Layout.CardHeight ? Turn::Lengthwise : Turn::Across;
      HideTempFloat();
    }
    card->show();

    std::int32_t flightTime = NormalFightTime();
    if (divisor != 0) {
      flightTime /= static_cast<std::int32_t>(divisor);
      if (!Options.ConstantSpeed) {
        const float dx = static_cast<float>(x - left0), dy = static_cast<float>(y - top0);
        const float d = std::sqrt(dx * dx + dy * dy);
        // Half the window's outer width: a flight that long takes the
        // ordinary time, a longer one proportionally more.
        const double half = platform::OuterGeometry(f->Window).width() / 2.0;
        if (d != 0 && half > 0) flightTime = static_cast<std::int32_t>(std::floor(flightTime * d / half));
      }
    }

    // A flight lets the pending events run at its start and before every
    // read of the clock.
    GoDoEvents();
    ElapsedTime(1);
    Animation.FlightSteps = NormalFightTime() / 20;
    const long n = static_cast<long>(Animation.FlightSteps);
    const long half = n / 2;
    long w = w0, h = h0;
    bool farShown = false;
    const bool slide = SuperSlide.SuperSlideActive;

    for (long i = 1; i <= n; ++i) {
      // The size of this step: a turn shrinks the card to nothing at the
      // middle step and opens it again, far side up, by the last.
      if (i == 1 || i == n) {
        w = w0;
        h = h0;
      } else if (!noFlip && i <= half) {
        const double part = 1.0 - static_cast<double>(i) / half;
        if (turn == Turn::Across) w = RoundEven(part * w0);
        if (turn == Turn::Lengthwise) h = RoundEven(part * h0);
      } else if (i > half) {
        if (!farShown) {
          if (flip) {
            FlipFloat();
            if (noFlip) {
              RasterBlt(card->Surface(), 0, 0, card->width(), card->height(), FloatTurnPicture(), 0, 0, kSrcCopy);
              card->Refresh();
            }
          }
          farShown = true;
        }
        if (!noFlip) {
          if (turn == Turn::Across) w = (i - half) * w0 / half;
          if (turn == Turn::Lengthwise) h = (i - half) * h0 / half;
        }
      }
      if (noFlip) {
        w = w0;
        h = h0;
      }
      if (w < 1) w = 0;
      if (h < 1) h = 0;

      if (i == n) GetFloatCorners(x, y, static_cast<double>(w), static_cast<double>(h));

      // Each step waits for its own slot of the flight time; a step whose
      // slot has already passed is skipped, so slow drawing never stretches
      // the flight.
      const long due = RoundEven(static_cast<double>(flightTime) * i / n);
      const double before = static_cast<double>(flightTime) * (i - 1) / n;
      GoDoEvents();
      std::int32_t now = ElapsedTime(2);
      // An online session that ended lets its flights finish at once.
      while (now <= before && !App.ShutdownComplete && !Online.SessionEnding) {
        GoDoEvents();
        platform::YieldBriefly();
        GoDoEvents();
        now = ElapsedTime(2);
      }
      if (!(i == 1 || i == n || now <= due)) continue;

      if (w > 2 && (h > 2 || slide)) {
        long left, top;
        if (turn != Turn::None) {
          MoveCard(card, card->x(), card->y(), w, h);
          const QImage& temp = FloatTurnPicture();
          if (i == n) {
            // The card lands far side up and whole: its outline and corners
            // too, not the narrower outline of the step before with the
            // columns it grew by left blank.
            if (!farShown && flip) FlipFloat();
            farShown = true;
            RasterBlt(card->Surface(), 0, 0, static_cast<int>(w), static_cast<int>(h), temp, 0, 0, kSrcCopy);
          } else {
            // The far side without its outline, in points; the picture's
            // own pixels may be more than its points on a scaled screen.
            const QSize far = platform::LogicalSize(temp);
            const int sw = far.width() - 2 - (turn == Turn::Across ? 1 : 0);
            const int sh = far.height() - 2 - (turn == Turn::Lengthwise ? 1 : 0);
            if (sw > 0 && sh > 0) {
              const qreal r = temp.devicePixelRatio();
              QPainter p(&card->Surface());
              p.drawImage(QRectF(1, 1, static_cast<double>(w - 2), static_cast<double>(h - 2)), temp,
                          QRectF(r, r, sw * r, sh * r));
            }
          }
        }
        if (!flip && slide) {
          left = static_cast<long>((x - left0) * i / n + left0);
          top = static_cast<long>((y - top0) * i / n + top0);
          SuperSlidePrepare(Game.PlayerMovingCard, static_cast<double>(left), static_cast<double>(top));
          SuperSlideApply(kSlideStretch, false);
          h = SuperSlide.SuperSlideFloatHeight;
          if (f->PlayerArea) f->PlayerArea->Refresh();
        } else {
          left = static_cast<long>((x - left0) * i / n + left0) + (w0 - w) / 2;
          top = static_cast<long>((y - top0) * i / n + top0) + (h0 - h) / 2;
        }
        MoveCard(card, left, top, w, h);
        // The card cut to the rows above the hand gets its whole picture back as it rises.
        if (!flip && slide) SuperSlideRepaintFloat();
      }
      if (i != n) {
        if (w >= 3 && h >= 3 && turn != Turn::None) {
          QPainter p(&card->Surface());
          p.setPen(Qt::black);
          p.setBrush(Qt::NoBrush);
          if (turn == Turn::Across)
            p.drawRect(0, 0, static_cast<int>(w - 1), static_cast<int>(h));
          else
            p.drawRect(0, 0, static_cast<int>(w), static_cast<int>(h - 1));
        }
        card->Refresh();
      } else if (!TrueCornersInUse() || Animation.DealInProgress) {
        card->Refresh();
      } else {
        SetFloatCorners(false);
      }
    }

    const long tx = RoundEven(x), ty = RoundEven(y);
    if (card->x() != tx || card->y() != ty || (card->height() != h0 && !SuperSlide.SuperSlideActive)) {
      if (SuperSlide.SuperSlideActive) {
        SuperSlidePrepare(Game.PlayerMovingCard, x, y);
        SuperSlideApply(kSlideStretch, false);
      }
      MoveCard(card, tx, ty, card->width(), h0);
      if (SuperSlide.SuperSlideActive) SuperSlideRepaintFloat();
    }

    if (f->picScoreButts && !f->picScoreButts->isHidden()) f->picScoreButts->Refresh();
    for (platform::PictureBox* box : {f->DiscardArea, f->Table, f->picScoresheet, f->PlayerArea})
      if (box) box->Refresh();
    f->Window->update();
    Animation.CardInFlight = false;
  });
}

double FloatCardX() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->picFloatCard ? f->picFloatCard->x() : 0;
}

double FloatCardY() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->picFloatCard ? f->picFloatCard->y() : 0;
}
