// "Doctor Player Hand" after a real deal, with the mouse: the pack laid out
// on the table, cards of the hand exchanged by a click and by a drag, the
// pack kept whole (the computer's crib share included), and the ways the
// view closes.

#include <QAction>
#include <QTest>
#include <algorithm>

#include "app/app_state.h"
#include "cards/flying_card.h"
#include "display/cards_on_table.h"
#include "display/display_state.h"
#include "engine/game_state.h"
#include "engine/player_moves.h"
#include "platform/picture_box.h"
#include "settings/option_set.h"
#include "tests/window/pointer_scene.h"
#include "window/menus.h"

namespace {

class DoctorHand : public PointerTest {
 protected:
  // An offline deal that the player deals, so that the computer has thrown
  // its share before the player is to throw.
  void Deal() {
    Options.NewGameDealCut = 0;
    Game.GameStarter = kOpponentSide;
    StackDeal({Card(1, 1), Card(2, 2), Card(3, 3), Card(4, 4), Card(1, 5), Card(2, 6)},
              {Card(1, 7), Card(2, 8), Card(3, 9), Card(4, 10), Card(1, 11), Card(2, 12)});
    ASSERT_TRUE(DealAtTheStartLabel());
    QTest::qWait(1);
    ASSERT_EQ(Game.RoundPhase, kPhaseThrow);
    ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  }
  // A point of a card's visible part on the grid, in the Table's pixels.
  QPoint OnGrid(CardCode card) const {
    const int id = card / 10;
    const GridCell cell{(id - 1) % 13 + 1, (id - 1) / 13 + 1};
    return GridCardPlace(cell, form->Table->width(), form->Table->height()) + QPoint(6, 8);
  }
  void ClickTable(QPoint p) {
    QTest::mousePress(form->Table, Qt::LeftButton, {}, p);
    QTest::mouseRelease(form->Table, Qt::LeftButton, {}, p);
    QTest::qWait(1);
  }
  int Slot(CardCode card) const { return PlayerSeq(card); }
};

TEST_F(DoctorHand, CardsOfTheHandAreExchangedAndThePackStaysWhole) {
  Deal();
  ASSERT_EQ(Game.OpponentCribCount, 2) << "the computer threw first";
  ASSERT_EQ(PackInPlay(), WholePack());
  QAction* doctor = MenuItem("menudoctorhand");
  ASSERT_NE(doctor, nullptr);
  ASSERT_TRUE(doctor->isEnabled()) << "the deal offers the command";
  const bool pileShown = !form->DiscardArea->isHidden();
  doctor->trigger();
  ASSERT_TRUE(Layout.CardsOnTable);
  EXPECT_FALSE(MenuItem("menuGame")->isEnabled()) << "the menus wait while the pack lies open";
  EXPECT_TRUE(form->DiscardArea->isHidden());

  // A click on the ace of clubs chooses it; a click on an undealt card takes that card in.
  const CardCode undealt = Game.Stock[Game.StockIndex + 3];
  Click(SlotPoint(Slot(Card(1, 1))));
  ASSERT_EQ(Game.PlayerFocusCard, Slot(Card(1, 1)));
  ClickTable(OnGrid(undealt));
  EXPECT_NE(Slot(undealt), 0);
  EXPECT_EQ(Slot(Card(1, 1)), 0);
  EXPECT_EQ(Game.Stock[Game.StockIndex + 3], Card(1, 1)) << "the ace took the card's place in the stock";
  EXPECT_EQ(PackInPlay(), WholePack());
  EXPECT_EQ(Game.PlayerSelectedCount, 0);

  // A card of the computer's crib share: traded there too, nothing lost or doubled.
  const CardCode thrown = Game.OpponentCribCards[1];
  Click(SlotPoint(Slot(Card(2, 2))));
  ClickTable(OnGrid(thrown));
  EXPECT_NE(Slot(thrown), 0);
  EXPECT_EQ(Game.OpponentCribCards[1] / 10, Card(2, 2) / 10);
  EXPECT_EQ(PackInPlay(), WholePack());

  // A card of the hand dragged onto a card of the computer's hand.
  CardCode theirs = 0;
  for (int k = 1; k <= Game.OpponentHandCount && !theirs; ++k)
    if (Game.OpponentHand[k] != kEmptySlot) theirs = Game.OpponentHand[k];
  const int slot = Slot(Card(3, 3));
  const QPoint grip = SlotPoint(slot) - QPoint(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep, 0);
  const QPoint target = OnGrid(theirs) + form->Table->pos() - form->PlayerArea->pos() + grip;
  Drag(slot, target);
  QTest::qWait(1);
  EXPECT_NE(Slot(theirs), 0) << "the card dropped on was taken in";
  EXPECT_EQ(Slot(Card(3, 3)), 0);
  EXPECT_EQ(Game.PlayerCribCount, 0) << "nothing was thrown to the crib";
  EXPECT_FALSE(FloatCardVisible());
  EXPECT_EQ(PackInPlay(), WholePack());

  // A click on one of his own cards on the grid changes nothing.
  const std::vector<CardCode> hand(Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount);
  Click(SlotPoint(1));
  ClickTable(OnGrid(Game.PlayerHand[4]));
  EXPECT_EQ(std::vector<CardCode>(Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount), hand);
  EXPECT_TRUE(Layout.CardsOnTable);

  // Letting the chosen card go again, then a click on the table: the pack is put away.
  Click(SlotPoint(1));
  EXPECT_EQ(Game.PlayerFocusCard, 0);
  ClickTable(OnGrid(undealt));
  EXPECT_FALSE(Layout.CardsOnTable);
  EXPECT_EQ(std::vector<CardCode>(Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount), hand);
  EXPECT_TRUE(MenuItem("menuGame")->isEnabled());
  EXPECT_EQ(!form->DiscardArea->isHidden(), pileShown);
  EXPECT_TRUE(doctor->isEnabled()) << "nothing was thrown yet: the hand may be doctored again";
  EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join("; ").toStdString();
}

TEST_F(DoctorHand, AClickOnTheHandAwayFromItsCardsPutsThePackAway) {
  Deal();
  ShowCardsOnTable(true, kOpenCardsView);
  ASSERT_TRUE(Layout.CardsOnTable);
  const QPoint beside(Layout.PlayerSpreadLeft + Layout.PlayerSpreadWidth + 20, Layout.CardHeight / 2);
  ASSERT_LT(beside.x(), form->PlayerArea->width());
  Click(beside);
  EXPECT_FALSE(Layout.CardsOnTable);
  EXPECT_EQ(PackInPlay(), WholePack());
  EXPECT_EQ(Game.PlayerCribCount, 0);
}

TEST_F(DoctorHand, EscapePutsThePackAway) {
  Deal();
  MenuItem("menudoctorhand")->trigger();
  ASSERT_TRUE(Layout.CardsOnTable);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Layout.CardsOnTable);
  EXPECT_TRUE(MenuItem("menuGame")->isEnabled());
  EXPECT_EQ(PackInPlay(), WholePack());
}

TEST_F(DoctorHand, ADoubleClickInTheOpenPackThrowsNothing) {
  Deal();
  ShowCardsOnTable(true, kOpenCardsView);
  // Press, release, double click and release, as the desktop reports a double click.
  Press(SlotPoint(2));
  Release(SlotPoint(2));
  QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, SlotPoint(2));
  Release(SlotPoint(2));
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_TRUE(Layout.CardsOnTable);
}

}  // namespace
