/*
 * Deals a round in the game state and on the table: the hands in pairs, a crib card for each side,
 * the stock put to rest, then the starter turned up and, if it is a jack, scored for the dealer.
 * Game.StockIndex links the steps: it stands at the next undealt card, moves past each card dealt,
 * and CutStarter reads the starter there without moving it. Nothing here resets the index, so it
 * must be in place before DealCards runs, and the starter must come after the dealing.
 */
#include "rules/engine/deal.h"

#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"

namespace {

// Automatic play still counts as active here although its loop flag has dropped; DealCards tests
// this before each animated pair.
bool AutoPlayStopping() {
  return Scoring.AutoPlayActive && !Scoring.AutoPlayLoop && (Scoring.AutoPlayMode || Scoring.TutorialMode);
}

void CardSound() {
  if (!Options.QuietDeal) Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
}

// The card is passed in rather than read from the stock, because a guest's pair is swapped; the
// index still moves by one, so two calls use up the pair. The hand count rises before the flight,
// so that the card flies to its own slot.
void DealOne(bool toPlayer, CardCode card) {
  ++Game.StockIndex;
  if (toPlayer) {
    Game.PlayerHand[++Game.PlayerHandCount] = card;
    Game.PlayerLiveCards = Game.PlayerHandCount;
  } else {
    Game.OpponentHand[++Game.OpponentHandCount] = card;
    Game.OpponentLiveCards = Game.OpponentHandCount;
  }
  if (!Options.NoAnimation) {
    Table().FloatCardToDeck(false);
    const QPointF to = toPlayer ? Table().HandSlotPlace(kPlayerSide, Game.PlayerHandCount)
                                : Table().HandSlotPlace(kOpponentSide, Game.OpponentHandCount);
    Table().MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer)
    Table().ShowPlayer(true);
  else
    Table().ShowOpponent(false);
  if (!Options.NoAnimation) Table().HideFloatCard();
  CardSound();
}

// The card goes to slot 1 and the count is set to 1, not raised, so a crib half left from before
// is replaced.
void DealCribCard(bool toPlayer) {
  if (!Options.NoAnimation) {
    Table().FloatCardToDeck(false);
    const QPointF to = Table().CribPlace(toPlayer ? kPlayerSide : kOpponentSide);
    Table().MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer) {
    Game.PlayerCribCount = 1;
    Game.PlayerCribCards[1] = Game.Stock[Game.StockIndex];
  } else {
    Game.OpponentCribCount = 1;
    Game.OpponentCribCards[1] = Game.Stock[Game.StockIndex];
  }
  // Moved on after the card is stored, since the reads above take the card at the index itself.
  ++Game.StockIndex;
  Table().ShowCrib(false);
  if (!Options.NoAnimation) Table().HideFloatCard();
  CardSound();
}

}  // namespace

void DealCards() {
  TrapVoid(Loc("Gamectrl:DealCards"), [] {
    Game.GoalReached = false;
    // Under oneToCrib each hand gets one card fewer: a deal size of 6 gives n = 5.
    const int n = GetDealSize() - (RulesInForce().oneToCrib ? 1 : 0);
    for (int i = 1; i <= kPileSlots; ++i) Game.PlayedPile[i] = 0;
    Game.PlayerHandCount = Game.OpponentHandCount = 0;
    Game.PlayerCardsUsed = Game.OpponentCardsUsed = 0;
    Game.PlayerSaidGo = Game.OpponentSaidGo = false;
    Table().LayOutDealtHands(n);
    Game.PlayerBackPegAtDeal = Game.PlayerBackPeg;
    Game.OpponentBackPegAtDeal = Game.OpponentBackPeg;
    Table().ClearPlayer(true);
    Table().ShowArea(TableArea::kPlayerArea, true);
    if (!Options.QuickDeal) Table().ShowDeckBack(kTableCopy);
    Table().ShowStatusDisplay(kLineDealing);
    Game.HandsBeingDealt = true;
    // The markers are cleared before the cleanup, which deletes every turn file of the player when
    // no turn is marked as saved.
    Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
    Keeper().CleanupTurnBackups();
    Game.DealAnimating = true;
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    // Both copies of an online game deal from the same stock, where the first
    // card of each pair is the host's: the guest deals each card straight into
    // the hand that keeps it, so that no card of the host's shows face up in
    // the guest's hand while the cards fly.
    const bool guest = Peer().OnlineGame() && Peer().OnlineRole() == 2;
    // With the index at 1, the host or a local game gives the player card 1 and the opponent card
    // 2; a guest gives the player card 2 and the opponent card 1.
    const int playerOffset = guest ? 1 : 0;
    const int opponentOffset = guest ? 0 : 1;
    for (int k = 1; k <= n; ++k) {
      const int s = Game.StockIndex;
      // A pair needs the slots s and s + 1; the deal stops before reading past the end of the
      // stock, even if the hands are then short.
      if (s + 1 > kStockSlots) break;
      const CardCode playerCard = Game.Stock[s + playerOffset];
      const CardCode opponentCard = Game.Stock[s + opponentOffset];
      if (Options.QuickDeal) {
        Game.PlayerHand[k] = playerCard;
        Game.OpponentHand[k] = opponentCard;
        Game.StockIndex = static_cast<std::int16_t>(s + 2);
        Game.PlayerLiveCards = ++Game.PlayerHandCount;
        Game.OpponentLiveCards = ++Game.OpponentHandCount;
      } else {
        // Tested between pairs, so both hands hold the same number of cards when the deal is
        // broken off. DealAnimating is lowered here because the return skips the line after the
        // loop.
        if (AutoPlayStopping()) {
          Game.DealAnimating = false;
          return;
        }
        // Who starts the round decides just the order of the flights; the two cards were already
        // assigned above.
        if (playerFirst) {
          DealOne(true, playerCard);
          DealOne(false, opponentCard);
        } else {
          DealOne(false, opponentCard);
          DealOne(true, playerCard);
        }
      }
      // Events run between pairs in automatic play, so that a stop can take effect before the next
      // one.
      if (Scoring.AutoPlayActive) GoDoEvents();
    }
    Game.DealAnimating = false;
  });
}

// Unlike in DealCards, the order here decides the cards: each call takes the next one from the
// stock, so the side that starts the round gets the first.
void DealCrib() {
  TrapVoid(Loc("Gamectrl:DealCrib"), [] {
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    if (playerFirst) DealCribCard(true);
    DealCribCard(false);
    if (!playerFirst) DealCribCard(true);
  });
}

// Moves the stock to its resting place. The flight is optional, but the deck box is moved there
// either way when there is a table.
void ConcludeDeal() {
  TrapVoid(Loc("Gamectrl:ConcludeDeal"), [] {
    const bool f = Table().HasTable();
    const QPointF rest = Table().StockRestingPlace();
    if (!Options.NoAnimation && !Options.QuickDeal) {
      Table().FloatCardToDeck(false);
      // The box is hidden while its floating copy flies, or the stock would be seen in two places;
      // it is shown again once moved.
      if (f) Table().ShowArea(TableArea::kDeckBox, false);
      Table().MoveFloatCard(3, false, rest.x(), rest.y());
      CardSound();
      WaitAMoment(50);
    }
    if (f) Table().MoveArea(TableArea::kDeckBox, rest);
    Table().ClearDeckBox();
    Table().ShowDeck();
    if (f) Table().ShowArea(TableArea::kDeckBox, true);
    Table().HideFloatCard();
  });
}

void CutStarter() {
  TrapVoid(Loc("Gamectrl:CutStarter"), [] {
    const bool f = Table().HasTable();
    if (Options.NoAnimation || !f) {
      WaitForSilence();
      Table().ClearUpcard();
    } else {
      // The stock is lifted off its place, a back laid at its resting place
      // as the starter's box, and the top card turned over on the stock.
      const QPointF lift = Table().StarterLiftPlace();
      const QPointF rest = Table().StockRestingPlace();
      Table().FloatCardToDeck(false);
      Table().ShowArea(TableArea::kDeckBox, false);
      Table().MoveFloatCard(1, false, lift.x(), lift.y());
      // The box is moved while hidden and shown where the floating copy has landed, so the stock
      // seems to stay there.
      Table().MoveArea(TableArea::kDeckBox, lift);
      Table().ShowArea(TableArea::kDeckBox, true);
      WaitAMoment(Table().NormalFightTime() / 3);
      Table().MoveArea(TableArea::kUpcard, rest);
      Table().MoveFloatCard(0, false, rest.x(), rest.y());
      Table().ShowTrump(999, true);
      if (!Options.QuietDeal) Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
      Table().HideFloatCard();
      Table().FlipDeckTop(true, false);
      if (!Options.QuietDeal) {
        Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
        WaitForSilence();
        WaitAMoment(100);
      }
      Table().FloatCardToDeck(true);
      Table().ShowArea(TableArea::kDeckBox, false);
      // The starter's box was moved to the resting place above, so the stock comes down on it; the
      // deck box then takes over that place and the starter's box is hidden.
      Table().MoveFloatCard(1, false, Table().AreaPlace(TableArea::kUpcard).x(),
                            Table().AreaPlace(TableArea::kUpcard).y());
      Table().MoveArea(TableArea::kDeckBox, rest);
      Table().ShowArea(TableArea::kUpcard, false);
      Table().ShowArea(TableArea::kDeckBox, true);
    }
    if (Table().FloatCardVisible()) Table().ClearDeckBox();
    Table().ShowDeckFace();
    Table().HideFloatCard();
    CardSound();
    const bool playerStarts = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    // The dealer is the side that does not start the round, and the points for a jack go to him.
    const SideCode dealer = playerStarts ? kOpponentSide : kPlayerSide;
    const CardCode starter = Game.Stock[Game.StockIndex];
    // The commentary names the starter's suit, so the cut is recorded with the card.
    AddScenarioTrack(dealer, 100, starter);
    Scoring.PegScenarioBase = 0;
    // The starter's rank, where 11 is a jack: code 370 gives 37 - 13 * (36 / 13) = 37 - 26 = 11.
    if (starter / 10 - 13 * ((starter / 10 - 1) / 13) == 11) {
      Scoring.PegScenarioCount = 1;
      ScoreItem& item = Scoring.PegScenario[1];
      // The slot is emptied first, so that no cards or points of an earlier score remain in it.
      item = ScoreItem{};
      item.Kind = kScoreHeels;
      item.NumCards = 1;
      item.Card(1) = starter;
      item.Points = 2;
      Scoring.PegScores[kScoreHeels] = 2;
      const int front = dealer == kPlayerSide ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
      const int goal = GetPointsGoal();
      // Under restrictHeels the two points are withdrawn when the dealer is within five of the
      // goal: with a goal of 121, a front peg at 116 gets nothing and one at 115 still scores.
      // Count and score are both set back to zero, and no pegging follows.
      if (RulesInForce().restrictHeels && front + 5 >= goal) {
        Scoring.PegScenarioCount = 0;
        Scoring.PegScores[kScoreHeels] = 0;
      } else {
        item.Side = dealer;
        if (dealer == kOpponentSide)
          PegOpponentPoints();
        else
          PegPlayerPoints();
      }
    }
    // Runs for every starter, as the cut itself was put on the track above.
    DescribeScenarioTrack(kTrackPause);
  });
}
