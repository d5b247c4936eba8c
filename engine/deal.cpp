#include "engine/deal.h"

#include <cmath>

#include "app/entry.h"
#include "app/errors.h"
#include "app/waits.h"
#include "audio/audio_state.h"
#include "cards/deck_moves.h"
#include "cards/flight_pictures.h"
#include "cards/float_lifts.h"
#include "cards/flying_card.h"
#include "display/backgrounds.h"
#include "display/card_blit.h"
#include "display/card_geometry.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "display/status_bar.h"
#include "display/table_cards.h"
#include "engine/card_places.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/shuffle.h"
#include "online/online_state.h"
#include "platform/picture_box.h"
#include "records/turn_files.h"
#include "scoring/commentary_standins.h"
#include "scoring/pegboard.h"
#include "engine/interim_muggins.h"
#include "scoring/hint.h"
#include "scoring/muggins.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"
#include "window/main_form.h"

namespace {

bool AutoPlayStopping() {
  return Scoring.AutoPlayActive && !Scoring.AutoPlayLoop && (Scoring.AutoPlayMode || Scoring.TutorialMode);
}

void CardSound() {
  if (!Options.QuietDeal) PlaySoundEffect(Options.SoundCardPlace, false, false);
}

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
    FloatCardToDeck(false);
    const QPointF to = toPlayer ? HandSlotPlace(kPlayerSide, Game.PlayerHandCount)
                                : HandSlotPlace(kOpponentSide, Game.OpponentHandCount);
    MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer)
    ShowPlayer(true);
  else
    ShowOpponent(false);
  if (!Options.NoAnimation) HideFloatCard();
  CardSound();
}

void DealCribCard(bool toPlayer) {
  if (!Options.NoAnimation) {
    FloatCardToDeck(false);
    const QPointF to = CribPlace(toPlayer ? kPlayerSide : kOpponentSide);
    MoveFloatCard(3, false, to.x(), to.y());
  }
  if (toPlayer) {
    Game.PlayerCribCount = 1;
    Game.PlayerCribCards[1] = Game.Stock[Game.StockIndex];
  } else {
    Game.OpponentCribCount = 1;
    Game.OpponentCribCards[1] = Game.Stock[Game.StockIndex];
  }
  ++Game.StockIndex;
  ShowCrib(false);
  if (!Options.NoAnimation) HideFloatCard();
  CardSound();
}

// Both hands are spread for the cards about to be dealt, centred in their
// areas, so that each dealt card flies straight to its own slot.
void LayOutDealtHands(int n) {
  MainForm* f = TheMainForm();
  SetHorizontalOffset(kPlayerSide, static_cast<short>(n), Layout.PlayerCardStep, Layout.PlayerSlices);
  Layout.OpponentCardStep = Layout.PlayerCardStep;
  Layout.PlayerSpreadWidth = static_cast<short>(Layout.PlayerCardStep * (n - 1) + Layout.CardWidth);
  Layout.OpponentSpreadWidth = static_cast<short>((n - 1) * Layout.OpponentCardStep + Layout.CardWidth);
  const double playerWidth = f ? f->PlayerArea->width() : Layout.PlayerAreaWidth;
  const double opponentWidth = f ? f->OpponentArea->width() : Layout.OpponentAreaWidth;
  Layout.PlayerSpreadLeft = static_cast<short>(std::lrint((playerWidth - Layout.PlayerSpreadWidth) / 2));
  Layout.OpponentSpreadLeft = static_cast<short>(std::lrint((opponentWidth - Layout.OpponentSpreadWidth) / 2));
}

}  // namespace

void DealCards() {
  TrapVoid(Loc("Gamectrl:DealCards"), [] {
    Game.GoalReached = false;
    const int n = GetDealSize() - (Options.DealCrib ? 1 : 0);
    for (int i = 1; i <= kPileSlots; ++i) Game.PlayedPile[i] = 0;
    Game.PlayerHandCount = Game.OpponentHandCount = 0;
    Game.PlayerCardsUsed = Game.OpponentCardsUsed = 0;
    Game.PlayerSaidGo = Game.OpponentSaidGo = false;
    LayOutDealtHands(n);
    Game.PlayerBackPegAtDeal = Game.PlayerBackPeg;
    Game.OpponentBackPegAtDeal = Game.OpponentBackPeg;
    ClearPlayer(true);
    if (MainForm* f = TheMainForm()) f->PlayerArea->show();
    if (!Options.QuickDeal) ShowDeckBack(kSrcCopy);
    ShowStatusDisplay(3);
    Game.HandsBeingDealt = true;
    Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
    CleanupTurnBackups();
    Game.DealAnimating = true;
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    for (int k = 1; k <= n; ++k) {
      const int s = Game.StockIndex;
      if (s + 1 > kStockSlots) break;
      if (Options.QuickDeal) {
        Game.PlayerHand[k] = Game.Stock[s];
        Game.OpponentHand[k] = Game.Stock[s + 1];
        Game.StockIndex = static_cast<std::int16_t>(s + 2);
        Game.PlayerLiveCards = ++Game.PlayerHandCount;
        Game.OpponentLiveCards = ++Game.OpponentHandCount;
      } else {
        if (AutoPlayStopping()) {
          Game.DealAnimating = false;
          return;
        }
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
    if (Online.OnlineGame && Online.OnlineRole == 2) SwapCards();
  });
}

void DealCrib() {
  TrapVoid(Loc("Gamectrl:DealCrib"), [] {
    const bool playerFirst = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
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
      FloatCardToDeck(false);
      if (f) f->DeckBox->hide();
      MoveFloatCard(3, false, rest.x(), rest.y());
      CardSound();
      WaitAMoment(50);
    }
    if (f) f->DeckBox->move(rest.toPoint());
    ClearDeckBox();
    ShowDeck();
    if (f) f->DeckBox->show();
    HideFloatCard();
  });
}

void CutStarter() {
  TrapVoid(Loc("Gamectrl:CutStarter"), [] {
    MainForm* f = TheMainForm();
    if (Options.NoAnimation || !f) {
      WaitForSilence();
      ClearUpcard();
    } else {
      // The stock is lifted off its place, a back laid at its resting place
      // as the starter's box, and the top card turned over on the stock.
      const QPointF lift = StarterLiftPlace();
      const QPointF rest = StockRestingPlace();
      FloatCardToDeck(false);
      f->DeckBox->hide();
      MoveFloatCard(1, false, lift.x(), lift.y());
      f->DeckBox->move(lift.toPoint());
      f->DeckBox->show();
      WaitAMoment(NormalFightTime() / 3);
      f->Upcard->move(rest.toPoint());
      MoveFloatCard(0, false, rest.x(), rest.y());
      ShowTrump(999, true);
      if (!Options.QuietDeal) PlaySoundEffect(Options.SoundCardPlace, false, false);
      HideFloatCard();
      FlipDeckTop(true, false);
      if (!Options.QuietDeal) {
        PlaySoundEffect(Options.SoundCardPlace, false, false);
        WaitForSilence();
        WaitAMoment(100);
      }
      FloatCardToDeck(true);
      f->DeckBox->hide();
      MoveFloatCard(1, false, f->Upcard->x(), f->Upcard->y());
      f->DeckBox->move(rest.toPoint());
      f->Upcard->hide();
      f->DeckBox->show();
    }
    if (FloatCardVisible()) ClearDeckBox();
    ShowDeckFace();
    HideFloatCard();
    CardSound();
    const bool playerStarts = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
    const SideCode dealer = playerStarts ? kOpponentSide : kPlayerSide;
    AddScenarioTrack(dealer, 100, 0);
    Scoring.PegScenarioBase = 0;
    const CardCode starter = Game.Stock[Game.StockIndex];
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
