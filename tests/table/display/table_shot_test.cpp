#include <QPushButton>

#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "tests/table/display/table_scene.h"

namespace {

// The table in the middle of the play, as a person sees it. The picture is
// written to the build tree as table.png; docs/table.png is a copy.
TEST_F(TableTest, TheMiddleOfThePlay) {
  UseCards(72);
  Lay(800, 572);
  MidPlay();
  RedrawDisplay();
  const QImage shot = Shot();
  ASSERT_EQ(shot.size(), QSize(800, 572));
  shot.save(QString(DURAVOZO_BIN_DIR) + "/../table.png");

  const QImage& wood = form->Icons->picBackground->Surface();
  const QImage& cloth = form->Icons->picTableCloth->Surface();
  const QRect table = form->Table->geometry();
  EXPECT_EQ(table, QRect(73, 97, 654, 358));

  // The starter, face up in the left column: a rounded corner shows the
  // window's wood beneath, the diagonal pixel next to it is black.
  const QPoint deck = form->DeckBox->pos();
  EXPECT_EQ(deck, QPoint(1, 99));
  EXPECT_EQ(shot.pixel(deck), wood.pixel(deck.x() % wood.width(), deck.y() % wood.height()));
  EXPECT_EQ(shot.pixel(deck + QPoint(1, 1)), qRgb(0, 0, 0));
  SetImageCoords(Game.Stock[Game.StockIndex]);
  for (const QPoint at : {QPoint(35, 48), QPoint(8, 10)})
    EXPECT_EQ(shot.pixel(deck + at), Cards.CardImages.pixel(Layout.ImageX + at.x(), Layout.ImageY + at.y()));

  // The mat continues across the table, and the window's wood round it.
  const QPoint felt(200, 420);
  EXPECT_EQ(shot.pixel(felt),
            cloth.pixel((felt.x() - table.x()) % cloth.width(), (felt.y() - table.y()) % cloth.height()));
  const QPoint side(790, 540);  // right of the player's hand, below the scoresheet
  EXPECT_EQ(shot.pixel(side), wood.pixel(side.x() % wood.width(), side.y() % wood.height()));

  // The status bar's black top line.
  EXPECT_EQ(shot.pixel(400, form->picStatusBar->y()), qRgb(0, 0, 0));

  // The claim buttons for a count of 25, and the opponent's go.
  EXPECT_FALSE(form->picScoreButts->isHidden());
  EXPECT_EQ(form->cmdScore[1]->text(), "31");
  EXPECT_EQ(form->cmdScore[4]->text(), "Pass");
  EXPECT_FALSE(form->picGo->isHidden());
  EXPECT_EQ(form->picGo->y(), table.y() + 2);
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
