// The table's surfaces under the mouse: the starter on the stock, the pile's
// claim marks, the throw by a click on the table, the cards-on-table view,
// the quick peek, the pegboard, the panels' right clicks, the pop-up and the
// guards that pair releases with presses.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/scoring/scoring_state.h"
#include "shell/preferences/config_state.h"
#include "shell/window/hand_events.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "shell/window/table_clicks.h"
#include "shell/window/table_events.h"
#include "table/cards/flying_card.h"
#include "table/display/cards_on_table.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/table_cards.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class TableMouse : public PointerTest {
 protected:
  void ClickOn(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(w, button, {}, p);
    QTest::mouseRelease(w, button, {}, p);
    QTest::qWait(1);
  }
  // The middle of card n of the pile, in the pile's pixels.
  QPoint PileCard(int n) const {
    const int side = Game.PlayedPile[n] % 2 == 1 ? 1 : 2;
    return {GetDiscardX(n) + 3, int(GetDiscardY(side)) + Layout.CardHeight / 2};
  }
  void Pile(int count) {
    Playing({});
    Game.PlayedCount = static_cast<std::int16_t>(count);
    for (int k = 1; k <= count; ++k) Game.PlayedPile[k] = static_cast<CardCode>(Card(1, k) + (k % 2 ? 1 : 2));
    Game.CountStart = 1;
  }
  QMenu* OpenMenu() {
    QMenu* menu = PopupMenu();
    return menu && menu->isVisible() ? menu : nullptr;
  }
};

TEST_F(TableMouse, TheStarterIsMarkedOnlyInTheShow) {
  form->DeckBox->setEnabled(true);
  form->DeckBox->show();
  const QPoint onCard(Layout.CardWidth / 2, Layout.CardHeight / 2);
  Throwing();
  ClickOn(form->DeckBox, onCard);
  EXPECT_FALSE(Scoring.StarterHilited) << "no cut and no mark outside the show";

  Game.RoundPhase = kPhaseShow;
  ClickOn(form->DeckBox, onCard);
  EXPECT_TRUE(Scoring.StarterHilited);
  EXPECT_EQ(Layout.StatusCode, 9);
  ClickOn(form->DeckBox, onCard);
  EXPECT_FALSE(Scoring.StarterHilited);
  EXPECT_EQ(Layout.StatusCode, 53);
  // A click off the starter's picture refreshes the status line and marks nothing.
  Scoring.DiscardHiliteCount = 1;
  MouseOnDeck(1, Layout.CardWidth + 1, 10);
  DeckMouseUp(1, 0, Layout.CardWidth + 1, 10);
  EXPECT_FALSE(Scoring.StarterHilited);
  EXPECT_EQ(Layout.StatusCode, 9);
}

TEST_F(TableMouse, AStockReleaseDuringADragStepBecomesTheHandsRelease) {
  form->DeckBox->setEnabled(true);
  form->DeckBox->show();
  Game.RoundPhase = kPhaseShow;
  Mouse.DragStepRunning = true;
  ClickOn(form->DeckBox, QPoint(12, 30));
  EXPECT_EQ(Mouse.PendingKind, kPendingRelease);
  EXPECT_EQ(Mouse.PendingButton, 1);
  EXPECT_EQ(Mouse.PendingX, 12);
  EXPECT_FALSE(Scoring.StarterHilited) << "not carried out on the stock";
  EXPECT_FALSE(Game.PointerEventBusy);
}

TEST_F(TableMouse, PileMarksRunFromTheNewestCardBack) {
  Pile(4);
  Scoring.PegPairSet = true;
  ClickOn(form->DiscardArea, PileCard(2));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 3);
  EXPECT_TRUE(Scoring.DiscardHilites[2] && Scoring.DiscardHilites[3] && Scoring.DiscardHilites[4]);
  EXPECT_FALSE(Scoring.DiscardHilites[1]);
  // A marked card loses its mark with every older one.
  ClickOn(form->DiscardArea, PileCard(3));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 1);
  EXPECT_TRUE(Scoring.DiscardHilites[4]);
  EXPECT_TRUE(Scoring.PegPairSet);

  // The sequence claim needs two marks: with one left it is withdrawn.
  Scoring.PegPairSet = false;
  Scoring.PegSeqSet = true;
  ClickOn(form->DiscardArea, PileCard(4));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0);
  EXPECT_FALSE(Scoring.PegSeqSet);

}

// "15" pressed on the claim box marks every card of the count, which the
// count claim takes; a click on a card of the count keeps the claim and its
// marks, in the first count and in a later one.
TEST_F(TableMouse, WithTheCountClaimSetAClickOnThePileKeepsTheClaimAndItsMarks) {
  for (const int countStart : {1, 3}) {
    SCOPED_TRACE(countStart);
    ClearInGameVariables();
    Pile(5);
    Hand({Card(2, 9), Card(3, 9)});
    Game.CountStart = static_cast<std::int16_t>(countStart);
    Options.AutoPegPlay = 0;
    Options.NoScoreBar = 0;
    form->picScoreButts->show();
    SetScoreButtons(true);
    QPushButton* fifteen = form->cmdScore[1];
    ASSERT_TRUE(fifteen->isVisible() && fifteen->isEnabled());
    QTest::mouseClick(fifteen, Qt::LeftButton);
    ASSERT_TRUE(Scoring.PegTotalSet);
    const int cards = 5 - countStart + 1;
    EXPECT_EQ(Scoring.DiscardHiliteCount, cards) << "the count's cards, none before it";
    for (int p = 5; p >= countStart; --p) {
      ClickOn(form->DiscardArea, PileCard(p));
      EXPECT_TRUE(Scoring.PegTotalSet) << p;
      EXPECT_EQ(Scoring.DiscardHiliteCount, cards) << p;
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(Scoring.DiscardHilites[k], k >= countStart) << p << " " << k;
    }
    EXPECT_EQ(Layout.StatusText, "Play a card to score.");
    // Pressed again, the button withdraws the claim and its marks.
    QTest::mouseClick(fifteen, Qt::LeftButton);
    EXPECT_FALSE(Scoring.PegTotalSet);
    EXPECT_EQ(Scoring.DiscardHiliteCount, 0);
  }
}

TEST_F(TableMouse, PileClicksNeedAClaimButtonAndOneCardUnderPressAndRelease) {
  Pile(3);
  ClickOn(form->DiscardArea, PileCard(2));
  EXPECT_EQ(Prompts(), QStringList{"Press a scoring button first."});
  Scoring.PegPairSet = true;
  QTest::mousePress(form->DiscardArea, Qt::LeftButton, {}, PileCard(3));
  QTest::mouseRelease(form->DiscardArea, Qt::LeftButton, {}, PileCard(1));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0) << "press and release on different cards";
  // A press outside the play marks no press: its release does nothing.
  Game.RoundPhase = kPhaseThrow;
  QTest::mousePress(form->DiscardArea, Qt::LeftButton, {}, PileCard(3));
  Game.RoundPhase = kPhasePlay;
  QTest::mouseRelease(form->DiscardArea, Qt::LeftButton, {}, PileCard(3));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0);
}

TEST_F(TableMouse, AClickOnTheTableThrowsTheSelectedCards) {
  Throwing();
  Game.WhoseTurn = kPlayerSide;
  Game.RoundNumber = 2;  // the player deals: his throw does not move the round on
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  const QPoint middle(form->Table->width() / 2, form->Table->height() / 2);
  ClickOn(form->Table, middle);
  EXPECT_EQ(Game.PlayerCribCount, 0) << "nothing selected, nothing thrown";
  Click(SlotPoint(3));
  ClickOn(form->Table, middle);
  EXPECT_EQ(Game.PlayerCribCount, 1);
  EXPECT_EQ(Game.PlayerCribCards[1], Card(1, 3));
  EXPECT_TRUE(Layout.StatusText.startsWith("Select a second card for")) << Layout.StatusText.toStdString();
}

TEST_F(TableMouse, AClickWhereThePileLiesThrowsTheSelectedCardsInTheDiscard) {
  Throwing();
  Game.RoundNumber = 2;
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  // The middle of the table, where the pile's place lies over it.
  const QPoint middle(form->Table->width() / 2, form->Table->height() / 2);
  QWidget* under = form->Table->childAt(middle);
  ASSERT_EQ(under, form->DiscardArea);
  Click(SlotPoint(2));
  ClickOn(under, under->mapFrom(form->Table, middle));
  EXPECT_EQ(Game.PlayerCribCount, 1);
  EXPECT_EQ(Game.PlayerCribCards[1], Card(1, 2));
}

TEST_F(TableMouse, AClickReachesTheTableInTheCardsOnTableView) {
  Throwing();
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  Game.StockIndex = 13;
  for (int k = 13; k <= 52; ++k) Game.Stock[k] = CardCode(10 * k);  // the king of clubs on
  ShowCardsOnTable(true, kOpenCardsView);
  ASSERT_TRUE(Layout.CardsOnTable);
  // With the second card chosen, a click on the ten of diamonds takes it in.
  Game.PlayerFocusCard = 2;
  const double w = form->Table->width(), h = form->Table->height();
  ClickOn(form->Table, GridCardPlace({10, 2}, w, h) + QPoint(5, 5));
  EXPECT_NE(PlayerSeq(Card(2, 10)), 0) << "the card picked is in the hand";
  EXPECT_EQ(PlayerSeq(Card(1, 2)), 0) << "the card given up left it";
  EXPECT_TRUE(Layout.CardsOnTable);
  EXPECT_EQ(Game.PlayerFocusCard, 0);
  // With no card chosen the click puts the pack away.
  ClickOn(form->Table, GridCardPlace({3, 3}, w, h) + QPoint(5, 5));
  EXPECT_FALSE(Layout.CardsOnTable);
  EXPECT_EQ(PlayerSeq(Card(3, 3)), 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TableMouse, TheReleaseOfADoubleClickIsSwallowed) {
  Throwing();
  Game.RoundNumber = 2;  // the player deals: his throw does not move the round on
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  Click(SlotPoint(2));
  ASSERT_EQ(Game.PlayerSelectedCount, 1);
  const QPoint middle(form->Table->width() / 2, form->Table->height() / 2);
  // Press, release, double click, release: only the first click throws.
  ClickOn(form->Table, middle);
  ASSERT_EQ(Game.PlayerCribCount, 1);
  Click(SlotPoint(3));
  QTest::mouseDClick(form->Table, Qt::LeftButton, {}, middle);
  EXPECT_TRUE(Mouse.DoubleClickSeen);
  QTest::mouseRelease(form->Table, Qt::LeftButton, {}, middle);
  EXPECT_EQ(Game.PlayerCribCount, 1) << "the release of the double click does nothing";
  EXPECT_FALSE(Mouse.DoubleClickSeen) << "and the next click is not swallowed";
  EXPECT_EQ(App.DoubleClickCount, 1);
  ClickOn(form->Table, middle);
  EXPECT_EQ(Game.PlayerCribCount, 2);
}

TEST_F(TableMouse, AQuickPeekLastsWhileTheButtonIsHeld) {
  Options.QuickPeek = -1;
  Game.OpponentHandCount = 4;
  for (int k = 1; k <= 4; ++k) Game.OpponentHand[k] = Card(2, k);
  AdjustOpponentDisplay(kSpreadAndClear);
  const QPoint onHand(Layout.OpponentSpreadLeft + 5, 20);
  QTest::mousePress(form->OpponentArea, Qt::LeftButton, {}, onHand);
  EXPECT_TRUE(Mouse.OpponentPeek);
  EXPECT_NE(Options.OpponentFaceUp, 0);
  QTest::mouseRelease(form->OpponentArea, Qt::LeftButton, {}, onHand);
  EXPECT_FALSE(Mouse.OpponentPeek);
  EXPECT_EQ(Options.OpponentFaceUp, 0);
  // Just right of the last card no peek starts.
  const int right = Layout.OpponentSpreadLeft + Layout.CardWidth + 3 * Layout.OpponentCardStep;
  QTest::mousePress(form->OpponentArea, Qt::LeftButton, {}, QPoint(right + 1, 20));
  EXPECT_FALSE(Mouse.OpponentPeek);
  QTest::mouseRelease(form->OpponentArea, Qt::LeftButton, {}, QPoint(right + 1, 20));
}

TEST_F(TableMouse, PegboardScoresheetAndRulesPanel) {
  form->Pegboard->resize(100, 100);
  form->Pegboard->show();
  QTest::mousePress(form->Pegboard, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_FALSE(form->Pegboard->isVisible()) << "hidden while the right button is held";
  QTest::mouseRelease(form->Pegboard, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(form->Pegboard->isVisible());
  ClickOn(form->Pegboard, QPoint(10, 10));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Points Scored In Round ")) << messages[0].toStdString();

  struct Case {
    QWidget* panel;
    bool scoring;
    int page;
  } cases[] = {{form->picScoresheet, false, 14}, {form->picRules, false, 13}, {form->picRules, true, 14}};
  for (const Case& c : cases) {
    preferencePages.clear();
    Config.PrefPanel = 0;
    Layout.RulesPanelShowsScoring = c.scoring;
    QTest::mouseRelease(c.panel, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Config.PrefPanel, c.page) << c.panel->objectName().toStdString();
    EXPECT_EQ(Config.PrefPanelNode, Config.PrefPanelNodes[c.page]);
    EXPECT_EQ(preferencePages, QList<int>{c.page}) << "the preferences opened at the page";
  }
}

TEST_F(TableMouse, ARightClickOnABannerOrTheTableOpensThePopUpWithoutPlay) {
  Playing({Card(1, 1)});
  for (QWidget* w : {static_cast<QWidget*>(form->picBanner[1]), static_cast<QWidget*>(form->Table)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    ClickOn(w, QPoint(5, 5), Qt::RightButton);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->findChild<QAction*>("menuDiscard")->isVisible());
    EXPECT_FALSE(menu->findChild<QAction*>("discdummy")->isVisible());
    menu->hide();
  }
  // Not while the program is busy.
  Game.MustWait = true;
  ClickOn(form->picBanner[0], QPoint(5, 5), Qt::RightButton);
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(TableMouse, AMugginsClaimInThePlayIsCheckedAndPegged) {
  // The player's seven and the computer's seven: the computer overlooked its pair.
  Options.PlayMuggins = -1;
  Options.AutoPegPlay = 0;
  Playing({});
  Game.PlayedCount = 2;
  Game.PlayedPile[1] = static_cast<CardCode>(Card(1, 7) + 2);
  Game.PlayedPile[2] = static_cast<CardCode>(Card(2, 7) + 1);
  Game.PlayerLiveCards = Game.OpponentLiveCards = 3;
  Game.PlayerScore = Game.PlayerFrontPeg = 10;
  Game.PlayerBackPeg = 8;
  Scoring.ClaimingMuggins = true;  // the claim was opened
  form->picScoreButts->show();
  SetScoreButtons(true);

  // Both sevens are marked, then the Pair button is pressed.
  ClickOn(form->DiscardArea, PileCard(1));
  ASSERT_EQ(Scoring.DiscardHiliteCount, 2);
  ASSERT_TRUE(form->cmdScore[2]->isEnabled());
  QTest::mouseClick(form->cmdScore[2], Qt::LeftButton);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_EQ(Game.PlayerFrontPeg, 12);
  EXPECT_EQ(Game.PlayerBackPeg, 10);
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0);

  // A claim of what is not there pegs nothing.
  Scoring.ClaimingMuggins = true;
  Game.PlayedPile[1] = static_cast<CardCode>(Card(1, 6) + 2);
  RefreshPegButtons();
  ClickOn(form->DiscardArea, PileCard(1));
  QTest::mouseClick(form->cmdScore[2], Qt::LeftButton);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_EQ(Game.PlayerFrontPeg, 12);
}

// Cards of the pile claimed with the mouse are marked as the player sees a
// selection: the pile's own pale yellow, with the selection's frame down
// each card's left edge; a withdrawn mark leaves the card as it was.
TEST_F(TableMouse, CardsClaimedOnThePileAreFramedAsASelection) {
  Options.PlayMuggins = -1;
  Options.AutoPegPlay = 0;
  Options.CardHiliteColor = 0x00FF00;
  Playing({});
  Game.PlayedCount = 3;
  Game.PlayedPile[1] = static_cast<CardCode>(Card(3, 5) + 2);
  Game.PlayedPile[2] = static_cast<CardCode>(Card(1, 7) + 1);
  Game.PlayedPile[3] = static_cast<CardCode>(Card(2, 7) + 2);
  Game.CountStart = 1;
  Scoring.ClaimingMuggins = true;
  form->picScoreButts->show();
  SetScoreButtons(true);
  const QRgb frame = qRgb(191, 191, 96);  // three quarters of the pale yellow
  auto leftEdge = [&](int n) {
    const int side = Game.PlayedPile[n] % 2 == 1 ? 1 : 2;
    return form->DiscardArea->Surface().pixel(GetDiscardX(n) + 1, int(GetDiscardY(side)) + Layout.CardHeight / 2);
  };
  ShowDiscard();
  const QRgb plain = leftEdge(2);

  ClickOn(form->DiscardArea, PileCard(2));
  ASSERT_EQ(Scoring.DiscardHiliteCount, 2);
  EXPECT_EQ(leftEdge(2), frame);
  EXPECT_EQ(leftEdge(3), frame);
  EXPECT_NE(leftEdge(1), frame) << "the card before the claim is not marked";
  // The claimed card's paper takes the pile's pale yellow.
  const int side = Game.PlayedPile[2] % 2 == 1 ? 1 : 2;
  const QRgb paper =
      form->DiscardArea->Surface().pixel(GetDiscardX(2) + 5, int(GetDiscardY(side)) + Layout.CardHeight / 2);
  EXPECT_EQ(qRed(paper), 255);
  EXPECT_LT(qBlue(paper), 200);

  // A click on the newest mark lets all of them go.
  ClickOn(form->DiscardArea, PileCard(3));
  ASSERT_EQ(Scoring.DiscardHiliteCount, 0);
  EXPECT_EQ(leftEdge(2), plain);
  EXPECT_NE(leftEdge(3), frame);
}

TEST_F(TableMouse, AMugginsClaimInTheShowIsCheckedAndPegged) {
  // The computer counted its hand and overlooked a fifteen: 7 8 of its hand.
  Options.SuppressMakeDialogs = -1;
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.ShowingCrib = kNobody;
  Game.OpponentHandCount = 4;
  const CardCode hand[] = {Card(1, 7), Card(2, 8), Card(3, 1), Card(4, 3)};
  for (int k = 1; k <= 4; ++k) Game.OpponentHand[k] = hand[k - 1];
  Game.StockIndex = 20;
  Game.Stock[20] = Card(4, 12);
  Game.PlayerScore = Game.PlayerFrontPeg = 30;
  Scoring.ClaimingMuggins = true;
  // The claim marks the computer's cards.
  Game.OpponentSelected[1] = Game.OpponentSelected[2] = true;
  Game.OpponentSelectedCount = 2;
  form->picScoreButts->show();
  SetScoreButtons(true);
  ASSERT_TRUE(form->cmdScore[1]->isEnabled());
  QTest::mouseClick(form->cmdScore[1], Qt::LeftButton);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayerRoundPoints, 2);
  EXPECT_EQ(Game.PlayerFrontPeg, 32);
}

TEST_F(TableMouse, ACardLaidEndsDoctorPlayerHandUntilTheNextDeal) {
  QAction* doctor = form->findChild<QAction*>("menudoctorhand");
  ASSERT_NE(doctor, nullptr);
  doctor->setEnabled(true);  // as after an offline deal
  Options.AutoPegPlay = 0;
  Hand({Card(1, 13), Card(2, 2)});
  Playing({Card(3, 5)});
  Game.OpponentHandCount = Game.OpponentLiveCards = 0;
  Game.PlayerFocusCard = 1;
  PlayerDiscard();
  EXPECT_EQ(Game.PlayedCount, 2);
  EXPECT_FALSE(doctor->isEnabled()) << "the hand can no longer be doctored";
  EXPECT_TRUE(form->PlayerArea->isEnabled()) << "the hand takes clicks again once it is drawn";
}

TEST_F(TableMouse, AClaimButtonIsIgnoredWhileAReleaseIsHandled) {
  Playing({Card(1, 1)});
  Game.PointerEventBusy = true;
  cmdScore_Click(1);
  EXPECT_FALSE(Scoring.PegTotalSet);
  EXPECT_TRUE(Prompts().isEmpty());
}

TEST_F(TableMouse, ThePointerMovesOnlyWithAutoMouse) {
  Game.PlayerLastTouched = 2;
  Hand({Card(1, 1), Card(1, 2), Card(1, 3)});
  const QPoint target = form->Client->mapToGlobal(
      QPoint(form->PlayerArea->x() + Layout.PlayerSpreadLeft + Layout.PlayerCardStep + Layout.PlayerCardStep / 2,
             form->PlayerArea->y() + form->PlayerArea->height() / 2));
  QCursor::setPos(3, 3);
  Options.AutoMouse = 0;
  AutoMouseToPlayer();
  EXPECT_EQ(QCursor::pos(), QPoint(3, 3));
  Options.AutoMouse = -1;
  AutoMouseToPlayer();
  EXPECT_EQ(QCursor::pos(), target);
  Scoring.AutoPlayActive = true;
  QCursor::setPos(3, 3);
  AutoMouseToPlayer();
  EXPECT_EQ(QCursor::pos(), QPoint(3, 3)) << "never during automatic play";
}

}  // namespace

namespace {

class ShowMarks : public TableMouse {};

TEST_F(ShowMarks, TheHandAndTheCribAreMarkedForTheShowClaim) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.ShowingCrib = kNobody;
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4)});
  Click(SlotPoint(2));
  EXPECT_TRUE(Game.PlayerSelected[2]) << "marked for the player's own count";

  // The crib pairs: the first card's strip, then the second card; the edges are outside.
  Game.ShowingCrib = kPlayerSide;
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  Layout.PlayerCribX = 10;
  Layout.PlayerCribY = 20;
  Layout.PlayerCribWidth = static_cast<short>(Layout.CardWidth + Layout.CardPitch / 4);
  struct Case {
    double x;
    int mark;  // 0 none
  } cases[] = {{10, 0}, {12, 3}, {10 + Layout.CardPitch / 4.0 + 2, 4}, {10.0 + Layout.PlayerCribWidth, 0}};
  for (const Case& c : cases) {
    for (bool& m : Scoring.CribHilites) m = false;
    Scoring.CribHiliteCount = 0;
    TableMouseUp(c.x, 40);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Scoring.CribHilites[k], k == c.mark) << c.x << " card " << k;
  }
  // Not while the opponent's crib is counted without a muggins claim.
  Game.ShowingCrib = kOpponentSide;
  TableMouseUp(12, 40);
  EXPECT_EQ(Scoring.CribHiliteCount, 0);
}

}  // namespace

namespace {

class PopUp : public PointerTest {};

TEST_F(PopUp, ThePlayItemLeadsThePopUpAndOnlyItChanges) {
  QMenu* menu = PopupMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items[0]->objectName(), "menuDiscard");
  EXPECT_EQ(items[1]->objectName(), "discdummy");
  PreparemenuPopup(Card(4, 12));
  EXPECT_EQ(items[0]->text(), "Play Queen of Hearts");
  EXPECT_TRUE(items[0]->isVisible());
  EXPECT_TRUE(items[1]->isVisible());
  PreparemenuPopup(-1);
  EXPECT_FALSE(items[0]->isVisible());
  EXPECT_FALSE(items[1]->isVisible());
  EXPECT_TRUE(items[2]->isVisible()) << "the other items are left alone";
}

}  // namespace

namespace {

class BareWindow : public PointerTest {
 protected:
  // A point of the bare window that no surface covers.
  QPoint BarePoint() const {
    for (int y = 2; y < form->Client->height(); y += 7)
      for (int x = 2; x < form->Client->width(); x += 7)
        if (!form->Client->childAt(x, y)) return {x, y};
    return {-1, -1};
  }
  QMenu* OpenMenu() {
    QMenu* menu = PopupMenu();
    return menu && menu->isVisible() ? menu : nullptr;
  }
  void CloseMenu() {
    if (QMenu* menu = PopupMenu()) menu->hide();
  }
};

TEST_F(BareWindow, ARightClickOpensThePopUpWithoutItsPlayItem) {
  Playing({});
  const QPoint p = BarePoint();
  ASSERT_GE(p.x(), 0) << "no bare spot on the window";
  QTest::mouseClick(form->Client, Qt::RightButton, {}, p);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->actions()[0]->isVisible()) << "no card, so no Play item";
  CloseMenu();
  EXPECT_FALSE(Mouse.MouseDownPending);
}

TEST_F(BareWindow, ReleasesThatDoNothing) {
  Playing({});
  const QPoint p = BarePoint();
  struct Case {
    const char* what;
    bool press, mustWait;
    Qt::MouseButton button;
  } cases[] = {
      {"a release without its press", false, false, Qt::RightButton},
      {"the left button", true, false, Qt::LeftButton},
      {"while the program waits", true, true, Qt::RightButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game.MustWait = c.mustWait;
    if (c.press) QTest::mousePress(form->Client, c.button, {}, p);
    QTest::mouseRelease(form->Client, c.button, {}, p);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    CloseMenu();
  }
  Game.MustWait = false;
}

TEST_F(BareWindow, ARightClickOverTheRulesPanelOpensTheRulesPage) {
  Playing({});
  // The panel lets the click through to the window while it is hidden.
  form->picRules->hide();
  QTest::mouseClick(form->Client, Qt::RightButton, {}, form->picRules->geometry().center());
  EXPECT_EQ(Config.PrefPanel, 13);
  EXPECT_EQ(Config.PrefPanelNode, Config.PrefPanelNodes[13]);
  EXPECT_EQ(OpenMenu(), nullptr);
}

}  // namespace
