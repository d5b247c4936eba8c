#include "table/display/table_layout.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/table_services.h"
#include "tests/table/display/table_scene.h"

namespace {

class LayoutTest : public TableTest {
 protected:
  // A card size without building card pictures: the layout reads only the sizes.
  void Cards(short pitch) {
    Layout.CardPitch = pitch;
    Layout.CardWidth = short(pitch - 1);
    Layout.CardHeight = short(std::nearbyint(pitch * 96.0 / 72.0));
  }
  // A tool bar on the window's client surface, docked at the top (height) or at the left (width).
  void Toolbar(int top, int left) {
    if (!top && !left) return;
    auto* bar = new QWidget(form->Client);
    bar->setObjectName("Toolbar");
    Options.LeftToolbar = left ? -1 : 0;
    bar->setGeometry(0, 0, left ? left : 1024, top ? top : 740);
  }
  static QRect Rect(const QWidget* w) { return w->geometry(); }
};

struct LayoutCase {
  short pitch;
  int toolbarTop, toolbarLeft;
  QRect table, pile;
  QPoint deck;
  int opponentLeft, opponentTop, opponentWidth;
  int playerLeft, playerTop, playerWidth;
  QRect rules;
  int sheetLeft, sheetWidth;  // the scoresheet's top follows the banners' height
  int rightBanner;
  int playerCribY, opponentCribY, cribWidth;
};

// A window of 1024 x 740 pixels with a status bar 21 pixels high: the four
// card sizes without a tool bar, with one 28 pixels high at the top and with
// one 30 pixels wide at the left.
// clang-format off
const LayoutCase kLayouts[] = {
    {58, 0, 0, {73, 78, 878, 564}, {82, 204, 794, 156}, {8, 80}, 79, 1, 866, 1, 642, 1022, {2, 159, 70, 483}, 953, 69, 952, 283, 204, 71},
    {58, 28, 0, {73, 106, 878, 536}, {82, 190, 794, 156}, {8, 108}, 79, 29, 866, 1, 642, 1022, {2, 187, 70, 455}, 953, 69, 952, 269, 190, 71},
    {58, 0, 30, {103, 78, 848, 564}, {82, 204, 764, 156}, {38, 80}, 109, 1, 836, 31, 642, 1022, {32, 159, 70, 483}, 953, 69, 952, 283, 204, 71},
    {72, 0, 0, {73, 97, 878, 526}, {101, 166, 775, 194}, {1, 99}, 79, 1, 866, 1, 623, 1022, {2, 197, 70, 426}, 953, 69, 952, 264, 166, 89},
    {72, 28, 0, {73, 125, 878, 498}, {101, 152, 775, 194}, {1, 127}, 79, 29, 866, 1, 623, 1022, {2, 225, 70, 398}, 953, 69, 952, 250, 152, 89},
    {72, 0, 30, {103, 97, 848, 526}, {101, 166, 745, 194}, {31, 99}, 109, 1, 836, 31, 623, 1022, {32, 197, 70, 426}, 953, 69, 952, 264, 166, 89},
    {90, 0, 0, {91, 121, 842, 478}, {127, 118, 713, 242}, {1, 123}, 97, 1, 830, 1, 599, 1022, {2, 245, 88, 354}, 935, 87, 934, 240, 118, 111},
    {90, 28, 0, {91, 149, 842, 450}, {127, 104, 713, 242}, {1, 151}, 97, 29, 830, 1, 599, 1022, {2, 273, 88, 326}, 935, 87, 934, 226, 104, 111},
    {90, 0, 30, {121, 121, 812, 478}, {127, 118, 683, 242}, {31, 123}, 127, 1, 800, 31, 599, 1022, {32, 245, 88, 354}, 935, 87, 934, 240, 118, 111},
    {112, 0, 0, {113, 150, 798, 420}, {157, 60, 639, 300}, {1, 152}, 119, 1, 786, 1, 570, 1022, {2, 303, 110, 267}, 913, 109, 912, 211, 60, 139},
    {112, 28, 0, {113, 178, 798, 392}, {157, 46, 639, 300}, {1, 180}, 119, 29, 786, 1, 570, 1022, {2, 331, 110, 239}, 913, 109, 912, 197, 46, 139},
    {112, 0, 30, {143, 150, 768, 420}, {157, 60, 609, 300}, {31, 152}, 149, 1, 756, 31, 570, 1022, {32, 303, 110, 267}, 913, 109, 912, 211, 60, 139},
};
// clang-format on

TEST_F(LayoutTest, TheFourCardSizesWithAndWithoutTheToolBar) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", tool bar " << c.toolbarTop << "/" << c.toolbarLeft);
    TearDown();
    SetUp();
    Cards(c.pitch);
    Toolbar(c.toolbarTop, c.toolbarLeft);
    Lay(1024, 740);
    EXPECT_EQ(Rect(form->Table), c.table);
    EXPECT_EQ(Rect(form->DiscardArea), c.pile);
    EXPECT_EQ(form->DeckBox->pos(), c.deck);
    EXPECT_EQ(Rect(form->Upcard), QRect(c.deck, QSize(c.pitch - 1, Layout.CardHeight)))
        << "the starter lies under the pack";
    EXPECT_EQ(form->OpponentArea->x(), c.opponentLeft);
    EXPECT_EQ(form->OpponentArea->y(), c.opponentTop);
    EXPECT_EQ(form->OpponentArea->width(), c.opponentWidth);
    EXPECT_EQ(form->PlayerArea->x(), c.playerLeft);
    EXPECT_EQ(form->PlayerArea->y(), c.playerTop);
    EXPECT_EQ(form->PlayerArea->width(), c.playerWidth);
    EXPECT_EQ(Rect(form->picRules), c.rules);
    EXPECT_EQ(form->picBanner[0]->pos(), QPoint(c.toolbarLeft + 1, c.toolbarTop + 12));
    EXPECT_EQ(form->picBanner[1]->pos(), QPoint(c.rightBanner, c.toolbarTop + 12));
    // The banners are as wide as the columns under them; the scoresheet
    // starts under the right one and reaches as far below the Table as it
    // starts above it.
    for (const QWidget* banner : form->picBanner) EXPECT_EQ(banner->width(), std::max(71, c.pitch - 1));
    const QRect sheet = Rect(form->picScoresheet);
    const int bannerFoot = form->picBanner[1]->y() + int(std::nearbyint(1.1 * form->picBanner[1]->height()));
    EXPECT_EQ(sheet.x(), c.sheetLeft);
    EXPECT_EQ(sheet.width(), c.sheetWidth);
    EXPECT_EQ(sheet.y(), bannerFoot);
    EXPECT_EQ(sheet.height(), c.table.height() + 2 * (c.table.y() - sheet.y()));
    EXPECT_EQ(form->picStatusBar->geometry(), QRect(-1, 721, 1026, 21)) << "the tool bar never moves the status bar";
    EXPECT_EQ(Layout.PlayerCribY, c.playerCribY);
    EXPECT_EQ(Layout.OpponentCribY, c.opponentCribY);
    EXPECT_EQ(Layout.PlayerCribWidth, c.cribWidth);
    EXPECT_EQ(Layout.OpponentCribWidth, c.cribWidth);
    EXPECT_EQ(Layout.PlayerCribX, 2);
    // The columns either side of the Table are equally wide.
    EXPECT_EQ(1024 - (c.table.x() + c.table.width()), c.table.x() - c.toolbarLeft);
    // The strip above the Table is one card high; the strip below it one
    // card and the 2 pixels that keep the hand off the status bar.
    EXPECT_EQ(c.table.y() - c.toolbarTop, Layout.CardHeight + 1);
    EXPECT_EQ(721 - (c.table.y() + c.table.height()), Layout.CardHeight + 2);
    EXPECT_EQ(form->PlayerArea->y() + Layout.CardHeight + 2, 721);
  }
}

TEST_F(LayoutTest, CuttingForDealPutsThePackInTheMiddleAndTheCutCardsBesideIt) {
  Cards(72);
  Game.CutForDealState = 1;
  Lay(1024, 740);
  const QRect table = Rect(form->Table);
  const QPoint deck = form->DeckBox->pos();
  EXPECT_EQ(deck, QPoint(table.x() + (table.width() - 71) / 2, table.y() + (table.height() - 96) / 2));
  EXPECT_EQ(Rect(form->OpponentArea), QRect(deck.x() + 71 + 5, deck.y() - 30, 71, 96));
  EXPECT_EQ(Rect(form->PlayerArea), QRect(deck.x() - 71 - 5, deck.y() + 30, 71, 96));
}

TEST_F(LayoutTest, InTheShowThePackFollowsTheCount) {
  Cards(72);
  Lay(1024, 740);  // the crib places of a first layout
  Game.RoundPhase = kPhaseShow;
  Game.ShowingCrib = kPlayerSide;
  Lay(1024, 740);
  const QRect table = Rect(form->Table);
  EXPECT_EQ(form->DeckBox->pos(), QPoint(table.x() + 2 + 89 + 1, table.y() + (table.height() - 96) / 2))
      << "just right of the player's crib discards, centred in height";

  Game.ShowingCrib = kNobody;
  Lay(1024, 740);
  EXPECT_EQ(form->DeckBox->geometry().bottom() + 1 + 2, form->picScoreButts->y())
      << "2 pixels above the claim buttons, its foot in sight";
  EXPECT_EQ(form->DeckBox->x(), table.x() + (table.width() - 72) / 2) << "centred by the pitch";

  Options.NoScoreBar = -1;
  Lay(1024, 740);
  EXPECT_EQ(form->DeckBox->geometry().bottom() + 1, table.y() + table.height() - 6);

  Scoring.ClaimingMuggins = true;
  Lay(1024, 740);
  EXPECT_EQ(form->DeckBox->y(), table.y() + 6);
}

TEST_F(LayoutTest, WithoutThePegboardTheScoresheetSpansTheTable) {
  Cards(72);
  Options.NoPegboard = -1;
  form->Pegboard->resize(60, 60);
  Lay(1024, 740);
  EXPECT_TRUE(form->Pegboard->isHidden());
  const QRect table = Rect(form->Table);
  EXPECT_EQ(form->picScoresheet->y(), table.y() + 1);
  EXPECT_EQ(form->picScoresheet->height(), table.height() - 2);
}

TEST_F(LayoutTest, ATableTooShortForTheRulesPanelLeavesItsHeight) {
  Cards(112);
  form->picRules->resize(form->picRules->width(), 77);
  Lay(700, 360);  // the Table is lower than the starter
  EXPECT_EQ(form->picRules->height(), 77);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LayoutTest, AHiddenWindowIsLaidOutForItsNewSize) {
  // A size switch lays the table out before the window shows; the window's
  // own area has not followed the window's new size by then.
  Cards(72);
  ASSERT_FALSE(form->isVisible());
  for (const QSize size : {QSize(1024, 740), QSize(800, 572), QSize(900, 700)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    form->resize(size);
    AdjustTableLayout();
    EXPECT_EQ(form->Client->size(), size);
    EXPECT_EQ(form->Table->width(), size.width() - 2 * 73);
    EXPECT_EQ(form->picStatusBar->y() + form->picStatusBar->height(), size.height() + 2);
  }
}

TEST_F(LayoutTest, AWindowWiderThanTheOldTwipLimitIsLaidOut) {
  // 2400 pixels are 36000 twips, past a 16-bit integer.
  Cards(72);
  Lay(2400, 740);
  EXPECT_EQ(form->Table->width(), 2400 - 2 * 73);
  EXPECT_EQ(form->picScoresheet->x(), 2400 - 73 + 2);
  EXPECT_GT(Layout.ButtonRowLeft, 1000);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LayoutTest, TheOpponentsStripSpansTheWindowWithTheScoresShown) {
  Cards(72);
  Lay(1024, 740);
  Options.StatusScores = -1;
  PositionOpponentArea();
  EXPECT_EQ(form->OpponentArea->x(), 0);
  EXPECT_EQ(form->OpponentArea->width(), 1024);
  Options.StatusScores = Options.SheetScores = Options.TitleBarScores = 0;
  PositionOpponentArea();
  EXPECT_EQ(form->OpponentArea->x(), form->Table->x() + 6);
}

}  // namespace

namespace {

TEST_F(LayoutTest, TheStatusBarAndFontsScaleWithTheCardSizeClass) {
  EXPECT_EQ(CardSizeCode(58), 1);
  EXPECT_EQ(CardSizeCode(72), 1);
  EXPECT_EQ(CardSizeCode(90), 2);
  EXPECT_EQ(CardSizeCode(112), 3);
  Cards(72);
  Lay(1024, 740);
  Layout.CardPitch = 112;
  CheckCardBounds(3, 1);
  EXPECT_EQ(form->picStatusBar->height(), 33) << "21 x 1.5625 = 32.8125";
  EXPECT_EQ(Layout.CardHeight, 149);
  EXPECT_DOUBLE_EQ(Layout.MasterFontSize, 8.25 * 1.5625);
  EXPECT_EQ(form->DeckBox->size(), QSize(111, 149));
  Layout.CardPitch = 72;
  CheckCardBounds(1, 3);
  EXPECT_EQ(form->picStatusBar->height(), 21) << "back without drift";
  EXPECT_DOUBLE_EQ(Layout.MasterFontSize, 8.25);
  Layout.CardPitch = 58;
  CheckCardBounds(1, 1);
  EXPECT_EQ(form->picStatusBar->height(), 21) << "small and regular cards are one class";
  EXPECT_EQ(Layout.CardHeight, 77);
}

TEST_F(LayoutTest, AFontTooSmallToShowFallsBackOrTellsWhichFontsToInstall) {
  Cards(72);
  Lay(1024, 740);
  // Scaled below any size the fonts can show (a pixel), with no small font
  // installed: the player is told, and the preferred font is taken again.
  Options.MasterFontName = "Tahoma";
  Layout.MasterFontSize = 0.5;
  CheckCardBounds(1, 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Error - Cannot adjust font|"));
  EXPECT_TRUE(messages[0].contains("fonts-dejavu-core")) << "free fonts a Debian system can install";
  EXPECT_FALSE(messages[0].contains("MS Sans Serif"));
  EXPECT_EQ(Options.MasterFontName, PreferredMasterFont(""));

  // Back at a size the fonts show: the small font gives way to the preferred one.
  Options.MasterFontName = "Small Fonts";
  Layout.MasterFontSize = 8.25;
  messages.clear();
  CheckCardBounds(1, 1);
  EXPECT_EQ(Options.MasterFontName, PreferredMasterFont("Tahoma"));
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
