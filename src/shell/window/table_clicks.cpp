/*
 * Turns clicks on the starter, the table and the pile into marks for claims, or into the throw of
 * the selected cards. What a table click means follows Game.RoundPhase: in the throw it sends the
 * selected cards to the crib, in the show it marks crib cards. A pile click needs two calls in
 * order: GetSelectedDiscard stores the card under the pointer in Mouse.PileCardUnderPointer, then
 * DiscardMouseUp toggles the marks back to that card and drops the claims that the marks left no
 * longer support.
 */
#include "shell/window/table_clicks.h"

#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_state.h"
#include "table/display/cards_on_table.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

namespace {

void RefreshStatusBar() {
  if (MainForm* f = TheMainForm()) f->picStatusBar->Refresh();
}

bool AnyMark() {
  return Scoring.DiscardHiliteCount > 0 || Scoring.CribHiliteCount > 0 || Game.PlayerSelectedCount > 0 ||
         Scoring.StarterHilited;
}

// Whether the crib marks may change now: the player's crib is counted, or
// the opponent's while a muggins claim is open.
bool CribMarksOpen() {
  return Game.ShowingCrib == kPlayerSide || (Game.ShowingCrib == kOpponentSide && Scoring.ClaimingMuggins);
}

// The row follows the card's code: odd codes lie in row 1, even codes in row 2. The edges count as
// inside, so a point can lie on two cards, and the callers' search order decides between them.
bool OnCard(double x, double y, int n) {
  const CardCode card = Game.PlayedPile[n];
  const double left = GetDiscardX(n);
  const double top = GetDiscardY(card % 2 == 1 ? 1 : 2);
  return x >= left && x <= left + Layout.CardWidth && y >= top && y <= top + Layout.CardHeight;
}

}  // namespace

void DeckMouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Mouseact:DeckMouseUp", button, shift, x, y), [&] {
    if (Game.RoundPhase != kPhaseShow) return;
    MouseOnDeck(button, x, y);
    Layout.ButtonRowRedraw = true;
    DrawButtonUp(kBarUndoButton);
    Layout.ButtonRowRedraw = false;
    RefreshStatusBar();
    if (AnyMark())
      ShowStatusDisplay(kLineSelectOrScore);
    else
      ShowStatusDisplay(Scoring.ClaimingMuggins ? 5 : 53);
  });
}

void MouseOnDeck(int button, double x, double y) {
  TrapVoid(Loc("Mouseact:MouseOnDeck", button, x, y), [&] {
    if (Layout.CardsOnTable) return;
    // The widget that took the press also gets the release when the pointer has left it, so a
    // release outside the card is dropped here.
    if (x < 0 || x > Layout.CardWidth || y < 0 || y > Layout.CardHeight) return;
    ErrorMessage(kPromptNone);
    MarkStarter(!Scoring.StarterHilited);
    ShowDeckFace();
  });
}

void TableMouseUp(double x, double y) {
  TrapVoid(Loc("Mouseact:TableMouseUp", x, y), [&] {
    // The cards-on-table view takes the click before the turn and the phase are looked at, so it
    // can be answered while the player must wait.
    if (Layout.CardsOnTable) {
      if (Game.PlayerFocusCard != 0)
        SelectedCardOnTable(x, y);
      else
        ShowCardsOnTable(false, 1);
      return;
    }
    if (Game.MustWait && !Scoring.AutoPlayActive) {
      ErrorMessage(kPromptWaitYourTurn);
      return;
    }
    if (Game.RoundPhase == kPhaseThrow) {
      if (Game.PlayerSelectedCount >= 1) MouseOnTable();
      return;
    }
    if (Game.RoundPhase != kPhaseShow) return;
    // A quarter of the pitch is the strip of the lower crib card that stays visible. With
    // PlayerCribX 100 and CardPitch 20 the strip ends at 105: a click at 104 marks with 3, one at
    // 106 with 4. The opponent's crib uses 1 and 2 in the same way.
    const double quarter = Layout.CardPitch / 4.0;
    if (x > Layout.PlayerCribX && x < Layout.PlayerCribX + Layout.PlayerCribWidth && y > Layout.PlayerCribY &&
        y < Layout.PlayerCribY + Layout.CardHeight) {
      if (CribMarksOpen()) CribHilite(x <= Layout.PlayerCribX + quarter ? 3 : 4);
    } else if (x > Layout.OpponentCribX && x < Layout.OpponentCribX + Layout.OpponentCribWidth &&
               y > Layout.OpponentCribY && y < Layout.OpponentCribY + Layout.CardHeight) {
      if (CribMarksOpen()) CribHilite(x <= Layout.OpponentCribX + quarter ? 1 : 2);
    }
  });
}

void MouseOnTable() {
  TrapVoid(Loc("Mouseact:MouseOnTable"), [] {
    // The exchange can end with another game or round in place. The numbers kept here show that,
    // and the rest is then skipped so that it does not advance a round it was not meant for.
    const std::int16_t game = Game.GameNumber, round = Game.RoundNumber;
    CheckPlayerHiliteCount();
    if (Game.RoundPhase != kPhaseThrow) {
      ErrorMessage(kPromptCountClosed);
      return;
    }
    SetMousePointer(kPointerWait);
    ExchangePlayerCards();
    if (Game.GameNumber != game || Game.RoundNumber != round) return;
    if (WhoStartsRound(Game.RoundNumber) == kPlayerSide && Game.RoundPhase == kPhaseThrow &&
        Game.PlayerCribCount == 2) {
      NextRoundPhase(true);
      return;
    }
    if (Game.PlayerCribCount >= 2) {
      EnterPlayPhase();
      ShowStatusDisplay(kLinePlayACard);
      return;
    }
    // Fewer than two cards are in the crib, so the phase stays and the player gets the turn back
    // to select the rest.
    ClearMustWait();
    SetMousePointer(kPointerNormal);
    ShowStatusDisplay(kLineSelectCrib);
  });
}

void DiscardMouseUp() {
  TrapVoid(Loc("Mouseact:DiscardMouseUp"), [] {
    if (Game.PlayedCount < Game.CountStart) return;
    if (Options.AutoPegPlay != 0 && !Scoring.ClaimingMuggins) {
      ErrorMessage(kPromptAutoPegOn);
      return;
    }
    if (!Scoring.PegTotalSet && !Scoring.PegPairSet && !Scoring.PegSeqSet && !Scoring.ClaimingMuggins) {
      ErrorMessage(kPromptPressScoreButton);
      return;
    }
    const int p = Mouse.PileCardUnderPointer;
    // Without a card found by GetSelectedDiscard the value is 0 and nothing is toggled.
    if (p < 1 || p > Game.PlayedCount || p > 11) return;
    TogglePileMarks(p);
    Layout.ButtonRowRedraw = true;
    DrawButtonUp(kBarUndoButton);
    ShowDiscard();
    if (Scoring.DiscardHiliteCount == 0) ClearPlayerHilites();
    auto redraw = [](int element) {
      Layout.ForceButtonRedraw = true;
      DrawButtonUp(element);
      DrawButtonUp(kBarGoButton);
    };
    // The count claim stands while every card of the count is marked.
    const int countCards = Game.PlayedCount - Game.CountStart + 1;
    // With CountStart 3 and PlayedCount 5 the count holds three cards: unmarking one leaves 2 < 3,
    // so the claim of the count is taken back with its marks. A pair claim lasts until no mark is
    // left, a sequence claim until fewer than two are.
    if (Scoring.PegTotalSet && (Scoring.DiscardHiliteCount < countCards || Scoring.DiscardHiliteCount == 0)) {
      ClearDiscardHilites();
      MarkClaimButton(kBarTotalButton, false);
      redraw(4);
    }
    if (Scoring.PegPairSet && Scoring.DiscardHiliteCount == 0) {
      MarkClaimButton(kBarPairButton, false);
      redraw(5);
    }
    if (Scoring.PegSeqSet && Scoring.DiscardHiliteCount < 2) {
      ClearDiscardHilites();
      MarkClaimButton(kBarRunButton, false);
      redraw(6);
    }
    ShowStatusDisplay(kLineSelectOrScore);
    Layout.ButtonRowRedraw = false;
    Layout.ForceButtonRedraw = false;
    RefreshStatusBar();
  });
}

void GetSelectedDiscard(double x, double y) {
  TrapVoid(Loc("Mouseact:GetSelectedDiscard", x, y), [&] {
    Mouse.PileCardUnderPointer = 0;
    // The search runs from the newest card back, so that where cards overlap the newer one is
    // found. It stops at CountStart, since cards of earlier counts cannot be claimed.
    for (int n = Game.PlayedCount; n >= Game.CountStart && n >= 1; --n)
      if (OnCard(x, y, n)) {
        Mouse.PileCardUnderPointer = static_cast<std::int16_t>(n);
        return;
      }
  });
}

// Unlike GetSelectedDiscard this goes back to the first card, so a click on an earlier count's
// card is told apart from one on the bare table.
bool OnPlayedCards(double x, double y) {
  return Trap<bool>(Loc("Mouseact:OnPlayedCards", x, y), false, [&] {
    for (int n = Game.PlayedCount; n >= 1; --n)
      if (OnCard(x, y, n)) return true;
    return false;
  });
}
