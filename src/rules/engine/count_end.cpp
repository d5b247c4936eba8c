#include "rules/engine/count_end.h"

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/rules.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/status_codes.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"

void RestartDiscard() {
  TrapVoid(Loc("Playlogic:RestartDiscard"), [] {
    const TurnMark mark;
    // The pegging reads either name of the flag.
    Game.CountEnding = true;
    Game.CountRestarting = true;
    Table().HideGo();
    Scoring.HintPegged = false;
    Scoring.PlayerPeggedAhead = false;
    // The card pegged ahead by the hint is laid and its own pegging skipped:
    // the go or thirty-one that ends the count is pegged as for the opponent.
    Scoring.PlayerAheadPegDone = false;
    const int count = DiscardPoints();
    if ((count == 31 && !AlreadyScored(kScoreThirtyOne, TurnNumber())) || (count < 31 && !Scoring.ClaimingMuggins)) {
      if (Game.PlayedCount >= 1) {
        if (Card::Of(Game.PlayedPile[Game.PlayedCount]).ByOpponent())
          PegOpponentPoints();
        else
          PegPlayerPoints();
      }
      if (mark.Changed()) return;
    }
    if (Game.WhoseTurn == kPlayerSide && Scoring.ClaimingMuggins) {
      Game.CountRestartPending = true;
      Scoring.PlayMugginsOpen = true;
      return;
    }
    Game.CountRestartPending = false;
    Game.PreviousCountStart = Game.CountStart;
    Game.CountStart = static_cast<std::int16_t>(Game.PlayedCount + 1);
    Table().ShowDiscard();
    Table().DrawButtonDown(kBarCountField);
    Game.OpponentSaidGo = false;
    Game.PlayerSaidGo = false;
    // The line asking for a card, or for Go when none fitted, speaks of the
    // count just closed: it is said again for the new one.
    if (Table().StatusCode() == kLinePlayACard) Table().ShowStatusDisplay(kLinePlayACard);
    Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
    AddScenarioTrack(0, 104, 0);
    DescribeScenarioTrack(kTrackPause);
    Game.CountEnding = false;
    Game.CountRestarting = false;
    // The claim buttons stand for the new count, whose first card is still
    // to come, whoever's move it ends in: each the same way a full redraw
    // shows it.
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().RefreshPegButtons();
  });
}

bool PlayIsOver() {
  const bool player = Game.PlayerLiveCards > 0, opponent = Game.OpponentLiveCards > 0;
  if (!player && !opponent) return true;
  if (!RulesInForce().playTo31) return false;
  return DiscardPoints() == 31 || (Game.PlayerSaidGo && !opponent) || (Game.OpponentSaidGo && !player);
}

namespace {

// Appends the pile cards of one owner (tag parity) to a hand, untagged.
void TakeBack(CardCode* hand, std::int16_t& handCount, int parity) {
  for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i) {
    const CardCode c = Game.PlayedPile[i];
    if (c == 0 || c % 10 % 2 != parity || handCount >= kHandSlots) continue;
    hand[++handCount] = PlainCard(c);
  }
}

int CountOwned(int parity) {
  int n = 0;
  for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i)
    if (Game.PlayedPile[i] != 0 && Game.PlayedPile[i] % 10 % 2 == parity) ++n;
  return n;
}

}  // namespace

namespace {

void AppendEmptySlots(CardCode* hand, std::int16_t& handCount, int n) {
  for (int k = 0; k < n && handCount < kHandSlots; ++k) hand[++handCount] = kEmptySlot;
}

}  // namespace

void ReturnHands() {
  TrapVoid(Loc("Playlogic:ReturnHands"), [] {
    Game.CountStart = 1;
    Game.PreviousCountStart = 0;
    Game.PileByOwner = true;
    Table().ShowDiscard();
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    const bool animate = !Options.NoAnimation;

    // The player's cards fly as one strip to the place after the cards he holds.
    SortPlayer(kSortByRank);
    const int i = CountOwned(0);
    if (i >= 1) {
      AppendEmptySlots(Game.PlayerHand, Game.PlayerHandCount, i);
      Table().AdjustPlayerDisplay();
      Table().ShowPlayer(true);
      // The row leaves the pile whether or not it is seen to fly.
      Table().LiftPileRow(2, i);
      if (animate) {
        const QPointF to = Table().HandSlotPlace(kPlayerSide, Game.PlayerLiveCards + 1);
        Table().MoveFloatCard(1, false, to.x(), to.y());
      }
      SortPlayer(kSortByRank);
      TakeBack(Game.PlayerHand, Game.PlayerHandCount, 0);
      SortPlayer(kSortByRank);
      Game.PlayerCardsUsed = 0;
      Game.PlayerLiveCards = Game.PlayerHandCount;
      Table().ShowPlayer(true);
      Table().HideFloatCard();
      Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    }

    // The opponent's, turning face down on the way while his hand lies face down.
    SortOpponent();
    const int k = CountOwned(1);
    if (k >= 1) {
      AppendEmptySlots(Game.OpponentHand, Game.OpponentHandCount, k);
      Table().LiftPileRow(1, k);
      Table().AdjustOpponentDisplay(kSpreadOnly);
      Table().ShowOpponent(true);
      const bool turnDown = !Options.OpponentFaceUp && Game.OpponentLiveCards > 0;
      if (animate) {
        if (turnDown) Table().SetFlipInfo(k, 1, 999);
        const QPointF to = Table().HandSlotPlace(kOpponentSide, Game.OpponentLiveCards + 1);
        Table().MoveFloatCard(1, turnDown, to.x(), to.y());
      }
      SortOpponent();
      TakeBack(Game.OpponentHand, Game.OpponentHandCount, 1);
      SortOpponent();
      Game.OpponentCardsUsed = 0;
      Game.OpponentLiveCards = Game.OpponentHandCount;
      if (!turnDown) Options.OpponentFaceUp = -1;
      Table().ShowOpponent(true);
      Table().HideFloatCard();
      Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    }
    Game.PlayedCount = 0;
    Game.CountStart = 1;
    Game.PreviousCountStart = 0;
    Table().RefreshArea(TableArea::kDiscardArea);
    Game.PileByOwner = false;
  });
}

void StartFirstCount() {
  Game.CountStart = 1;
  Game.PreviousCountStart = 0;
}

void EmptyPile() { Game.PlayedCount = 0; }

void ReopenEndedCount() {
  Game.CountStart = Game.PreviousCountStart;
  Game.CountRestartPending = true;
}
