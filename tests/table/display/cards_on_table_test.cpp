// The cards-on-table view of "Doctor Player Hand": the grid's places and
// its hit test, the drawing with the player's own cards tinted, and what
// opening and closing the view do to the table.

#include "table/display/cards_on_table.h"

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

CardCode Card(int suit, int rank) { return CardCode(10 * (13 * (suit - 1) + rank)); }

class CardsOnTable : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Game.NewGamePending = false;
    Game.RoundPhase = kPhaseThrow;
    Game.PlayerHandCount = 0;
    for (CardCode c : {Card(1, 1), Card(2, 5), Card(3, 9), Card(4, 13)}) Game.PlayerHand[++Game.PlayerHandCount] = c;
    Game.PlayerLiveCards = Game.PlayerHandCount;
    AdjustPlayerDisplay();
  }
  // The strip's pixel of a card's face at (dx, dy) of the card.
  static QRgb Face(CardCode card, int dx, int dy) {
    SetImageCoords(card);
    return Cards.CardImages.pixel(Layout.ImageX + dx, Layout.ImageY + dy);
  }
  // The Table's pixel at (dx, dy) of the card of the last column in a row.
  QRgb King(int row, int dx, int dy) const {
    const QPoint at = GridCardPlace({13, row}, form->Table->width(), form->Table->height());
    return form->Table->Surface().pixel(at.x() + dx, at.y() + dy);
  }
};

TEST_F(CardsOnTable, TheGridFillsTheTableLessACardAndTwoPixels) {
  // A Table of 600 x 300 with cards of 71 x 96.
  EXPECT_NEAR(GridColumnStep(600), 43.9167, 1e-3);
  EXPECT_NEAR(GridRowStep(300), 67.3333, 1e-3);
  EXPECT_EQ(GridCardPlace({1, 1}, 600, 300), QPoint(0, 0));
  EXPECT_EQ(GridCardPlace({13, 1}, 600, 300), QPoint(527, 0));
  EXPECT_EQ(GridCardPlace({1, 4}, 600, 300), QPoint(0, 202));
  EXPECT_EQ(GridCardPlace({13, 4}, 600, 300), QPoint(527, 202));
}

TEST_F(CardsOnTable, TheHitTestKeepsToTheGridAtItsEdges) {
  const double cw = GridColumnStep(600), rh = GridRowStep(300);
  struct Case {
    const char* where;
    double x, y;
    GridCell cell;
  } cases[] = {
      {"the top-left corner", 0, 0, {1, 1}},
      {"just left of the second column", cw - 0.01, 10, {1, 1}},
      {"the second column's edge", cw, 10, {2, 1}},
      {"the king's own strip", 12 * cw + 1, 10, {13, 1}},
      {"the king's right part, past thirteen steps", 13 * cw + 5, 10, {13, 1}},
      {"the Table's right edge", 600, 10, {13, 1}},
      {"the fourth row's top", 10, 3 * rh, {1, 4}},
      {"below the fourth row's step", 10, 4 * rh + 1, {1, 4}},
      {"the Table's bottom-right corner", 600, 300, {13, 4}},
      {"left of and above the Table", -30, -200, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(GridCellAt(c.x, c.y, 600, 300), c.cell) << c.where;
}

TEST_F(CardsOnTable, TheWholePackLiesFaceUpWithTheHandsCardsTinted) {
  Options.TrueCorners = 0;
  form->DiscardArea->show();
  form->Table->setEnabled(false);
  Game.PlayerSelected[2] = true;
  Game.PlayerSelectedCount = 1;
  Game.PlayerFocusCard = 2;
  ShowCardsOnTable(true, kOpenCardsView);
  EXPECT_TRUE(Layout.CardsOnTable);
  EXPECT_TRUE(form->DiscardArea->isHidden()) << "the pile is put out of the way";
  EXPECT_TRUE(form->Table->isEnabled()) << "the table takes the clicks on the grid";
  EXPECT_EQ(Game.PlayerSelectedCount, 0);
  EXPECT_EQ(Game.PlayerFocusCard, 0);

  // The kings show whole: the king of spades as it is, the king of hearts (held) tinted.
  const int dx = Layout.CardWidth / 2, dy = 4;
  ASSERT_EQ(qGray(Face(Card(3, 13), dx, dy)), 255) << "a white spot of the face";
  EXPECT_EQ(King(3, dx, dy), Face(Card(3, 13), dx, dy));
  EXPECT_EQ(King(4, dx, dy), qRgb(0xC0, 0xC0, 0xC0)) << "light grey, whatever the player's highlight";
  for (int row = 1; row <= 2; ++row) EXPECT_EQ(King(row, dx, dy), Face(Card(row, 13), dx, dy));

  // After an exchange the redraw follows the hand.
  Game.PlayerHand[4] = Card(3, 13);
  ShowCardsOnTable(true, kRedrawCardsView);
  EXPECT_EQ(King(4, dx, dy), Face(Card(4, 13), dx, dy));
  EXPECT_EQ(King(3, dx, dy), qRgb(0xC0, 0xC0, 0xC0));
  // A full redraw (a resize, a change of preferences) keeps the pack open.
  RedrawDisplay();
  EXPECT_EQ(King(4, dx, dy), Face(Card(4, 13), dx, dy));
  EXPECT_EQ(King(3, dx, dy), qRgb(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(form->DiscardArea->isHidden());

  ShowCardsOnTable(false, 1);
  EXPECT_FALSE(Layout.CardsOnTable);
  EXPECT_FALSE(form->DiscardArea->isHidden()) << "the pile comes back as it was";
  EXPECT_FALSE(form->Table->isEnabled()) << "and the table as it was";
  EXPECT_NE(King(3, dx, dy), Face(Card(3, 13), dx, dy)) << "the grid is gone";
}

TEST_F(CardsOnTable, ClosingInTheShowBringsTheStartersBoxBack) {
  form->Upcard->hide();
  Game.RoundPhase = kPhaseShow;
  ShowCardsOnTable(true, kOpenCardsView);
  ShowCardsOnTable(false, 2);
  EXPECT_FALSE(form->Upcard->isHidden());
  // In the other phases the box keeps its visibility.
  form->Upcard->hide();
  Game.RoundPhase = kPhaseThrow;
  ShowCardsOnTable(true, kOpenCardsView);
  ShowCardsOnTable(false, 2);
  EXPECT_TRUE(form->Upcard->isHidden());
  // A redraw or a close with the view shut draws nothing.
  const QImage before = form->Table->Surface();
  ShowCardsOnTable(true, kRedrawCardsView);
  ShowCardsOnTable(false, 1);
  EXPECT_EQ(form->Table->Surface(), before);
}

}  // namespace
