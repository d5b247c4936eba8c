#include "table/cards/deck_moves.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "online/online_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "table/cards/flight_pictures.h"
#include "table/cards/float_lifts.h"
#include "table/cards/flying_card.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/table_cards.h"

namespace {

void PlaceSound() { PlaySoundEffect(Options.SoundCardPlace, false, false); }

// Drops the empty slots at the end of a hand.
void DropTrailingEmpties(const CardCode* hand, std::int16_t& count) {
  while (count > 0 && hand[count] == kEmptySlot) --count;
}

// One hand closes into a pile at the left end of its spread, in steps timed
// against the clock; a late step is skipped. side is kPlayerSide or kOpponentSide.
void CloseHand(int side) {
  TrapVoid(Loc("Animation:CloseHand", side), [&] {
    const bool player = side == kPlayerSide;
    if (player)
      DropTrailingEmpties(Game.PlayerHand, Game.PlayerHandCount);
    else
      DropTrailingEmpties(Game.OpponentHand, Game.OpponentHandCount);
    short& step = player ? Layout.PlayerCardStep : Layout.OpponentCardStep;
    auto redraw = [&] {
      if (player) {
        ClearPlayer(false);
        ShowPlayer(false);
      } else {
        ClearOpponent();
        ShowOpponent(false);
      }
    };
    // The closing frames are drawn square; the rounded corners come back on
    // every way out, and the preference itself is never touched.
    const SquareCornersScope square;
    const double s0 = step;
    const int total = NormalFightTime();
    const int n = total / 15;
    // The events run at the start and before every read of the clock.
    GoDoEvents();
    ElapsedTime(1);
    for (int i = 1; i <= n; ++i) {
      if (App.ShuttingDown) break;
      GoDoEvents();
      const std::int32_t t = ElapsedTime(2);
      const double due = static_cast<double>(total) * i / n;
      if (t > due) continue;  // late: the next step drawn shows the hand as far closed as its time asks
      int v = static_cast<int>(std::floor(s0 - s0 * i / n));
      if (v <= 1) v = 0;
      step = static_cast<short>(v);
      redraw();
      if (v == 0) {
        step = 1;
        break;
      }
      for (;;) {
        GoDoEvents();
        if (ElapsedTime(2) >= due || App.ShuttingDown || Online.SessionEnding) break;
        GoDoEvents();
        platform::YieldBriefly();
      }
    }
  });
}

}  // namespace

void SkipNextCardReturn() { Animation.SkipNextGather = true; }

void ReturnCardsToStock() {
  TrapVoid(Loc("Animation:ReturnCardsToStock"), [&] {
    if (Animation.SkipNextGather) {
      Animation.SkipNextGather = false;
      return;
    }
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->DeckBox || !f->Upcard || !f->PlayerArea || !f->OpponentArea) return;
    PlaceSound();
    if (!f->Upcard->isHidden()) {
      SlideDeckBox(f->Upcard->x(), f->Upcard->y());
      f->Upcard->hide();
    }
    StartFirstCount();
    ClearCribHilites();
    ShowCrib(false);
    if (Game.PlayedCount > 0) ReturnHands();
    EmptyPile();
    SetMousePointer(kPointerWait);
    const double deckX = f->DeckBox->x(), deckY = f->DeckBox->y();

    // The player's hand closes into a pile whose top card flies as the whole hand.
    if (Game.PlayerLiveCards > 0 && !f->PlayerArea->isHidden()) {
      if (Game.PlayerHandCount > 1) {
        SortPlayer(kSortByRank);
        ShowPlayer(true);
      }
      if (Game.PlayerLiveCards > 1) {
        CloseHand(kPlayerSide);
        ClearPlayer(false);
        ShowPlayer(false);
      }
      // A hand still lying face down lifts no face: nothing visibly flies,
      // the hand simply vanishes, and no turn is made on the way.
      const bool faceDown = Game.PlayerFaceDown;
      const int count = std::clamp<int>(Game.PlayerHandCount, 1, kHandSlots);
      FloatCardToPlayer(faceDown ? kCardBack : Game.PlayerHand[count], Layout.PlayerSpreadLeft, false);
      SetFlipInfo(1, 1, 999);
      f->PlayerArea->hide();
      EmptyPlayerHand();
      MoveFloatCard(1, !faceDown, deckX, deckY);
      ShowDeckBack(999);
      HideFloatCard();
      WaitForSilence();
      PlaceSound();
    }

    // Each crib pile flies as one back; the card stays over the stock until the next lift.
    for (const int side : {2, 1}) {
      if ((side == 2 ? Game.PlayerCribCount : Game.OpponentCribCount) <= 0) continue;
      DeadFloatToDisc(side);
      if (f->picFloatCard) f->picFloatCard->show();
      ClearCrib(side);
      MoveFloatCard(1, false, deckX, deckY);
      ShowDeckBack(999);
      PlaceSound();
    }

    // The opponent's hand, the same way; it turns face down on the way when it showed.
    if (Game.OpponentLiveCards > 0 && !f->OpponentArea->isHidden()) {
      if (Game.OpponentHandCount > 1) {
        SortOpponent();
        ShowOpponent(true);
      }
      if (Game.OpponentLiveCards > 1) {
        CloseHand(kOpponentSide);
        ClearOpponent();
        ShowOpponent(false);
      }
      const int count = std::clamp<int>(Game.OpponentHandCount, 1, kHandSlots);
      FloatCardToOpponent(Game.OpponentHand[count], 1, false, false);
      f->OpponentArea->hide();
      SetFlipInfo(1, 1, 999);
      MoveFloatCard(1, Options.OpponentFaceUp != 0, deckX, deckY);
      ShowDeckBack(999);
      WaitForSilence();
      HideFloatCard();
      PlaceSound();
    }
  });
}

void FlipDeckTop(bool faceUp, bool full) {
  TrapVoid(Loc("Animation:FlipDeckTop", faceUp, full), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->DeckBox) return;
    // Half a speed rounds to 0, the full flight time; the card does not
    // move, so speed 1 is not scaled by distance either.
    const double speed = full ? 1 : 0.5;
    if (Options.NoAnimation || Options.NoFlip) {
      FloatCardToDeck(faceUp);
      if (Game.StockIndex == Game.StockSize) {
        ShowDeckNone();
        Layout.DeckFaceUp = true;
      } else {
        ShowDeckBack(kSrcCopy);
      }
      HideFloatCard();
      return;
    }
    NoteCardActionBusy(true);
    struct Done {
      ~Done() { NoteCardActionBusy(false); }
    } done;
    if (faceUp) {
      FloatCardToDeck(false);
      Layout.DeckFaceUp = true;
      SetFlipInfo(1, 1, Game.Stock[std::clamp<int>(Game.StockIndex, 1, kStockSlots)]);
    } else {
      FloatCardToDeck(true);
      ShowDeckBack(kSrcCopy);
      Layout.DeckFaceUp = false;
      SetFlipInfo(1, 1, 999);
    }
    MoveFloatCard(speed, true, f->DeckBox->x(), f->DeckBox->y());
    if (faceUp) {
      ClearDeckBox();
      ShowDeckFace();
    }
    NoteCardActionBusy(false);
    HideFloatCard();
  });
}

void FlipOpponent() {
  TrapVoid(Loc("Animation:FlipOpponent"), [&] {
    Layout.OpponentHandTurning = true;
    struct Done {
      ~Done() { Layout.OpponentHandTurning = false; }
    } done;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->OpponentArea || !f->picFloatCard) return;
    if (!Options.NoAnimation && !Options.NoFlip) {
      platform::PictureBox* card = f->picFloatCard;
      const int width = std::max<int>(Layout.OpponentSpreadWidth, 1);
      card->setGeometry(f->OpponentArea->x() + Layout.OpponentSpreadLeft, f->OpponentArea->y(), width,
                        Layout.CardHeight);
      RasterBlt(card->Surface(), 0, 0, width, Layout.CardHeight, f->OpponentArea->Surface(), Layout.OpponentSpreadLeft,
                0, kSrcCopy);
      card->Refresh();
      card->show();
      card->raise();
      f->OpponentArea->hide();
      SetFlipInfo(Game.OpponentHandCount, 1, Game.OpponentHand[1]);
      MoveFloatCard(0, true, card->x(), card->y());
      SortOpponent();
      Options.OpponentFaceUp = -1;
      ShowOpponent(true);
      f->OpponentArea->show();
      HideFloatCard();
    } else {
      ClearOpponent();
      SortOpponent();
      Options.OpponentFaceUp = -1;
      ShowOpponent(true);
    }
  });
}

void SlideDeckBox(double left, double top) {
  TrapVoid(Loc("Animation:SlideDeckBox", left, top), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->DeckBox) return;
    platform::PictureBox* deck = f->DeckBox;
    const QPoint to(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)));
    if (deck->pos() == to) return;
    // The starter shows in the show of a dealt round; a table waiting for its
    // first deal has no stock to show but the pack's back.
    const bool show = Game.RoundPhase == kPhaseShow && !Layout.AwaitingStart;
    if (show)
      ShowDeckFace();
    else
      ShowDeckBack(999);
    if (deck->isHidden()) deck->show();
    FloatCardToDeck(show);
    deck->hide();
    MoveFloatCard(3, false, left, top);
    deck->move(to);
    ClearDeckBox();
    if (show)
      ShowDeckFace();
    else
      ShowDeckBack(kSrcCopy);
    deck->show();
    HideFloatCard();
  });
}
