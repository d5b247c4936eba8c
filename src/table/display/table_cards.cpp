/*
 * Draws the cards on the table: both hands, the crib piles, the played pile, the stock with its
 * starter, and one side's discards laid over its crib pile. The methods read the cards from Game
 * and the measures from Layout, and without table surfaces they draw nothing. In a hand, a card
 * followed by empty slots is drawn wider to cover them, so the player's hand is first worked out
 * as slots, widths and modes and then painted. Layout.DeckFaceUp keeps which side of the stock was
 * drawn last.
 */
#include "table/display/table_cards.h"

#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/float_corners.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/table_layout.h"

namespace {

// A slot of the player's hand that shows no card of its own: an empty slot,
// or the card the flying card carries while it is shown.
bool PlayerSlotHidden(const TableSurfaces* f, int slot) {
  // Slots count from 1. One outside the hand is not hidden, which ends the search for covered
  // slots and keeps the array read in range.
  if (slot < 1 || slot > kHandSlots) return false;
  if (Game.PlayerHand[slot] == kEmptySlot) return true;
  return !f->picFloatCard->isHidden() && slot == TheShellView().CardMousedSeq();
}

// A slot of a hand that holds no card; slots past the last one count as held.
bool EmptySlot(const CardCode* hand, int slot) { return slot >= 1 && slot <= kHandSlots && hand[slot] == kEmptySlot; }

}  // namespace

// Works out the strips from left to right without painting. Each entry starts where the one before
// it ends, so no slot is drawn twice.
std::vector<HandDraw> PlayerDrawPlan() {
  std::vector<HandDraw> plan;
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return plan;
  const int count = std::min<int>(Game.PlayerHandCount, kHandSlots);
  for (int i = 1; i <= count;) {
    if (PlayerSlotHidden(f, i)) {
      // Reached only by a slot that no card covers: at the front of the hand, or further from the
      // last card than PlayerSlices allows.
      plan.push_back({i, Layout.PlayerCardStep, kEmptyStrip});
      ++i;
      continue;
    }
    // A card followed by empty slots covers them as far as it reaches.
    int h = 0;
    while (h < Layout.PlayerSlices && i + h + 1 <= count && PlayerSlotHidden(f, i + h + 1)) ++h;
    // With a step of 20, cards in slots 1 and 4 and PlayerSlices 4, slot 1 gets h = 2 and a width
    // of 60, and slot 4 a width of 20. With PlayerSlices 1 slot 1 gets 40 and slot 3 an empty
    // strip of its own.
    plan.push_back({i, (h + 1) * Layout.PlayerCardStep, Game.PlayerFaceDown ? kFaceDown : kSrcCopy});
    i += h + 1;
  }
  return plan;
}

// Finds the one strip to repaint after a change at position. An emptied slot belongs to the card
// on its left, so the strip starts at that card and runs on over the empty slots that follow.
HandDraw UpdatePlayerSpan(int position) {
  int first = position, last = position;
  const CardCode* hand = Game.PlayerHand;
  if (EmptySlot(hand, position)) {
    first = position - 1;
    while (first >= 1 && EmptySlot(hand, first)) --first;
    // A card too far to the left does not reach the changed slot.
    if (first < 1 || position - first >= Layout.PlayerSlices) first = position;
  }
  while (EmptySlot(hand, last + 1) && last <= Game.PlayerHandCount) ++last;
  // With a step of 20, a card in slot 2, slot 3 just emptied and slot 4 held, first is 2 and last
  // is 3, which gives a strip of 40 from slot 2.
  return {first, (last - first + 1) * Layout.PlayerCardStep, EmptySlot(hand, first) ? kEmptyStrip : kSrcCopy};
}

void ShowPlayer(bool makeVisible) {
  TrapVoid(Loc("Carddisp:ShowPlayer", makeVisible), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // Comes before the test for the start, so an empty hand is wiped even while the start is
    // awaited.
    if (Game.PlayerHandCount == 0 || Game.PlayerLiveCards == 0) {
      ClearPlayer(true);
      RefreshPlayer();
      return;
    }
    if (Layout.AwaitingStart) return;
    if (makeVisible && f->PlayerArea->isHidden()) f->PlayerArea->show();
    for (const HandDraw& d : PlayerDrawPlan()) PutImagePlayer(d.Slot, d.Width, d.Mode);
    f->PlayerArea->setEnabled(true);
    RefreshPlayer();
    if (Game.PlayStatus == kStatusDealing || Scoring.AutoPlayActive) GoDoEvents();
  });
}

void UpdatePlayer(int position, bool clearFirst) {
  TrapVoid(Loc("Carddisp:UpdatePlayer", position, clearFirst), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // The last card has gone: ShowPlayer clears the whole area, which a single strip would not do.
    if (Game.PlayerLiveCards == 0) {
      ShowPlayer(true);
      return;
    }
    // Rounded corners draw every card whole over its neighbours, so only a
    // full redraw is right.
    if (TrueCornersInUse()) {
      // clearFirst matters only on this path; the strip below is painted without clearing.
      if (clearFirst) ClearPlayer(false);
      ShowPlayer(true);
      return;
    }
    const HandDraw d = UpdatePlayerSpan(position);
    PutImagePlayer(d.Slot, d.Width, d.Mode);
    f->PlayerArea->setEnabled(true);
  });
}

void ShiftPlayerCards(int from, int to) {
  TrapVoid(Loc("Carddisp:ShiftPlayerCards", from, to), [&] {
    // The split and the highlight count depend on the order of the hand, so they are checked only
    // when a card has really moved.
    if (!MoveCardInPlayerHand(from, to, Layout.PlayerSlices)) return;
    if (Game.PlayerHandSplit != -999) CheckPlayerSplit();
    CheckPlayerHiliteCount();
  });
}

void ShowOpponent(bool) {
  TrapVoid(Loc("Carddisp:ShowOpponent"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // The whole area is cleared first, so the loop below can skip empty slots, where the player's
    // hand needs empty strips.
    ClearOpponent();
    if (Layout.AwaitingStart) return;
    if (Game.OpponentLiveCards == 0) {
      if (Game.PileByOwner) return;
      // With no cards left the spread shrinks to a single card in the middle: an area of 401 and a
      // card of 71 give a left edge of 165.
      Layout.OpponentSpreadLeft = short(Round((f->OpponentArea->width() - Layout.CardWidth) / 2.0));
      Layout.OpponentSpreadWidth = Layout.CardWidth;
      RefreshOpponent();
      return;
    }
    // The area stays hidden while the hand is being turned, though its cards are still drawn.
    if (f->OpponentArea->isHidden() && !Layout.OpponentHandTurning) f->OpponentArea->show();
    const int count = std::min<int>(Game.OpponentHandCount, kHandSlots);
    for (int b = 1; b <= count; ++b) {
      if (Game.OpponentHand[b] == kEmptySlot) continue;
      int h = 0;
      while (h < Layout.OpponentSlices && EmptySlot(Game.OpponentHand, b + h + 1)) ++h;
      // The reach is not bounded by the hand's count, so empty slots after the last card widen it
      // as well. With a step of 15 and OpponentSlices 4 it can grow to 75.
      PutImageOpponent(b, (h + 1) * Layout.OpponentCardStep, Options.OpponentFaceUp ? kSrcCopy : kFaceDown);
    }
    RefreshOpponent();
    if (Scoring.AutoPlayActive || Online.OnlineGame || Game.PlayStatus == kStatusDealing) GoDoEvents();
  });
}

void ShowCrib(bool faceUp) {
  TrapVoid(Loc("Carddisp:ShowCrib", faceUp), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // The second card of a pile lies a quarter of the pitch to the right: a pitch of 80 gives 20.
    // ShowSideExCards has to use the same offset to cover the pile exactly.
    const double quarter = Layout.CardPitch / 4.0;
    if (Game.OpponentCribCount > 0) {
      PutImageTable(1, 0, Game.OpponentCribCards[1], faceUp);
      if (Game.OpponentCribCount > 1) PutImageTable(1, quarter, Game.OpponentCribCards[2], faceUp);
    }
    if (Game.PlayerCribCount > 0) {
      PutImageTable(2, 0, Game.PlayerCribCards[1], faceUp);
      if (Game.PlayerCribCount > 1) PutImageTable(2, quarter, Game.PlayerCribCards[2], faceUp);
      f->Table->setEnabled(true);
    }
    // One refresh after both piles, so they appear together.
    f->Table->Refresh();
  });
}

// Counts in the show only: either a crib is being counted, or the pack lies at the crib and
// neither side's hand is being shown.
bool CribOnShow() {
  if (Game.RoundPhase != kPhaseShow) return false;
  return Game.ShowingCrib != kNobody || (Layout.PackAtCrib && Game.ShowHandOwner == kNobody);
}

void ShowDiscard() {
  TrapVoid(Loc("Carddisp:ShowDiscard"), [] {
    if (Layout.AwaitingStart) return;
    // A full redraw of the pile marks claimed cards in pale yellow, whatever
    // highlight the player chose, framed as a selected card is.
    const HiliteTintScope claimed(0x80FFFF, true);
    ClearDiscard(false);
    // Cards go down in the order played, so later ones lie over earlier ones. The parity of the
    // entry picks the side: 7 goes to side 1 and 8 to side 2.
    for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i)
      PutImageDiscard(Game.PlayedPile[i] % 2 != 0 ? 1 : 2, i);
  });
}

void ShowDeck() {
  TrapVoid(Loc("Carddisp:ShowDeck"), [] {
    // The starter is turned after the throw, so until then, and while a new game is pending, the
    // stock shows its back.
    if (Game.NewGamePending || Game.RoundPhase <= kPhaseThrow)
      ShowDeckBack(kSrcCopy);
    else
      ShowDeckFace();
  });
}

void ShowDeckBack(int rop) {
  TrapVoid(Loc("Carddisp:ShowDeckBack", rop), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // Both 1 and 999 draw a plain copy. They differ in the next test: 999 leaves a hidden table
    // hidden.
    const int r = (rop == 1 || rop == 999) ? kSrcCopy : rop;
    if (f->Table->isHidden() && rop != 999) {
      f->Table->show();
      TheShellView().Effect3D(f->Table, false, false);
      f->picScoresheet->show();
    }
    // Once the stock is dealt out its picture stays as it is, except in the
    // play, for a highlight, and while the pack lies open on the table.
    if (Game.RoundPhase == kPhasePlay || rop == kNotSrcCopy || Game.StockIndex < Game.StockSize || Layout.CardsOnTable)
      CrdBlt(f->DeckBox, 0, 0, Layout.CardWidth, Layout.CardHeight, BackCellX(), BackCellY(), r);
    // Shown even when the picture was not painted again, so the box must still hold a proper
    // picture from before.
    if (f->DeckBox->isHidden()) f->DeckBox->show();
    f->DeckBox->Refresh();
    Layout.DeckFaceUp = false;
  });
}

void ShowDeckNone() {
  TrapVoid(Loc("Carddisp:ShowDeckNone"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // The boxes are wiped before they are hidden, because ShowDeckBack may show the deck box again
    // without painting it.
    ClearDeckBox();
    ClearUpcard();
    f->DeckBox->hide();
    f->DeckBox->Refresh();
    f->Upcard->hide();
    Layout.DeckFaceUp = false;
  });
}

void ShowDeckFace() {
  TrapVoid(Loc("Carddisp:ShowDeckFace"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    const int index = Game.StockIndex;
    // Checked before the read, since an index past the last slot would reach outside the array.
    // Both ends, 0 and kStockSlots, are allowed.
    if (index < 0 || index > kStockSlots) throw ProgramError(9, "Subscript out of range");
    // Leaves the card's place in the card sheet in Layout.ImageX and ImageY, which the next call
    // reads; another SetImageCoords between the two would draw the wrong card.
    SetImageCoords(Game.Stock[index]);
    CrdBlt(f->DeckBox, 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY,
           Scoring.StarterHilited ? kNotSrcCopy : kSrcCopy);
    if (f->DeckBox->isHidden()) f->DeckBox->show();
    f->DeckBox->Refresh();
    Layout.DeckFaceUp = true;
  });
}

// The card number goes only into the trace text; PutImageTrump is given no card. Without
// makeVisible a hidden box is painted but stays hidden.
void ShowTrump(int card, bool makeVisible) {
  TrapVoid(Loc("Carddisp:ShowTrump", card, makeVisible), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || Layout.AwaitingStart) return;
    ClearUpcard();
    PutImageTrump();
    if (makeVisible && f->Upcard->isHidden()) f->Upcard->show();
  });
}

namespace {

// Lays one side's discards face up in the flying card exactly over its crib
// pile. Returns false when there is nothing of the side's own to show.
bool ShowSideExCards(SideCode side) {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return false;
  const bool player = side == kPlayerSide;
  const int count = player ? Game.PlayerCribCount : Game.OpponentCribCount;
  const CardCode* crib = player ? Game.PlayerCribCards : Game.OpponentCribCards;
  const int cribX = player ? Layout.PlayerCribX : Layout.OpponentCribX;
  const int cribY = player ? Layout.PlayerCribY : Layout.OpponentCribY;
  const int q = Round(Layout.CardPitch / 4.0);
  const bool dealCrib = RulesInForce().oneToCrib;
  // Under the one-card rule a single crib card is the one dealt there and not a discard, so there
  // is nothing of the side's own to lay out.
  if (Game.ShowingCrib != kNobody || count < 1 || (count == 1 && dealCrib)) return false;

  const bool pair = count >= 2 && !dealCrib;
  // Two discards need one card and the offset: a card of 71 and a q of 20 give 91.
  const int width = pair ? Layout.CardWidth + q : Layout.CardWidth;
  // Under the one-card rule the side's own card is the second in the pile, so the flying card
  // moves right by q to lie on it.
  const int left = f->Table->x() + cribX + (count >= 2 && dealCrib ? q : 0);
  const int top = f->Table->y() + cribY;
  platform::PictureBox* card = f->picFloatCard;
  card->setGeometry(left, top, width, Layout.CardHeight);
  // The corners are read where the view stands: over the crib pile itself.
  GetFloatCorners(float(left), float(top), width, Layout.CardHeight);

  // Set for the drawing alone and taken back before SetFloatCorners; a return added between the
  // two would leave it on.
  Layout.ForceFloatCorners = true;
  auto draw = [&](int x, CardCode c) {
    SetImageCoords(c);
    CrdBlt(card, x, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
  };
  if (pair) {
    // The second card is drawn last and covers the first except for its left q pixels, as in the
    // pile below.
    draw(0, crib[1]);
    draw(q, crib[2]);
  } else if (count >= 2) {
    draw(0, crib[2]);  // the first is the card dealt to the crib
  } else {
    draw(0, crib[1]);
  }
  Layout.ForceFloatCorners = false;
  SetFloatCorners(true);
  card->show();
  card->raise();
  Layout.ExCardsShown = player ? kPlayerSide : kOpponentSide;
  return true;
}

}  // namespace

// Without review the cards stay up after the call, and taking them down is left to the caller.
void ShowExCards(bool review) {
  TrapVoid(Loc("Carddisp:ShowExCards", review), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    ShowSideExCards(kPlayerSide);
    if (!review) return;
    // Set here as well, because ShowSideExCards returns early without setting it when there is
    // nothing to lay out, and the review runs all the same.
    Layout.ExCardsShown = kPlayerSide;
    ShowDiscardsReview();
    // Reset only after the review has returned, together with hiding the flying card that carried
    // the discards.
    Layout.ExCardsShown = 0;
    f->picFloatCard->hide();
  });
}

void ShowOppExCards() {
  TrapVoid(Loc("Carddisp:ShowOppExCards"), [] { ShowSideExCards(kOpponentSide); });
}
