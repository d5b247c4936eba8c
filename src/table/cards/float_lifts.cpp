/*
 * Lays the flying card over a place on the table and paints it there, ready for a move. The lifts
 * share one picture box, so a new lift paints over the last. The usual order is to size the box,
 * read the colours beneath its corners, place it and then paint, because the saved corners go on
 * top of the card's picture. Places are sums of the areas' own positions in the main window. Two
 * methods also fly the card: under the stock, and back to the player's hand.
 */
#include "table/cards/float_lifts.h"

#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "table/audio/audio_state.h"
#include "table/cards/flight_pictures.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/table_cards.h"

namespace {

platform::PictureBox* FloatBox() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f ? f->picFloatCard : nullptr;
}

// The back in use, in row 5 of the card-image strip.
int BackX() {
  // Backs 1 to 6 start at the third column and anything above 6 uses the twelfth: at a pitch of
  // 72, back 1 is at 144, back 6 at 504 and the custom back at 792.
  return Options.CardPicture <= 6 ? (Options.CardPicture - 1) * Layout.CardPitch + 2 * Layout.CardPitch
                                  : 11 * Layout.CardPitch;
}
int BackY() { return 4 * Layout.CardHeight; }

void PaintCard(platform::PictureBox* card, int x, int code, bool hilited) {
  if (code == kCardBack) {
    CrdBlt(card, x, 0, Layout.CardWidth, Layout.CardHeight, BackX(), BackY(), kSrcCopy);
    return;
  }
  // Leaves the card's strip cell in Layout.ImageX and ImageY, so it must run before the copy that
  // reads them.
  SetImageCoords(static_cast<short>(code));
  CrdBlt(card, x, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY,
         hilited ? kNotSrcCopy : kSrcCopy);
}

// Sizes the flying card for one card, saves the corners under its place and puts it there.
void LayOver(platform::PictureBox* card, double x, double y) {
  // SetFloatCorners later measures the box itself, so the box must have the same size as the
  // corners saved next.
  card->resize(Layout.CardWidth, Layout.CardHeight);
  GetFloatCorners(x, y, Layout.CardWidth, Layout.CardHeight);
  PositionFloatCard(x, y);
}

}  // namespace

void ShowFloatCard(int card) {
  TrapVoid(Loc("Animation:ShowFloatCard", card), [&] {
    platform::PictureBox* box = FloatBox();
    if (!box) return;
    PaintCard(box, 0, card, card != kCardBack && IsHilited(card));
    if (box->isHidden()) box->show();
    // Set even when a back was painted, so a caller that wants the stock face down sets it after
    // the lift, as FlipDeckTop does.
    Layout.DeckFaceUp = true;
    SetFloatCorners(false);
  });
}

void ShowPlayerFloatCard(int card, int slot) {
  TrapVoid(Loc("Animation:ShowPlayerFloatCard", card, slot), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box) return;
    const bool selected = slot >= 1 && slot <= kHandSlots && Game.PlayerSelected[slot];
    PaintCard(box, 0, card, card != kCardBack && selected);
    SetFloatCorners(false);
    // A hidden card appears only when it stands level with the hand, which is why
    // FloatCardToPlayer places it before painting.
    if (box->isHidden() && f->PlayerArea && box->y() == f->PlayerArea->y()) {
      if (SuperSlide.SuperSlideActive) SuperSlideXorderSet(1);
      box->show();
    }
    box->Refresh();
  });
}

// Paints one to four backs side by side: with a step of 20, n = 3 puts them at 0, 20 and 40, and n
// = 0 still paints one. The caller sizes the box.
void ShowFloatDeal(int n) {
  TrapVoid(Loc("Animation:ShowFloatDeal", n), [&] {
    platform::PictureBox* box = FloatBox();
    if (!box) return;
    const int shown = std::clamp(n, 1, 4);
    for (int k = 0; k < shown; ++k) PaintCard(box, k * Layout.PlayerCardStep, 999, false);
    if (box->isHidden()) box->show();
  });
}

void ShowOppExFloatArray(int n) {
  TrapVoid(Loc("Animation:ShowOppExFloatArray", n), [&] {
    platform::PictureBox* box = FloatBox();
    if (!box) return;
    for (int k = 1; k <= n; ++k) PaintCard(box, (k - 1) * Layout.PlayerCardStep, 999, false);
    if (box->isHidden()) box->show();
    SetFloatCorners(false);
  });
}

// Paints without showing the box; ReturnCardsToStock shows it after the lift.
void ShowDeadFloatcard() {
  TrapVoid(Loc("Animation:ShowDeadFloatcard"), [&] {
    if (platform::PictureBox* box = FloatBox()) PaintCard(box, 0, 999, false);
  });
}

void FloatCardToDeck(bool faceUp) {
  TrapVoid(Loc("Animation:FloatCardToDeck", faceUp), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->DeckBox) return;
    box->resize(Layout.CardWidth, Layout.CardHeight);
    GetFloatCorners(f->DeckBox->x(), f->DeckBox->y(), Layout.CardWidth, Layout.CardHeight);
    // The cut for deal lifts its cards this way even with animation off, so
    // the card is moved here whatever the preferences say.
    NoteCardActionBusy(true);
    box->move(f->DeckBox->pos());
    NoteCardActionBusy(false);
    if (Game.PlayStatus == kStatusDealing) {
      ShowFloatDeal(1);
      WaitAMoment(static_cast<int>(NormalFightTime() / 3.0));
    } else {
      // The clamp keeps the read inside the stock, so an index of 0 reads slot 1.
      const int index = std::clamp<int>(Game.StockIndex, 1, kStockSlots);
      ShowFloatCard(faceUp ? Game.Stock[index] : 999);
      // The lifted card was the last one, so nothing may remain visible beneath it.
      if (Game.StockIndex == Game.StockSize) {
        ShowDeckNone();
        Layout.DeckFaceUp = true;
      }
    }
    // The unforced painting in ShowFloatCard skips the corners when animation is off, so they are
    // forced here.
    if (Options.NoAnimation && TrueCornersInUse()) SetFloatCorners(true);
    box->Refresh();
  });
}

void FloatCardToOpponent(int card, int slot, bool oneMore, bool face) {
  TrapVoid(Loc("Animation:FloatCardToOpponent", card, slot, oneMore, face), [&] {
    if (Options.NoAnimation) return;
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->OpponentArea) return;
    const bool shown = face || Options.OpponentFaceUp || Game.CutForDealState != 0;
    // A visible card leaves from its own slot, a hidden one from the end of the row. With 4 live
    // cards and slot 2, s is 2 when shown, 4 when hidden and 5 with oneMore.
    const int s = shown ? slot : (oneMore ? Game.OpponentLiveCards + 1 : Game.OpponentLiveCards);
    const double spread = Game.CutForDealState != 0 ? 0 : Layout.OpponentSpreadLeft;
    LayOver(box, f->OpponentArea->x() + spread + (s - 1) * Layout.OpponentCardStep, f->OpponentArea->y());
    ShowFloatCard(shown ? card : 999);
    // The far side is the real card even when a back is showing, so a turn on the way reveals it.
    // A caller wanting a back sets the flip again afterwards.
    SetFlipInfo(1, 1, card);
    box->Refresh();
  });
}

void FloatCardToPlayer(int card, double x, bool) {
  TrapVoid(Loc("Animation:FloatCardToPlayer", card, x), [&] {
    if (AnimationOffForMove()) return;
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->PlayerArea) return;
    // Turns the place back into the nearest slot: with the spread at 100 and a step of 20, x = 143
    // gives slot 3, which starts at 140. A step of 0 would make the division meaningless.
    if (Animation.FloatCardDragging && !Options.NoSuperSlide && Layout.PlayerCardStep != 0) {
      const long s = std::lrint(1 + (x - Layout.PlayerSpreadLeft) / Layout.PlayerCardStep);
      SuperSlideInit(Layout.PlayerSpreadLeft + (s - 1) * Layout.PlayerCardStep, static_cast<short>(s),
                     static_cast<short>(s), true);
    }
    // During the cut for deal x is a slot number counted from 1, otherwise an offset within the
    // player's area.
    const double left = Game.CutForDealState != 0 ? f->PlayerArea->x() + (x - 1) * Layout.PlayerCardStep
                                                  : f->PlayerArea->x() + x;
    LayOver(box, left, f->PlayerArea->y());
    if (card != kCardBack) ShowPlayerFloatCard(card, 1);
    box->Refresh();
  });
}

void FloatCardToOppEx(int count, int shown) {
  TrapVoid(Loc("Animation:FloatCardToOppEx", count, shown), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->OpponentArea) return;
    const int width = Layout.CardWidth + Layout.PlayerCardStep * (shown - 1);
    box->resize(width, Layout.CardHeight);
    // Only the full group is placed and has its corners read; a smaller one is resized and painted
    // where the box stands. With 6 cards in hand and a count of 2, the group starts 4 steps into
    // the spread.
    if (shown == count) {
      const double x = f->OpponentArea->x() + Layout.OpponentSpreadLeft +
                       Layout.PlayerCardStep * (Game.OpponentHandCount - count);
      GetFloatCorners(x, f->OpponentArea->y(), width, Layout.CardHeight);
      PositionFloatCard(x, f->OpponentArea->y());
    }
    ShowOppExFloatArray(shown);
    box->Refresh();
  });
}

void DeadFloatToDisc(int side) {
  TrapVoid(Loc("Animation:DeadFloatToDisc", side), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->Table) return;
    const double x = f->Table->x() + (side == 1 ? Layout.OpponentCribX : Layout.PlayerCribX);
    const double y = f->Table->y() + (side == 1 ? Layout.OpponentCribY : Layout.PlayerCribY);
    LayOver(box, x, y);
    ShowDeadFloatcard();
    box->Refresh();
  });
}

void PutFloatUnderStock(bool turn) {
  TrapVoid(Loc("Animation:PutFloatUnderStock", turn), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || !f->DeckBox) return;
    SetFlipInfo(1, 1, 999);
    // The card first stops one card height above the stock; the stock is then raised over it, so
    // the second flight slides it in behind.
    MoveFloatCard(1, turn, f->DeckBox->x(), f->DeckBox->y() - Layout.CardHeight);
    PlaySoundEffect(Options.SoundCardPlace, false, false);
    f->DeckBox->raise();
    WaitAMoment(50);
    MoveFloatCard(1, false, f->DeckBox->x(), f->DeckBox->y());
    // The stacking is restored from the bottom up: the flying card, then the status bar, then the
    // tip on top.
    box->raise();
    if (f->picStatusBar) f->picStatusBar->raise();
    if (f->picTip) f->picTip->raise();
    Animation.FloatCardSentBack = 0;
    HideFloatCard();
  });
}

void ReturnFloatCardToPlayer() {
  TrapVoid(Loc("Animation:ReturnFloatCardToPlayer"), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    platform::PictureBox* box = FloatBox();
    if (!box || box->isHidden() || !f->PlayerArea) return;
    if (SuperSlide.SuperSlideActive) SuperSlide.SuperSlideLayer = Game.PlayerMovingCard;
    MoveFloatCard(
        1, false,
        f->PlayerArea->x() + Layout.PlayerSpreadLeft + Layout.PlayerCardStep * (TheShellView().CardMousedSeq() - 1),
        f->PlayerArea->y());
    // An animated return without a slide ends here, with the card still showing and the hand not
    // redrawn. Otherwise the hand is redrawn before the flying card is hidden, and the slide ends
    // last.
    if (!Options.NoAnimation && !SuperSlide.SuperSlideActive) return;
    NotePlayerMovingCard(0);
    FocusPlayerCard(0);
    ShowPlayer(true);
    HideFloatCard();
    if (SuperSlide.SuperSlideActive) SuperSlideEnd();
  });
}

// The discard area's position counts from the table and the table's from the main window, so both
// are added. Without these surfaces the result is 0.
double PileCardX(int n) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->Table || !f->DiscardArea) return 0;
  return f->Table->x() + f->DiscardArea->x() + GetDiscardX(n);
}

double PileCardY(int side) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->Table || !f->DiscardArea) return 0;
  return f->Table->y() + f->DiscardArea->y() + GetDiscardY(side);
}
