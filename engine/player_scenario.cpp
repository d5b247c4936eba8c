/*
 * Carries a planned move into play and prepares the player's side of the show. HoldPlayerScenario
 * stores the steps in Scoring.PlannedMoves; DoPlayerScenario calls SetFinalScenario, takes the
 * first of Scoring.FinalMoves and either lays that card or throws the named cards to the crib.
 * LoadPlayerShowProfile lists the cards to be counted, and ConfirmScore shows the player's score
 * for confirmation where the options ask for it.
 */
#include "engine/player_scenario.h"

#include "app/errors.h"
#include "app/waits.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/player_moves.h"
#include "engine/table_view.h"
#include "engine/turn_guard.h"
#include "scoring/descriptions.h"
#include "scoring/hint.h"
#include "scoring/pegboard.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"

void HoldPlayerScenario() {
  TrapVoid(Loc("Playr:HoldPlayerScenario"), [] {
    const int count = Scoring.MoveCount;
    // Checked before anything is copied, so a bad count leaves the earlier plan whole.
    if (count < 0 || count > 25) throw ProgramError(9, "Subscript out of range");
    for (int i = 1; i <= count; ++i) {
      const ScoreItem& step = Scoring.MoveSteps[i];
      ScoreItem& kept = Scoring.PlannedMoves[i];
      kept.Kind = step.Kind;
      kept.NumCards = step.NumCards;
      for (int k = 1; k <= 8; ++k) kept.Card(k) = step.Card(k);
      kept.Points = step.Points;
    }
    // Record 1 carries the number of steps in place of its own card count: a plan of 3 steps
    // leaves 3 there.
    if (count >= 1) Scoring.PlannedMoves[1].NumCards = static_cast<std::int16_t>(count);
  });
}

void DoPlayerScenario() {
  TrapVoid(Loc("Playr:DoPlayerScenario"), [] {
    const TurnMark mark;
    SetFinalScenario();
    const std::int16_t round = Game.RoundNumber;
    if (Scoring.MoveCount < 1) return;
    Table().ClearPlayerHilites();
    // Copied, so the move stays the same even if FinalMoves is refilled during the wait.
    const ScoreItem step = Scoring.FinalMoves[1];
    const bool selfPlaying = Scoring.AutoPlayActive;
    // A stopped AutoPlay or tutorial leaves the planned move undone.
    if (selfPlaying && (Scoring.AutoPlayMode || Scoring.TutorialMode) && !Scoring.AutoPlayLoop) return;
    if (selfPlaying && !Scoring.AutoPlayMode) WaitAMoment(Options.AutoPlaySpeed);
    // The round may have moved on during the wait, and the plan belongs to the old one.
    if (Game.RoundNumber != round) return;
    // Kinds 2 and 3 name one card to lay by its code; other kinds name hand slots to throw.
    if (step.Kind == 2 || step.Kind == 3) {
      const int slot = GetPlayerSeq(step.Card(1));
      if (slot == 0) return;
      Game.PlayerMovingCard = Game.PlayerFocusCard = static_cast<std::int16_t>(slot);
      Game.PlayerMovingCode = Game.PlayerHand[slot];
      Table().SuperSlideInit(Table().PlayerSpreadLeft() + (slot - 1) * Table().PlayerCardStep(),
                             static_cast<short>(slot), 0, false);
      // As a click on the card that lays it: the move's own checks apply.
      AutoCard(CardChooser::kPlannedMove);
    } else {
      // The plan names hand slots; a slot already thrown or out of the hand is passed over.
      const int cards = step.NumCards < 1 ? 0 : step.NumCards > 8 ? 8 : step.NumCards;
      for (int k = 1; k <= cards; ++k) {
        const int slot = step.Card(k);
        if (slot >= 1 && slot <= Game.PlayerHandCount && slot <= kHandSlots && Game.PlayerHand[slot] != kEmptySlot &&
            !Game.PlayerSelected[slot])
          PlayerHilite(slot);
      }
      Table().ShowPlayer(true);
      // The throw is made only if the crib places can take all the selected cards; otherwise no
      // exchange is started.
      if (Game.PlayerSelectedCount > 0 && Game.PlayerCribCount + Game.PlayerSelectedCount <= kCribSlots) {
        Game.MustWait = Game.CardActionBusy = true;
        ExchangePlayerCards();
        Game.CardActionBusy = false;
      }
    }
    WaitForSilence();
    if (mark.Changed()) return;
  });
}

void LoadPlayerShowProfile() {
  TrapVoid(Loc("Playr:LoadPlayerShowProfile"), [] {
    Scoring.PegTestCount = 0;
    // Skips empty places and stops when the list is full. Hand cards get tag 1, crib cards and the
    // starter tag 0.
    auto add = [](CardCode card, int tag) {
      if (card == kEmptySlot || card <= 0 || Scoring.PegTestCount >= kPegTestSlots) return;
      Scoring.PegTest[++Scoring.PegTestCount] = TaggedCard(card, tag);
    };
    if (Game.ShowingCrib == kPlayerSide) {
      add(Game.OpponentCribCards[1], 0);
      add(Game.OpponentCribCards[2], 0);
      add(Game.PlayerCribCards[1], 0);
      add(Game.PlayerCribCards[2], 0);
    } else {
      for (int k = 1; k <= Game.PlayerHandCount && k <= kHandSlots; ++k) add(Game.PlayerHand[k], 1);
    }
    if (Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots) add(Game.Stock[Game.StockIndex], 0);
  });
}

void ConfirmScore() {
  TrapVoid(Loc("Playr:ConfirmScore"), [] {
    const bool showDetailElsewhere =
        Game.RoundPhase == kPhaseShow && AutoPegging() && Options.PlayerShowDetail != 0;
    if (Options.ScoreConfirmation != 0 && !Scoring.PlayerScoreConfirmed && !showDetailElsewhere) {
      Scoring.ConfirmingScore = true;
      DescribePegScenario(10);
      Scoring.ConfirmingScore = false;
    }
    // Set even when nothing was shown, so later calls stay quiet until the flag is cleared.
    Scoring.PlayerScoreConfirmed = true;
  });
}
