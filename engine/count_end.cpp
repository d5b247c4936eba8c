/*
 * Closes a count during the play and gives the pile back to the hands when the play is over.
 * RestartDiscard scores the last card of the count, then moves Game.CountStart past the pile so
 * that the next card opens a new count, unless the player may still claim muggins. ReturnHands
 * works on the same Game.PlayedPile, where the last digit of a card tells its owner, odd for the
 * opponent and even for the player, and empties the pile once both hands have their cards.
 */
#include "engine/count_end.h"

#include "app/errors.h"
#include "audio/sound_standins.h"
#include "cards/deck_moves.h"
#include "cards/flight_pictures.h"
#include "cards/float_lifts.h"
#include "cards/flying_card.h"
#include "display/go_marker.h"
#include "display/hands.h"
#include "display/status_bar.h"
#include "display/table_cards.h"
#include "engine/game_state.h"
#include "engine/shuffle.h"
#include "engine/turn_guard.h"
#include "scoring/commentary_standins.h"
#include "scoring/pegboard.h"
#include "engine/interim_muggins.h"
#include "scoring/hint.h"
#include "scoring/muggins.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"

void RestartDiscard() {
  TrapVoid(Loc("Playlogic:RestartDiscard"), [] {
    const TurnMark mark;
    // The pegging reads either name of the flag.
    Game.CountEnding = true;
    Game.CountRestarting = true;
    HideGo();
    Scoring.HintPegged = false;
    Scoring.PlayerPeggedAhead = false;
    const int count = DiscardPoints();
    // A 31 is pegged unless this turn has already scored it; a lower count is pegged here only
    // while muggins are not being claimed.
    if ((count == 31 && !AlreadyScored(kScoreThirtyOne, TurnNumber())) || (count < 31 && !Scoring.ClaimingMuggins)) {
      if (Game.PlayedCount >= 1) {
        if (Game.PlayedPile[Game.PlayedCount] % 2 == 1)
          PegOpponentPoints();
        else
          PegPlayerPoints();
      }
      // When pegging has moved the turn on, the resets below would fall on the wrong state.
      if (mark.Changed()) return;
    }
    // The new count is put off: CountStart stays as it was and both ending flags stay set while
    // the play for muggins is open.
    if (Game.WhoseTurn == kPlayerSide && Scoring.ClaimingMuggins) {
      Game.CountRestartPending = true;
      Scoring.PlayMugginsOpen = true;
      return;
    }
    Game.CountRestartPending = false;
    Game.PreviousCountStart = Game.CountStart;
    // With 5 cards in the pile the next count starts at place 6, the first one still empty.
    Game.CountStart = static_cast<std::int16_t>(Game.PlayedCount + 1);
    ShowDiscard();
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) DrawButtonUp(4);
    DrawButtonDown(16);
    Game.OpponentSaidGo = false;
    Game.PlayerSaidGo = false;
    Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
    AddScenarioTrack(0, 104, 0);
    DescribeScenarioTrack(1);
    Game.CountEnding = false;
    Game.CountRestarting = false;
  });
}

namespace {

// Appends the pile cards of one owner (tag parity) to a hand, untagged.
void TakeBack(CardCode* hand, std::int16_t& handCount, int parity) {
  for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i) {
    const CardCode c = Game.PlayedPile[i];
    if (c == 0 || c % 10 % 2 != parity || handCount >= kHandSlots) continue;
    // The tag digit goes: 273 has an odd tag, so it is the opponent's, and enters his hand as 270.
    hand[++handCount] = static_cast<CardCode>(c / 10 * 10);
  }
}

int CountOwned(int parity) {
  int n = 0;
  for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i)
    if (Game.PlayedPile[i] != 0 && Game.PlayedPile[i] % 10 % 2 == parity) ++n;
  return n;
}

}  // namespace

void ReturnHands() {
  TrapVoid(Loc("Playlogic:ReturnHands"), [] {
    Game.CountStart = 1;
    Game.PreviousCountStart = 0;
    Game.PileByOwner = true;
    ShowDiscard();
    PlaySoundEffect(Options.SoundCardPlace, false, false);

    SortPlayer(1);
    if (CountOwned(0) >= 1) {
      MoveFloatCard(1, false, FloatCardX(), FloatCardY());
      TakeBack(Game.PlayerHand, Game.PlayerHandCount, 0);
      Game.PlayerCardsUsed = 0;
      Game.PlayerLiveCards = Game.PlayerHandCount;
      SortPlayer(1);
      ShowPlayer(true);
      HideFloatCard();
      PlaySoundEffect(Options.SoundCardPlace, false, false);
    }

    SortOpponent();
    const int k = CountOwned(1);
    if (k >= 1) {
      const bool turnDown = !Options.OpponentFaceUp && Game.OpponentLiveCards > 0;
      if (turnDown) SetFlipInfo(k, 1, 999);
      MoveFloatCard(1, turnDown, FloatCardX(), FloatCardY());
      TakeBack(Game.OpponentHand, Game.OpponentHandCount, 1);
      Game.OpponentCardsUsed = 0;
      Game.OpponentLiveCards = Game.OpponentHandCount;
      SortOpponent();
      if (!turnDown) Options.OpponentFaceUp = -1;
      ShowOpponent(true);
      HideFloatCard();
      PlaySoundEffect(Options.SoundCardPlace, false, false);
    }
    // Emptied only now, since both TakeBack calls read the pile up to PlayedCount.
    Game.PlayedCount = 0;
    Game.CountStart = 1;
    Game.PreviousCountStart = 0;
    Game.PileByOwner = false;
  });
}
