/*
 * Deals the hands and the crib cards, settles the stock at its resting place and turns up the
 * starter. The steps share Game.StockIndex, the next card to leave the stock, so their order
 * decides which cards each step takes, and the card it points at when CutStarter runs is the
 * starter. Animated steps fly a floating picture to its goal and draw the real one there before
 * hiding it. CutStarter also pegs two points for the dealer when the starter is a jack, unless the
 * rules withhold them near the goal.
 */
#include "engine/deal.h"

#include <cmath>

#include "app/entry.h"
#include "app/errors.h"
#include "app/waits.h"
#include "display/card_blit.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "engine/card_places.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/interim_muggins.h"
#include "engine/peer_outbox.h"
#include "engine/record_keeper.h"
#include "engine/shuffle.h"
#include "engine/sound_out.h"
#include "engine/table_view.h"
#include "platform/picture_box.h"
#include "scoring/commentary_standins.h"
#include "scoring/hint.h"
#include "scoring/muggins.h"
#include "scoring/pegboard.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"
#include "window/main_form.h"

namespace {

// True when self-play is still marked active but its loop has ended, which tells DealCards to
// break off.
bool AutoPlayStopping() {
  return Scoring.AutoPlayActive && !Scoring.AutoPlayLoop && (Scoring.AutoPlayMode || Scoring.TutorialMode);
}

void CardSound() {
  if (!Options.QuietDeal) Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
}

// The card is passed in because StockIndex moves on at once. The hand count is raised before the
// flight, since HandSlotPlace needs the new card's slot as its goal.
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
    const QPointF to = toPlayer ? HandSlotPlace(kPlayerSide, Game.PlayerHandCount)
                                : HandSlotPlace(kOpponentSide, Game.OpponentHandCount);
    Table().MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer)
    Table().ShowPlayer(true);
  else
    Table().ShowOpponent(false);
  if (!Options.NoAnimation) Table().HideFloatCard();
  CardSound();
}

void DealCribCard(bool toPlayer) {
  if (!Options.NoAnimation) {
    Table().FloatCardToDeck(false);
    const QPointF to = CribPlace(toPlayer ? kPlayerSide : kOpponentSide);
    Table().MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer) {
    Game.PlayerCribCount = 1;
    // Read before StockIndex moves on, so the card laid is the one on top of the stock.
    Game.PlayerCribCards[1] = Game.Stock[Game.StockIndex];
  } else {
    Game.OpponentCribCount = 1;
    Game.OpponentCribCards[1] = Game.Stock[Game.StockIndex];
  }
  ++Game.StockIndex;
  Table().ShowCrib(false);
  if (!Options.NoAnimation) Table().HideFloatCard();
  CardSound();
}

// Both hands are spread for the cards about to be dealt, centred in their
// areas, so that each dealt card flies straight to its own slot.
void LayOutDealtHands(int n) {
  MainForm* f = TheMainForm();
  Table().SetHorizontalOffset(kPlayerSide, static_cast<short>(n), Table().PlayerCardStep(), Table().PlayerSlices());
  Table().OpponentCardStep() = Table().PlayerCardStep();
  // A spread is one step for each card but the last, plus one full card: 6 cards at step 20 with
  // width 71 take 171.
  Table().PlayerSpreadWidth() = static_cast<short>(Table().PlayerCardStep() * (n - 1) + Table().CardWidth());
  Table().OpponentSpreadWidth() = static_cast<short>((n - 1) * Table().OpponentCardStep() + Table().CardWidth());
  const double playerWidth = f ? f->PlayerArea->width() : Table().PlayerAreaWidth();
  const double opponentWidth = f ? f->OpponentArea->width() : Table().OpponentAreaWidth();
  // Half the free width goes to the left: an area of 800 and a spread of 171 give 314.5, which
  // lrint by default takes to the even 314.
  Table().PlayerSpreadLeft() = static_cast<short>(std::lrint((playerWidth - Table().PlayerSpreadWidth()) / 2));
  Table().OpponentSpreadLeft() = static_cast<short>(std::lrint((opponentWidth - Table().OpponentSpreadWidth()) / 2));
}

}  // namespace

void DealCards() {
  TrapVoid(Loc("Gamectrl:DealCards"), [] {
    Game.GoalReached = false;
    // With the DealCrib option on, each side gets one card fewer here, as the function DealCrib
    // lays one from the stock for each: a deal size of 6 gives 5.
    const int n = GetDealSize() - (Options.DealCrib ? 1 : 0);
    for (int i = 1; i <= kPileSlots; ++i) Game.PlayedPile[i] = 0;
    Game.PlayerHandCount = Game.OpponentHandCount = 0;
    Game.PlayerCardsUsed = Game.OpponentCardsUsed = 0;
    Game.PlayerSaidGo = Game.OpponentSaidGo = false;
    LayOutDealtHands(n);
    Game.PlayerBackPegAtDeal = Game.PlayerBackPeg;
    Game.OpponentBackPegAtDeal = Game.OpponentBackPeg;
    Table().ClearPlayer(true);
    if (MainForm* f = TheMainForm()) f->PlayerArea->show();
    if (!Options.QuickDeal) Table().ShowDeckBack(kSrcCopy);
    Table().ShowStatusDisplay(3);
    Game.HandsBeingDealt = true;
    Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
    Keeper().CleanupTurnBackups();
    Game.DealAnimating = true;
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    for (int k = 1; k <= n; ++k) {
      const int s = Game.StockIndex;
      // Cards leave in pairs, so the deal stops when the second of a pair would lie beyond the
      // stock.
      if (s + 1 > kStockSlots) break;
      if (Options.QuickDeal) {
        Game.PlayerHand[k] = Game.Stock[s];
        Game.OpponentHand[k] = Game.Stock[s + 1];
        Game.StockIndex = static_cast<std::int16_t>(s + 2);
        Game.PlayerLiveCards = ++Game.PlayerHandCount;
        Game.OpponentLiveCards = ++Game.OpponentHandCount;
      } else {
        // Checked between pairs only, so both hands hold the same number of cards when the deal
        // breaks off.
        if (AutoPlayStopping()) {
          Game.DealAnimating = false;
          return;
        }
        // Only the order of the flights changes: the player gets card s and the opponent card s +
        // 1 either way, as in the quick deal.
        if (playerFirst) {
          DealOne(true, Game.Stock[s]);
          DealOne(false, Game.Stock[s + 1]);
        } else {
          DealOne(false, Game.Stock[s + 1]);
          DealOne(true, Game.Stock[s]);
        }
      }
      if (Scoring.AutoPlayActive) GoDoEvents();
    }
    Game.DealAnimating = false;
    if (Peer().OnlineGame() && Peer().OnlineRole() == 2) SwapCards();
  });
}

void DealCrib() {
  TrapVoid(Loc("Gamectrl:DealCrib"), [] {
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    // Unlike in the hands, the order here decides the cards: the side that starts the round lays
    // the top one and the other side the next.
    if (playerFirst) DealCribCard(true);
    DealCribCard(false);
    if (!playerFirst) DealCribCard(true);
  });
}

void ConcludeDeal() {
  TrapVoid(Loc("Gamectrl:ConcludeDeal"), [] {
    MainForm* f = TheMainForm();
    const QPointF rest = StockRestingPlace();
    if (!Options.NoAnimation && !Options.QuickDeal) {
      Table().FloatCardToDeck(false);
      // The box is hidden while the floating picture stands in for it, and shown at the new place
      // before that picture goes.
      if (f) f->DeckBox->hide();
      Table().MoveFloatCard(3, false, rest.x(), rest.y());
      CardSound();
      WaitAMoment(50);
    }
    if (f) f->DeckBox->move(rest.toPoint());
    Table().ClearDeckBox();
    Table().ShowDeck();
    if (f) f->DeckBox->show();
    Table().HideFloatCard();
  });
}

void CutStarter() {
  TrapVoid(Loc("Gamectrl:CutStarter"), [] {
    MainForm* f = TheMainForm();
    if (Options.NoAnimation || !f) {
      WaitForSilence();
      Table().ClearUpcard();
    } else {
      // The stock is lifted off its place, a back laid at its resting place
      // as the starter's box, and the top card turned over on the stock.
      const QPointF lift = StarterLiftPlace();
      const QPointF rest = StockRestingPlace();
      Table().FloatCardToDeck(false);
      f->DeckBox->hide();
      Table().MoveFloatCard(1, false, lift.x(), lift.y());
      f->DeckBox->move(lift.toPoint());
      f->DeckBox->show();
      WaitAMoment(Table().NormalFightTime() / 3);
      f->Upcard->move(rest.toPoint());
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
      f->DeckBox->hide();
      Table().MoveFloatCard(1, false, f->Upcard->x(), f->Upcard->y());
      f->DeckBox->move(rest.toPoint());
      f->Upcard->hide();
      f->DeckBox->show();
    }
    if (Table().FloatCardVisible()) Table().ClearDeckBox();
    Table().ShowDeckFace();
    Table().HideFloatCard();
    CardSound();
    const bool playerStarts = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    // The side that does not start the round is the dealer and owns the two points for a jack.
    const SideCode dealer = playerStarts ? kOpponentSide : kPlayerSide;
    AddScenarioTrack(dealer, 100, 0);
    Scoring.PegScenarioBase = 0;
    const CardCode starter = Game.Stock[Game.StockIndex];
    // Dividing by 10 drops the tag and leaves 1 to 52, and the rest brings that to a rank of 1 to
    // 13: 240 gives 24, less 13 is 11, a jack; 260 gives 26, less 13 is 13, a king.
    if (starter / 10 - 13 * ((starter / 10 - 1) / 13) == 11) {
      Scoring.PegScenarioCount = 1;
      ScoreItem& item = Scoring.PegScenario[1];
      item = ScoreItem{};
      item.Kind = kScoreHeels;
      item.NumCards = 1;
      item.Card(1) = starter;
      item.Points = 2;
      Scoring.PegScores[kScoreHeels] = 2;
      const int front = dealer == kPlayerSide ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
      const int goal = GetPointsGoal();
      // With this option and a goal of 121, a front peg at 116 gets nothing, since 116 + 5 reaches
      // 121, and the score entered above is taken back; at 115 the two points are pegged.
      if (Options.RestrictHeels && front + 5 >= goal) {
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
    DescribeScenarioTrack(1);
  });
}
