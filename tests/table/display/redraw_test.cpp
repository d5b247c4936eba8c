/*
 * Runs RedrawDisplay, ShowLabels and the go marker calls against a real form, then checks which
 * areas are shown, where they stand and single pixels of what was drawn. The tests steer them
 * through the shared Game, Options and Layout state, which is changed between calls, so each
 * redraw has to work out visibility afresh. The fixtures lay the table out first, because the
 * positions compared depend on its size.
 */
#include "table/display/redraw.h"

#include <QStatusBar>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/display/backgrounds.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/go_marker.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/scoresheet/banners.h"
#include "tests/table/display/table_scene.h"

namespace {

class RedrawTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
  }
  // Which of the table's areas are shown.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false under an unshown parent. The order of the children stays the same while none is added
    // or removed, so two lists can be compared.
    for (const QWidget* w : form->Client->findChildren<QWidget*>()) out.push_back(!w->isHidden());
    return out;
  }
};

TEST_F(RedrawTest, TheBannersAddNoToolkitStatusBarUnderTheTable) {
  Options.SheetScores = Options.StatusScores = Options.TitleBarScores = 0;
  CheckScoremasts(kMastsAndSheet);
  // QMainWindow creates a status bar the first time statusBar() is called, so even a stray query
  // would leave one to be found here.
  EXPECT_EQ(form->findChild<QStatusBar*>(), nullptr);
}

TEST_F(RedrawTest, WhileTheDisplayIsHeldNothingIsDrawn) {
  MidPlay();
  // A colour the table would not leave in its middle, so that any painting there shows up.
  form->Client->Surface().fill(Qt::red);
  const auto shown = Shown();
  Layout.HoldDisplay = true;
  RedrawDisplay();
  EXPECT_EQ(form->Client->Surface().pixel(400, 300), QColor(Qt::red).rgb());
  EXPECT_EQ(Shown(), shown);
}

TEST_F(RedrawTest, WithNoGameInProgressTheCardsAreNotDrawn) {
  Game.NewGamePending = true;
  // Shown beforehand, so that a redraw which hid the buttons would be noticed.
  form->picScoreButts->show();
  RedrawDisplay();
  EXPECT_FALSE(form->picScoreButts->isHidden()) << "the claim buttons keep their visibility";
  EXPECT_FALSE(form->picStatusBar->isHidden());
  EXPECT_FALSE(form->picScoresheet->isHidden());
  // The pile's area shows the mat only.
  const QImage pile = form->DiscardArea->Surface();
  // The cloth repeats every 128 pixels from the parent's corner, not from the area's own. With the
  // area at 200 and its middle 40 further on, the matching cloth column is 240 % 128 = 112.
  EXPECT_EQ(pile.pixel(pile.width() / 2, pile.height() / 2),
            form->Icons->picTableCloth->Surface().pixel((form->DiscardArea->x() + pile.width() / 2) % 128,
                                                        (form->DiscardArea->y() + pile.height() / 2) % 128));
}

TEST_F(RedrawTest, TheClaimButtonsShowOnceTheFirstCardIsLaid) {
  MidPlay();
  Game.PlayedCount = 0;
  RedrawDisplay();
  EXPECT_TRUE(form->picScoreButts->isHidden());
  Game.PlayedCount = 4;
  RedrawDisplay();
  EXPECT_FALSE(form->picScoreButts->isHidden());
  Options.NoScoreBar = -1;
  RedrawDisplay();
  EXPECT_TRUE(form->picScoreButts->isHidden());
  // Cleared again, or the score bar option would hide the buttons in the show as well.
  Options.NoScoreBar = 0;
  Game.RoundPhase = kPhaseShow;
  Game.PlayedCount = 0;
  RedrawDisplay();
  EXPECT_FALSE(form->picScoreButts->isHidden()) << "in the show whatever was laid";
  EXPECT_FALSE(form->Upcard->isHidden()) << "the starter's box in the show";
}

TEST_F(RedrawTest, InThePlayTheStockStandsInTheLeftColumn) {
  MidPlay();
  // Moved away first, so the position below can only come from the redraw.
  form->DeckBox->move(300, 300);
  RedrawDisplay();
  // Centres a width of 71 in the column left of the table, rounding a half up: a column of 100
  // leaves 29, and (29 + 1) / 2 = 15.
  EXPECT_EQ(form->DeckBox->pos(), QPoint((form->Table->x() - 71 + 1) / 2, form->Table->y() + 2));
  // Sets Layout.ImageX and Layout.ImageY to the starter's face, which the next check reads, so it
  // has to follow the redraw.
  SetImageCoords(Game.Stock[Game.StockIndex]);
  EXPECT_EQ(form->DeckBox->Surface().pixel(30, 40), Cards.CardImages.pixel(Layout.ImageX + 30, Layout.ImageY + 40))
      << "the starter face up";
}

TEST_F(RedrawTest, TheGoMarkerComesBackUnlessGoesAreOff) {
  MidPlay();
  RedrawDisplay();
  EXPECT_FALSE(form->picGo->isHidden());
  Options.NoGoes = -1;
  RedrawDisplay();
  EXPECT_TRUE(form->picGo->isHidden());
}

TEST_F(RedrawTest, WhileTheStartButtonIsOfferedTheStockLiesFaceDown) {
  MidPlay();
  Layout.AwaitingStart = true;
  RedrawDisplay();
  EXPECT_EQ(form->DeckBox->Surface().pixel(30, 40), Cards.CardImages.pixel(BackCellX() + 30, BackCellY() + 40));
}

TEST_F(RedrawTest, TheLabelsRoundTheTableTogether) {
  ShowLabels(false);
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (const QWidget* w : {static_cast<QWidget*>(form->picBanner[0]), static_cast<QWidget*>(form->picBanner[1]),
                           static_cast<QWidget*>(form->picScoresheet), static_cast<QWidget*>(form->picStatusBar)})
    EXPECT_TRUE(w->isHidden());
  ShowLabels(true);
  EXPECT_FALSE(form->picStatusBar->isHidden());
  EXPECT_FALSE(form->picBanner[1]->isHidden());
}

class GoMarkerTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Lay(800, 572);
    // ShowGo shows nothing when the other side has no live cards, so both sides need some.
    Game.PlayerLiveCards = Game.OpponentLiveCards = 2;
  }
};

TEST_F(GoMarkerTest, EachSidesGoAtItsEdgeOfTheTable) {
  ShowGo(kOpponentSide);
  const QRect table = form->Table->geometry();
  EXPECT_FALSE(form->picGo->isHidden());
  EXPECT_EQ(form->picGo->y(), table.y() + 2);
  EXPECT_NEAR(form->picGo->geometry().center().x(), table.center().x(), 1);
  ShowGo(kPlayerSide);
  // Adds the height itself because QRect::bottom() lies one pixel less far down.
  EXPECT_EQ(form->picGo->y() + form->picGo->height(), table.y() + table.height() - 2);
  EXPECT_EQ(Layout.GoShowing, kPlayerSide);
  HideGo();
  EXPECT_TRUE(form->picGo->isHidden());
  EXPECT_EQ(Layout.GoShowing, 0);
}

TEST_F(GoMarkerTest, NoMarkerWithoutCardsOnTheOtherSideOrWithGoesOff) {
  Game.PlayerLiveCards = 0;
  ShowGo(kOpponentSide);
  EXPECT_TRUE(form->picGo->isHidden());
  EXPECT_EQ(Layout.GoShowing, 0);
  // The opponent still has two cards here, so only the option can keep the marker hidden.
  Options.NoGoes = -1;
  ShowGo(kPlayerSide);
  EXPECT_TRUE(form->picGo->isHidden());
  EXPECT_EQ(Layout.GoShowing, kPlayerSide) << "kept for the next redraw";
}

TEST_F(GoMarkerTest, TheMarkersFontIsTwiceTheBarsUpTo18Points) {
  // Twice 8.25 is 16.5, which becomes 16; twice 9.75 is 19.5, which the limit brings down to 18; 6
  // simply doubles to 12.
  for (const auto& [bar, go] : {std::pair{8.25, 16.0}, {9.75, 18.0}, {6.0, 12.0}}) {
    QFont font = form->picStatusBar->font();
    font.setPointSizeF(bar);
    form->picStatusBar->setFont(font);
    ShowGo(kOpponentSide);
    EXPECT_EQ(form->picGo->font().pointSizeF(), go) << bar;
  }
}

}  // namespace
