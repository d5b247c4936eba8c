// The player's turn in the play is kept the moment the table becomes his,
// so that a game taken up again from its turn file (after a kill, a crash
// or a restart) comes back to that moment and no earlier one: his first
// lead, once both shares are thrown by mouse and the starter cut, keeps the
// discard and the cut; his turn after the computer's Go keeps the card he
// laid before it.

#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegboard.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class TurnKept : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    Options.AutoPegPlay = Options.AutoPegShow = -1;
    Options.NewGameDealCut = 0;
    Options.OpponentSkill = 5;
    Records.PlayerName = "Player";
    Game.PointsGoal = 121;
  }
  int LastLive() const {
    for (int k = Game.PlayerHandCount; k >= 1; --k)
      if (Game.PlayerHand[k] != kEmptySlot) return k;
    return 0;
  }
  int SlotOf(CardCode card) const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] == card) return k;
    return 0;
  }
  // The player's live cards, in the hand's order.
  std::vector<CardCode> Held() const {
    std::vector<CardCode> held;
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot) held.push_back(Game.PlayerHand[k]);
    return held;
  }
  // A card dragged from its slot onto the table's left part.
  void DragToTable(int slot) {
    const QPoint grip = SlotPoint(slot) - QPoint(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep, 0);
    Drag(slot, TableLeftPoint() + grip);
    QTest::qWait(1);
  }
  // The game is taken up again from the turn file the table names as its
  // newest, as the next start does after a kill.
  void TakeUpTheNewestTurn() {
    ASSERT_NE(Game.TurnSaved, kNoTurnSaved) << "no turn kept";
    const TurnNumberCode turn =
        static_cast<TurnNumberCode>(Game.RoundPhase == kPhasePlay ? Game.TurnSaved - 1 : Game.TurnSaved);
    // The table moves on meanwhile, as it would before the kill.
    Game.PlayedCount = 0;
    Game.RoundPhase = kPhaseThrow;
    ASSERT_EQ(ReadTurnFileOfThisGame(turn), kBackupRestored);
  }
};

TEST_F(TurnKept, ThePlayersFirstLeadKeepsTheDiscardAndTheCut) {
  // The computer deals the first round: the player leads.
  Game.GameStarter = kPlayerSide;
  StackDeal({Card(1, 1), Card(2, 1), Card(1, 2), Card(2, 2), Card(1, 13), Card(2, 13)},
            {Card(1, 3), Card(2, 3), Card(1, 4), Card(2, 4), Card(1, 5), Card(2, 5)});
  ASSERT_TRUE(DealAtTheStartLabel());
  QTest::qWait(1);
  ASSERT_EQ(Game.RoundPhase, kPhaseThrow);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  ASSERT_EQ(Game.RoundStarter, kPlayerSide) << "the player leads this round";
  DragToTable(LastLive());
  DragToTable(LastLive());
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerActs);
  ASSERT_EQ(Game.PlayedCount, 0) << "the player is about to lead";
  const std::vector<CardCode> hand = Held();
  const CardCode starter = Game.Stock[Game.StockIndex];
  ASSERT_EQ(hand.size(), 4u);

  EXPECT_EQ(Game.TurnSaved, 1) << "the lead is kept as turn 0 of the play";
  ASSERT_NO_FATAL_FAILURE(TakeUpTheNewestTurn());
  EXPECT_EQ(Game.RoundPhase, kPhasePlay) << "not the discard again";
  EXPECT_EQ(Held(), hand) << "the four cards kept, none thrown back";
  EXPECT_EQ(Game.Stock[Game.StockIndex], starter) << "the same starter";
  EXPECT_EQ(Game.PlayedCount, 0);
  EXPECT_EQ(DescribeTurnOfGame(0), "First Lead");
}

TEST_F(TurnKept, ThePlayersTurnAfterTheComputersGoKeepsHisLastCard) {
  // The computer led the ten of hearts, the player answered with the ten of
  // clubs; he lays his nine for 29, the computer's king, queen and three
  // cannot go, and the player still holds his ace.
  StackDeal({Card(3, 9), Card(2, 1), Card(1, 10), Card(1, 2)}, {Card(4, 10), Card(2, 13), Card(2, 12), Card(1, 3)});
  Playing({});
  Game.PlayedCount = 2;
  Game.PlayedPile[1] = static_cast<CardCode>(Card(4, 10) + 1);
  Game.PlayedPile[2] = static_cast<CardCode>(Card(1, 10) + 2);
  Hand({Card(3, 9), Card(2, 1), kEmptySlot, Card(1, 2)});
  Game.OpponentHandCount = 4;
  Game.OpponentHand[1] = kEmptySlot;
  Game.OpponentHand[2] = Card(2, 13);
  Game.OpponentHand[3] = Card(2, 12);
  Game.OpponentHand[4] = Card(1, 3);
  Game.OpponentLiveCards = 3;
  Game.OpponentCardsUsed = 1;
  Game.PlayerCribCards[1] = Card(1, 12);
  Game.PlayerCribCards[2] = Card(1, 13);
  Game.OpponentCribCards[1] = Card(3, 12);
  Game.OpponentCribCards[2] = Card(3, 13);
  Game.RoundStarter = kOpponentSide;
  Game.StockIndex = 9;
  Game.StockSize = 52;

  const QPoint nine = SlotPoint(SlotOf(Card(3, 9)));
  Press(nine);
  Release(nine);
  QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, nine);
  QTest::qWait(1);
  ASSERT_EQ(Game.PlayedCount, 3) << "the nine laid, the computer's Go";
  ASSERT_EQ(DiscardPoints(), 29);
  ASSERT_TRUE(Game.OpponentSaidGo);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerActs);

  EXPECT_EQ(Game.TurnSaved, 4) << "the player's turn at count 29 is kept";
  ASSERT_NO_FATAL_FAILURE(TakeUpTheNewestTurn());
  EXPECT_EQ(Game.PlayedCount, 3) << "the nine stays on the pile";
  EXPECT_EQ(DiscardPoints(), 29);
  EXPECT_EQ(Held(), (std::vector<CardCode>{Card(2, 1), Card(1, 2)}));
  EXPECT_TRUE(Game.OpponentSaidGo);

  // He plays on from there: the ace for 30, and the two cannot go.
  const QPoint ace = SlotPoint(SlotOf(Card(2, 1)));
  Press(ace);
  Release(ace);
  QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, ace);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_EQ(DiscardPoints(), 30);
}

}  // namespace
