// A whole deal played with the mouse alone: the start label clicked, two
// cards dragged to the crib, then every card of the hand dragged onto the
// table in the play.

#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/pointer_state.h"
#include "table/cards/flying_card.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class MouseDeal : public PointerTest {
 protected:
  // The first live slot of the hand whose card can be laid now; 0 for none.
  int Playable() const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot && DiscardPoints() + PointsOf(Game.PlayerHand[k]) <= 31) return k;
    return 0;
  }
  // The player's card lies on the pile.
  static bool OnPile(CardCode card) {
    for (int k = 1; k <= Game.PlayedCount; ++k)
      if (Game.PlayedPile[k] / 10 == card / 10 && Game.PlayedPile[k] % 10 == 2) return true;
    return false;
  }
  int LastLive() const {
    for (int k = Game.PlayerHandCount; k >= 1; --k)
      if (Game.PlayerHand[k] != kEmptySlot) return k;
    return 0;
  }
  // Drags a card so that the floating card's corner lands on the table.
  void DragToTable(int slot, bool rightThird) {
    const QPoint grip = SlotPoint(slot) - QPoint(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep, 0);
    Drag(slot, (rightThird ? TableRightPoint() : TableLeftPoint()) + grip);
  }
};

TEST_F(MouseDeal, TwoCardsToTheCribByDragAndEveryCardPlayed) {
  Options.AutoPegPlay = -1;  // the points of the play are pegged without claims
  Options.NewGameDealCut = 0;
  Game.GameStarter = kPlayerSide;
  // A stock dealt as it lies: low cards for both hands, so that the play
  // runs through every card without a go; the player throws his two kings.
  StackDeal({Card(1, 1), Card(2, 1), Card(1, 2), Card(2, 2), Card(1, 13), Card(2, 13)},
            {Card(1, 3), Card(2, 3), Card(1, 4), Card(2, 4), Card(1, 5), Card(2, 5)});
  EXPECT_TRUE(DealAtTheStartLabel());
  QTest::qWait(1);
  ASSERT_EQ(Game.RoundPhase, kPhaseThrow);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  const int dealt = Game.PlayerLiveCards;
  ASSERT_GE(dealt, 5);

  // The throw: two cards dragged out of the hand onto the table.
  for (int thrown = 1; thrown <= 2; ++thrown) {
    const int before = Game.PlayerCribCount;
    DragToTable(LastLive(), false);
    QTest::qWait(1);
    ASSERT_EQ(Game.PlayerCribCount, before + 1) << "throw " << thrown;
  }
  EXPECT_EQ(Game.PlayerLiveCards, dealt - 2);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);

  // The play: every card of the hand dragged onto the table in turn.
  int laid = 0;
  for (int guard = 0; guard < 40 && Game.RoundPhase == kPhasePlay; ++guard) {
    if (Game.PlayStatus != kStatusPlayerActs) {
      QTest::qWait(5);
      continue;
    }
    const int live = Game.PlayerLiveCards;
    const int slot = Playable();
    ASSERT_NE(slot, 0) << "the player holds a card that can be laid";
    const CardCode card = Game.PlayerHand[slot];
    DragToTable(slot, false);
    QTest::qWait(1);
    ++laid;
    // The last card ends the play, and the hands come back for the show.
    if (Game.RoundPhase != kPhasePlay) break;
    EXPECT_TRUE(OnPile(card)) << "the card dragged was laid";
    EXPECT_FALSE(form->picScoreButts->isHidden()) << "the claim buttons are up once the computer has laid a card";
    EXPECT_EQ(Game.PlayerLiveCards, live - 1);
  }
  EXPECT_EQ(laid, dealt - 2) << "every card kept was laid";
  EXPECT_EQ(Game.RoundPhase, kPhaseShow) << "the play is over";
  EXPECT_FALSE(FloatCardVisible());
  EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join("; ").toStdString();
}

}  // namespace
