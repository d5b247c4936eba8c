// A whole round from the deal: the deal, both throws to the crib, the starter,
// the play to its end, the return of the hands, the show and the end of the
// round, up to the next deal, with animation off and with animation under a
// clock that the test moves on. The state is checked at every stage, and with
// animation on every card is seen to arrive where it belongs.

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/flying_card.h"
#include "table/display/card_places.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "tests/table/display/table_scene.h"

namespace {

// Notes every place the flying card is moved to while it shows.
class MoveWatch : public QObject {
 public:
  explicit MoveWatch(std::vector<QPoint>& stops) : stops_(stops) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* card = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Move && card->isVisible()) {
      const QPoint at = card->pos();
      if (stops_.empty() || stops_.back() != at) stops_.push_back(at);
    }
    return false;
  }

 private:
  std::vector<QPoint>& stops_;
};

class WholeRound : public TableTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    const bool animate = GetParam();
    Options.NoAnimation = animate ? 0 : -1;
    Options.QuickDeal = 0;
    Options.NoFlip = 0;
    Options.QuietDeal = -1;
    Options.AnimationRate = 1;
    Options.AutoStart = -1;
    Options.NewGameDealCut = 0;
    Options.NoErrorDialogs = -1;
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    Game.SavedSeed = 4242;
    RedrawDisplay();
    form->show();
    QCoreApplication::processEvents();
    Options.AutoPegPlay = Options.AutoPegShow = -1;
    platform::SetTickSource([this] { return clock += 2; });
    // The show moves on through DoNextHandPoints after each count: what had
    // been counted when it was last called is the whole show.
    SetRoundStepWatcher([this](const QString& step) {
      steps << step;
      lines << Layout.StatusText;
      if (step == "DoNextHandPoints") {
        atRoundEnd.playerCounted = Game.PlayerShowDone;
        atRoundEnd.opponentCounted = Game.OpponentShowDone;
        atRoundEnd.cribCounted = Game.CribCounted;
      }
      return false;
    });
    SetEndRoundResponder([this](const QString&, const QString&) {
      lines << Layout.StatusText;
      atRoundEnd.seen = true;
      atRoundEnd.played = Game.PlayedCount;
      atRoundEnd.playerCards = LiveCount(Game.PlayerHand, Game.PlayerHandCount);
      atRoundEnd.opponentCards = LiveCount(Game.OpponentHand, Game.OpponentHandCount);
      atRoundEnd.floatHidden = form->picFloatCard->isHidden();
      atRoundEnd.points = Game.PlayerScore + Game.OpponentScore;
      stops.clear();
      return kEndRoundOk;
    });
    form->picFloatCard->installEventFilter(&watch);
  }
  void TearDown() override {
    SetEndRoundResponder({});
    SetRoundStepWatcher({});
    form->picFloatCard->removeEventFilter(&watch);
    platform::SetTickSource({});
    TableTest::TearDown();
  }

  // Was the flying card seen standing at p (within a pixel)?
  bool SeenAt(QPointF p) const {
    return std::any_of(stops.begin(), stops.end(),
                       [&](QPoint s) { return std::abs(s.x() - p.x()) <= 1 && std::abs(s.y() - p.y()) <= 1; });
  }
  int LiveCount(const CardCode* hand, int count) const {
    int n = 0;
    for (int k = 1; k <= count; ++k) n += hand[k] != kEmptySlot ? 1 : 0;
    return n;
  }
  // The first of the player's cards that can be laid on the count, 0 none.
  int PlayableSlot() const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot && DiscardPoints() + PointsOf(Game.PlayerHand[k]) <= 31) return k;
    return 0;
  }

  std::uint32_t clock = 10000;
  std::vector<QPoint> stops;
  MoveWatch watch{stops};
  QStringList steps;
  QStringList lines;  // the status line at each step of the round and at its end
  // The table as the end-of-round box found it.
  struct {
    bool seen = false, playerCounted = false, opponentCounted = false, cribCounted = false, floatHidden = false;
    int played = -1, playerCards = -1, opponentCards = -1, points = 0;
  } atRoundEnd;
};

TEST_P(WholeRound, FromTheDealToTheShow) {
  const bool animate = GetParam();
  NewDeal();

  // Dealt: six cards each, the crib empty, the throw under way.
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
  EXPECT_EQ(Game.PlayerHandCount, 6);
  EXPECT_EQ(Game.OpponentHandCount, 6);
  EXPECT_EQ(Game.PlayerLiveCards, 6);
  EXPECT_EQ(Game.StockIndex, 13);
  EXPECT_EQ(Game.PlayerCribCount + Game.OpponentCribCount, 0);
  EXPECT_FALSE(form->PlayerArea->isHidden());
  EXPECT_FALSE(form->DeckBox->isHidden());
  EXPECT_TRUE(form->picFloatCard->isHidden());
  const bool playerDeals = WhoStartsRound(Game.RoundNumber) == kOpponentSide;
  EXPECT_EQ(Layout.StatusText, playerDeals ? "Select cards for your crib." : "Select cards for opponent's crib.");
  if (animate) {
    // Each dealt card landed on its slot of its hand; the stock rests in its column.
    for (int k = 1; k <= 6; ++k) {
      EXPECT_TRUE(SeenAt(HandSlotPlace(kPlayerSide, k))) << "player's slot " << k;
      EXPECT_TRUE(SeenAt(HandSlotPlace(kOpponentSide, k))) << "opponent's slot " << k;
    }
    EXPECT_TRUE(SeenAt(StockRestingPlace()));
  }
  EXPECT_EQ(form->DeckBox->pos(), StockRestingPlace().toPoint());

  // The player throws two cards; the computer throws its two and the starter is cut.
  stops.clear();
  Game.PlayerSelected[1] = Game.PlayerSelected[2] = true;
  Game.PlayerSelectedCount = 2;
  const CardCode thrown1 = Game.PlayerHand[1], thrown2 = Game.PlayerHand[2];
  ExchangePlayerCards();
  EXPECT_EQ(Game.PlayerCribCount, 2);
  EXPECT_EQ(Game.OpponentCribCount, 2);
  EXPECT_EQ(Game.PlayerCribCards[1], thrown1);
  EXPECT_EQ(Game.PlayerCribCards[2], thrown2);
  EXPECT_EQ(LiveCount(Game.PlayerHand, Game.PlayerHandCount), 4);
  EXPECT_EQ(Game.PlayerLiveCards, 4);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);
  if (Game.RoundStarter == kPlayerSide) {
    EXPECT_EQ(Game.WhoseTurn, kPlayerSide) << "the player leads the play: the buttons must not say to wait";
  }
  EXPECT_TRUE(Layout.DeckFaceUp) << "the starter is turned up on the stock";
  if (animate) {
    EXPECT_TRUE(SeenAt(CribPlace(kPlayerSide, 1))) << "the first card to the player's crib pile";
    EXPECT_TRUE(SeenAt(CribPlace(kPlayerSide, 2))) << "the second a quarter card further";
    EXPECT_TRUE(SeenAt(CribPlace(kOpponentSide))) << "the computer's throw";
  }

  // The play, to its end.
  int plays = 0;
  for (int guard = 0; guard < 40 && Game.RoundPhase == kPhasePlay; ++guard) {
    ASSERT_EQ(Game.PlayStatus, kStatusPlayerActs) << "the computer answers within the player's move";
    const int before = Game.PlayedCount;
    stops.clear();
    if (const int slot = PlayableSlot()) {
      Game.PlayerFocusCard = short(slot);
      PlayerDiscard();
      ++plays;
      ASSERT_TRUE(Game.PlayedCount > before || Game.RoundPhase != kPhasePlay) << "the card was laid";
      if (animate) {
        EXPECT_FALSE(stops.empty()) << "the card flew";
      }
    } else {
      PlayerPassing();
    }
  }
  EXPECT_EQ(plays, 4) << "each of the player's four cards is laid";

  // The show counted both hands and the crib with the hands whole again, and
  // the round ended with its box.
  ASSERT_TRUE(atRoundEnd.seen) << "the round did not reach its end";
  EXPECT_EQ(steps.first(), "EndRound(0)") << "the last card ends the play";
  EXPECT_EQ(steps.count("DoFirstHandPoints"), 1);
  EXPECT_TRUE(atRoundEnd.playerCounted);
  EXPECT_TRUE(atRoundEnd.opponentCounted);
  EXPECT_TRUE(atRoundEnd.cribCounted);
  EXPECT_EQ(atRoundEnd.played, 0);
  EXPECT_EQ(atRoundEnd.playerCards, 4);
  EXPECT_EQ(atRoundEnd.opponentCards, 4);
  EXPECT_TRUE(atRoundEnd.floatHidden);
  EXPECT_GT(atRoundEnd.points, 0) << "at least one for last was pegged";
  // The show pegged itself: the line never asked the player to declare.
  EXPECT_FALSE(lines.contains("Declare your points.")) << lines.join(" | ").toStdString();

  // OK on the box deals the next round: the cards are gathered and dealt anew.
  EXPECT_EQ(Game.RoundNumber, 2);
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
  EXPECT_EQ(Game.PlayerHandCount, 6);
  EXPECT_EQ(LiveCount(Game.OpponentHand, Game.OpponentHandCount) + Game.OpponentCribCount, 6)
      << "six cards dealt; the computer may have thrown already";
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_EQ(Game.PlayedCount, 0);
  EXPECT_EQ(Game.PlayerScore + Game.OpponentScore, atRoundEnd.points) << "the round's points are kept";
  EXPECT_TRUE(form->picFloatCard->isHidden());
  EXPECT_TRUE(form->Upcard->isHidden());
  EXPECT_EQ(form->DeckBox->pos(), StockRestingPlace().toPoint());
  if (animate) {
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(SeenAt(HandSlotPlace(kPlayerSide, k))) << "round 2, slot " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Animation, WholeRound, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Animated") : std::string("NoAnimation");
                         });

}  // namespace
