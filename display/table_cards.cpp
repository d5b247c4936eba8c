/*
 * Redraws the table's card areas from the game state, each routine working alone on its own area.
 * The hands are drawn slot by slot, with a card widened over the empty slots after it so that no
 * gap shows. While the start button is offered, the hands with cards, the pile and the starter's
 * box are left undrawn. ShowDeck picks the back or the face, and both record in Layout.DeckFaceUp
 * which one lies there.
 */
#include "display/table_cards.h"

#include "app/colours.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/waits.h"
#include "display/backgrounds.h"
#include "display/card_blit.h"
#include "display/card_geometry.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "display/table_layout.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "platform/picture_box.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "window/main_form.h"

namespace {

// A slot of the player's hand that shows no card of its own.
bool PlayerSlotHidden(const MainForm* f, int slot) {
  if (Game.PlayerHand[slot] == kEmptySlot) return true;
  // While the floating card is up, the slot it was taken from counts as empty although the hand
  // still holds the card.
  return !f->picFloatCard->isHidden() && slot == CardMousedSeq();
}

}  // namespace

void ShowPlayer(bool makeVisible) {
  TrapVoid(Loc("Carddisp:ShowPlayer", makeVisible), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    // Tested before AwaitingStart, so an empty hand is wiped even while the start button is
    // offered.
    if (Game.PlayerHandCount == 0 || Game.PlayerLiveCards == 0) {
      ClearPlayer(true);
      RefreshPlayer();
      return;
    }
    if (Layout.AwaitingStart) return;
    if (makeVisible && f->PlayerArea->isHidden()) f->PlayerArea->show();
    const int count = std::min<int>(Game.PlayerHandCount, kHandSlots);
    for (int i = 1; i <= count;) {
      if (PlayerSlotHidden(f, i)) {
        // Reached for hidden slots that no card before them covers, such as those at the start of
        // the hand; the strip wipes what was drawn there.
        PutImagePlayer(i, Layout.PlayerCardStep, kEmptyStrip);
        ++i;
        continue;
      }
      // The hidden slots that follow are covered by this card, as far as it reaches.
      int h = 0;
      while (h < Layout.PlayerSlices && i + h + 1 <= count && PlayerSlotHidden(f, i + h + 1)) ++h;
      // With step 18, a card in slot 2 followed by hidden slots 3 and 4 gives h = 2: it is drawn
      // 54 pixels wide and the loop goes on at slot 5.
      PutImagePlayer(i, (h + 1) * Layout.PlayerCardStep, Game.PlayerFaceDown ? kFaceDown : kSrcCopy);
      i += h + 1;
    }
    f->PlayerArea->setEnabled(true);
    RefreshPlayer();
    if (Game.PlayStatus == kStatusDealing || Scoring.AutoPlayActive) GoDoEvents();
  });
}

void ShowOpponent(bool) {
  TrapVoid(Loc("Carddisp:ShowOpponent"), [] {
    MainForm* f = TheMainForm();
    if (!f) return;
    // The whole area is cleared first, so empty slots can simply be skipped below, without the
    // empty strips that ShowPlayer needs.
    ClearOpponent();
    if (Layout.AwaitingStart) return;
    if (Game.OpponentLiveCards == 0) {
      if (Game.PileByOwner) return;
      // With no cards left the spread becomes one card's width in the middle: an area of 271 and a
      // card of 71 give a left edge of 100.
      Layout.OpponentSpreadLeft = short(Round((f->OpponentArea->width() - Layout.CardWidth) / 2.0));
      Layout.OpponentSpreadWidth = Layout.CardWidth;
      RefreshOpponent();
      return;
    }
    if (f->OpponentArea->isHidden()) f->OpponentArea->show();
    const int count = std::min<int>(Game.OpponentHandCount, kHandSlots);
    for (int b = 1; b <= count; ++b) {
      if (Game.OpponentHand[b] == kEmptySlot) continue;
      int h = 0;
      while (h < Layout.OpponentSlices && b + h + 1 <= kHandSlots && Game.OpponentHand[b + h + 1] == kEmptySlot) ++h;
      // The search for empty slots runs to kHandSlots, not to count, so the last card can also
      // widen over slots past the end of the hand.
      PutImageOpponent(b, (h + 1) * Layout.OpponentCardStep, Options.OpponentFaceUp ? kSrcCopy : kFaceDown);
    }
    RefreshOpponent();
    if (Scoring.AutoPlayActive || Online.OnlineGame || Game.PlayStatus == kStatusDealing) GoDoEvents();
  });
}

void ShowCrib(bool faceUp) {
  TrapVoid(Loc("Carddisp:ShowCrib", faceUp), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    // The second card of each pair lies a quarter of the pitch to the right, 18 pixels at a pitch
    // of 72, so the first stays partly visible.
    const double quarter = Layout.CardPitch / 4.0;
    if (Game.OpponentCribCount > 0) {
      PutImageTable(1, 0, Game.OpponentCribCards[1], faceUp);
      if (Game.OpponentCribCount > 1) PutImageTable(1, quarter, Game.OpponentCribCards[2], faceUp);
    }
    if (Game.PlayerCribCount > 0) {
      PutImageTable(2, 0, Game.PlayerCribCards[1], faceUp);
      if (Game.PlayerCribCount > 1) PutImageTable(2, quarter, Game.PlayerCribCards[2], faceUp);
      // The table is enabled only when the player has discards on it; the opponent's alone do not
      // enable it.
      f->Table->setEnabled(true);
    }
    f->Table->Refresh();
  });
}

void ShowDiscard() {
  TrapVoid(Loc("Carddisp:ShowDiscard"), [] {
    if (Layout.AwaitingStart) return;
    // A full redraw of the pile marks claimed cards in pale yellow, whatever
    // highlight the player chose.
    const std::int32_t keep = Options.CardHiliteColor;
    // The player's own option is overwritten for the length of the redraw, so it must be put back
    // after the last card.
    Options.CardHiliteColor = 0x80FFFF;
    ClearDiscard(false);
    // The parity of the card's value picks the first argument: 131 gives 1 and 132 gives 2. The
    // loop also stops at kPileSlots, whatever PlayedCount says.
    for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i)
      PutImageDiscard(Game.PlayedPile[i] % 2 != 0 ? 1 : 2, i);
    Options.CardHiliteColor = keep;
  });
}

void ShowDeck() {
  TrapVoid(Loc("Carddisp:ShowDeck"), [] {
    if (Game.NewGamePending || Game.RoundPhase <= kPhaseThrow)
      ShowDeckBack(kSrcCopy);
    else
      ShowDeckFace();
  });
}

void ShowDeckBack(int rop) {
  TrapVoid(Loc("Carddisp:ShowDeckBack", rop), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    // 1 and 999 are not real copy modes: both draw the plain back, and 999 also keeps a hidden
    // table hidden.
    const int r = (rop == 1 || rop == 999) ? kSrcCopy : rop;
    if (f->Table->isHidden() && rop != 999) {
      f->Table->show();
      Effect3D(f->Table, false, false);
      f->picScoresheet->show();
    }
    // Outside the play phase, a used-up stock gets no new back unless it is drawn inverted; the
    // box is still shown and marked face down.
    if (Game.RoundPhase == kPhasePlay || rop == kNotSrcCopy || Game.StockIndex < Game.StockSize)
      CrdBlt(f->DeckBox, 0, 0, Layout.CardWidth, Layout.CardHeight, BackCellX(), BackCellY(), r);
    if (f->DeckBox->isHidden()) f->DeckBox->show();
    f->DeckBox->Refresh();
    Layout.DeckFaceUp = false;
  });
}

void ShowDeckFace() {
  TrapVoid(Loc("Carddisp:ShowDeckFace"), [] {
    MainForm* f = TheMainForm();
    if (!f) return;
    const int index = Game.StockIndex;
    // Checked before Stock is read, so a bad index raises an error instead of reading outside the
    // array. Index 0 is accepted.
    if (index < 0 || index > kStockSlots) throw ProgramError(9, "Subscript out of range");
    // Must come before the copy, which takes the card's cell from ImageX and ImageY.
    SetImageCoords(Game.Stock[index]);
    CrdBlt(f->DeckBox, 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY,
           Scoring.StarterHilited ? kNotSrcCopy : kSrcCopy);
    if (f->DeckBox->isHidden()) f->DeckBox->show();
    f->DeckBox->Refresh();
    Layout.DeckFaceUp = true;
  });
}

// The card goes only into the error location; PutImageTrump is given no argument and does not
// depend on it.
void ShowTrump(int card, bool makeVisible) {
  TrapVoid(Loc("Carddisp:ShowTrump", card, makeVisible), [&] {
    MainForm* f = TheMainForm();
    if (!f || Layout.AwaitingStart) return;
    ClearUpcard();
    PutImageTrump();
    if (makeVisible && f->Upcard->isHidden()) f->Upcard->show();
  });
}
