/*
 * Interrupts the opponent's run of cards for a muggins claim and takes the run up again
 * afterwards. The offer sets the claim flags before it starts the claim; the conclusion clears
 * them, finishes the claim and then gives the opponent one turn at a time. Any turn may open
 * another claim, which leaves the loop, so the rest of the run waits for the next conclusion.
 */
#include "rules/engine/interim_muggins.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/opponent.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/scoring_state.h"

namespace {

bool OwnedByOpponent(int slot) { return slot >= 1 && Card::Of(Game.PlayedPile[slot]).ByOpponent(); }

}  // namespace

void OfferInterimMuggins() {
  TrapVoid(Loc("Oppnent:OfferInterimMuggins"), [] {
    // The computer playing the player's side never asks the player: a run
    // that stops at a question is no self-play.
    if (Scoring.AutoPlayActive) return;
    // The current count needs two cards: with CountStart 4, a PlayedCount of 4 returns here and 5
    // goes on.
    if (!RulesInForce().playMuggins || Game.CountStart > Game.PlayedCount - 1) return;
    if (!OwnedByOpponent(Game.PlayedCount) || !OwnedByOpponent(Game.PlayedCount - 1)) return;
    if (TurnNumber() == Scoring.OpponentRecentTurn) return;
    App.DialogPlacement = 1;
    const int answer =
        ShowMessage("Are you claiming \"Muggins\"?", 1, "Yes", "No", "", "", 2, " Nothing Pegged By Opponent");
    App.DialogPlacement = 0;
    if (answer != 1) return;
    Sound().SpeakOut(0, "You are claiming Muggins.");
    Scoring.ClaimingMuggins = true;
    Scoring.MugsButtonUndo = false;
    Scoring.PlayMugginsOpen = true;
    Table().RefreshPegButtons();
    ClaimPlayMuggins();
  });
}

void ConcludeInterimMuggins(int game, int round, int phase) {
  TrapVoid(Loc("Oppnent:ConcludeInterimMuggins", game, round, phase), [&] {
    Scoring.ClaimingMuggins = false;
    Scoring.PlayMugginsOpen = false;
    FinishMuggins();
    // A count that ended during the claim ends now, before the play goes on.
    if (!EndCountPutOff()) return;
    // The claim or a turn can move the game on, so the position is compared with the caller's
    // before and after each turn.
    auto moved = [&] { return Game.GameNumber != game || Game.RoundNumber != round || Game.RoundPhase != phase; };
    // The bound ends the loop even if a turn changes nothing and the condition stays true.
    for (int guard = 0; guard < kHandSlots * 2; ++guard) {
      if (!(Game.OpponentLiveCards > 0 && Game.RoundPhase != kPhaseShow && !Game.OpponentSaidGo && Game.PlayerSaidGo))
        break;
      if (moved()) return;
      SetPlayStatus(kStatusOpponentActs);
      Game.OpponentTask = kTaskPlay;
      OpponentsTurn();
      if (moved()) return;
      // A claim raised inside the turn has to be marked open here; one accepted through the offer
      // below has already done that.
      if (Scoring.ClaimingMuggins) {
        Scoring.PlayMugginsOpen = true;
        return;
      }
      const bool countEnds = Game.CountStart <= Game.PlayedCount && Game.PlayerLiveCards > 0 &&
                             Game.OpponentLiveCards == 0 && Game.PlayerSaidGo;
      // When the opponent has just run out of cards, no question is asked: the loop condition
      // fails next and the block below ends the count.
      if (!countEnds) {
        OfferInterimMuggins();
        if (Scoring.ClaimingMuggins) return;
      }
    }
    // This also serves when the loop never ran; CountStart beyond PlayedCount means the count has
    // no card and there is nothing to end.
    if (Game.CountStart <= Game.PlayedCount && Game.PlayerLiveCards > 0 && Game.OpponentLiveCards == 0 &&
        Game.PlayerSaidGo) {
      if (RulesInForce().playTo31)
        EndRound(false);
      else
        RestartDiscard();
    }
  });
}
