/*
 * Checks the scoresheet's rows, pegs and column heads, and the banners and window caption that
 * show the scores elsewhere. The tests put finished rounds straight into the shared records and
 * game state, give the panel a size and call RedrawScoresheet, which rebuilds the list of rows as
 * it draws. They then read that list, or the pixels of the panel's picture where the drawing
 * itself matters. The panel's height decides how many rounds get a row of their own; the older
 * ones are folded into one. The banner tests add a parent for the panels and go through
 * CheckScoremasts.
 */
#include "table/scoresheet/scoresheet.h"

#include <QDir>
#include <QImage>

#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/scoresheet/banners.h"
#include "tests/records/records_support.h"

namespace {

class Scoresheet : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    Options.NoPegboard = -1;  // the rows in sight
  }

  // Finished rounds with these points, the scores summed from them.
  static void Rounds(const std::vector<std::pair<int, int>>& points) {
    // Counts and scores start from zero, so a second call replaces the first. The table's rounds
    // are numbered from 1, hence the count goes up before the row is written.
    Game.RoundCount = 0;
    Game.PlayerScore = Game.OpponentScore = 0;
    for (const auto& [p, o] : points) {
      ++Game.RoundCount;
      Records.RoundTable[Game.RoundCount][3] = p;
      Records.RoundTable[Game.RoundCount][4] = o;
      Game.PlayerScore = static_cast<std::int16_t>(Game.PlayerScore + p);
      Game.OpponentScore = static_cast<std::int16_t>(Game.OpponentScore + o);
    }
    // The round in progress is the one after the last finished: with 20 finished it is 21.
    Game.RoundNumber = static_cast<std::int16_t>(Game.RoundCount + 1);
  }

  // The points vary but can be worked out: round 1 is 7 to 6, round 4 is 2 to 9. No round is
  // empty, since the player's only zero, in round 13, meets an 11; so each of the twenty needs a
  // row.
  static std::vector<std::pair<int, int>> TwentyRounds() {
    std::vector<std::pair<int, int>> points;
    for (int r = 1; r <= 20; ++r) points.push_back({(r * 7) % 13, (r * 5) % 11 + (r % 4 == 0 ? 0 : 1)});
    return points;
  }

  // Grows the panel until exactly `rows` rows of rounds fit.
  static void SizeFor(int rows) {
    // Goes up a pixel at a time and stops at the lowest height that gives the wanted rows. FAIL
    // leaves just this helper, and the test that called it runs on.
    platform::PictureBox* sheet = ScoresheetPanel();
    for (int h = 60; h < 2000; ++h) {
      sheet->resize(140, h);
      if (ScoresheetFit() == rows) return;
    }
    FAIL() << "no height gives " << rows << " rows";
  }

  // The codes from top to bottom: 18 is the folded rounds, 8 a single round, 19 the totals, 20 the
  // totals of a finished game and 44 the round in progress.
  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (const ScoresheetRow& row : Records.ScoresheetRows) codes.push_back(row.Code);
    return codes;
  }

  // Ink is whatever differs from the sheet's background colour, so the panel must have been
  // redrawn before this is asked.
  static bool InkAt(int x, int y) {
    const QImage& picture = ScoresheetPanel()->Picture();
    return picture.pixelColor(x, y) != ToQColor(Options.ScoresheetBackColor);
  }
};

TEST_F(Scoresheet, TwentyRoundsWithRoomForEightFoldTheFirstThirteen) {
  const auto points = TwentyRounds();
  Rounds(points);
  SizeFor(8);
  RedrawScoresheet();
  // The totals come on top of the eight rows. One of the eight is the fold, which leaves seven for
  // rounds 14 to 20 and puts 20 - 7 = 13 rounds in the fold, 78 to 80 in points.
  ASSERT_EQ(Records.ScoresheetRows.size(), 9u) << "eight rows of rounds and the totals";
  const ScoresheetRow& folded = Records.ScoresheetRows[0];
  EXPECT_EQ(folded.Code, 18);
  int p = 0, o = 0;
  for (int r = 0; r < 13; ++r) {
    p += points[r].first;
    o += points[r].second;
  }
  EXPECT_EQ(folded.PlayerValue, p);
  EXPECT_EQ(folded.OpponentValue, o);
  EXPECT_EQ(folded.LastRound, 13);
  for (int r = 14; r <= 20; ++r) {
    // Row 0 is the fold, so round 14 is in row 1 and round 20 in row 7; points counts from 0,
    // hence r - 1.
    const ScoresheetRow& row = Records.ScoresheetRows[r - 13];
    EXPECT_EQ(row.Code, 8);
    EXPECT_EQ(row.FirstRound, r);
    EXPECT_EQ(row.PlayerValue, points[r - 1].first);
  }
  EXPECT_EQ(Records.ScoresheetRows[8].Code, 19);
  EXPECT_EQ(Records.ScoresheetRows[8].PlayerValue, Game.PlayerScore);
  EXPECT_LE(Records.ScoresheetRows[8].Bottom, ScoresheetPanel()->height()) << "everything inside the panel";
}

TEST_F(Scoresheet, EmptyRoundsTakeNoRowAndAreSkippedInTheFold) {
  // Four of the six rounds have points. With two rows, round 6 keeps its own and the other three
  // fold into 5 + 3 + 2 = 10 against 0 + 4 + 2 = 6.
  Rounds({{5, 0}, {0, 0}, {3, 4}, {0, 0}, {2, 2}, {6, 1}});
  SizeFor(2);
  RedrawScoresheet();
  ASSERT_EQ(Codes(), (std::vector<int>{18, 8, 19}));
  EXPECT_EQ(Records.ScoresheetRows[0].PlayerValue, 10) << "rounds 1, 3 and 5";
  EXPECT_EQ(Records.ScoresheetRows[0].OpponentValue, 6);
  EXPECT_EQ(Records.ScoresheetRows[1].FirstRound, 6);
}

TEST_F(Scoresheet, EverythingFitsWithoutAFold) {
  Rounds({{5, 0}, {0, 7}, {3, 4}});
  SizeFor(8);
  RedrawScoresheet();
  EXPECT_EQ(Codes(), (std::vector<int>{8, 8, 8, 19}));
}

TEST_F(Scoresheet, ThePanelTooSmallForARowFoldsEveryRound) {
  Rounds({{5, 0}, {0, 7}, {3, 4}});
  ScoresheetPanel()->resize(140, 40);
  ASSERT_LE(ScoresheetFit(), 0);
  RedrawScoresheet();
  // With no room for a row the sheet still gets the fold of all the rounds, 5 + 0 + 3 = 8, and no
  // totals row beside it.
  ASSERT_EQ(Codes(), (std::vector<int>{18}));
  EXPECT_EQ(Records.ScoresheetRows[0].PlayerValue, 8);
  EXPECT_EQ(Records.ScoresheetRows[0].LastRound, 3);
}

TEST_F(Scoresheet, TheFirstRoundShowsOnlyTheHeadThenTheRoundInProgress) {
  ScoresheetPanel()->resize(140, 300);
  RedrawScoresheet();
  EXPECT_TRUE(Records.ScoresheetRows.empty());
  // Points in the running round are what bring in its row; one side's are enough.
  Game.OpponentRoundPoints = 2;
  RedrawScoresheet();
  ASSERT_EQ(Codes(), (std::vector<int>{44}));
  EXPECT_EQ(Records.ScoresheetRows[0].OpponentValue, 2);
}

TEST_F(Scoresheet, OneFinishedRoundHasNoTotals) {
  ScoresheetPanel()->resize(140, 300);
  Rounds({{9, 0}});
  RedrawScoresheet();
  EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(Scoresheet, AGameOverClosesWithASecondRule) {
  ScoresheetPanel()->resize(140, 300);
  // The sums are 121 and 70. The finished game changes the code of the totals from 19 to 20 and
  // adds a rule at their bottom edge.
  Rounds({{60, 50}, {61, 20}});
  Game.GameOverFlag = true;
  RedrawScoresheet();
  ASSERT_EQ(Codes(), (std::vector<int>{8, 8, 20}));
  const ScoresheetRow& totals = Records.ScoresheetRows.back();
  EXPECT_TRUE(InkAt(3, int(totals.Top))) << "the rule above the totals";
  EXPECT_TRUE(InkAt(3, int(totals.Bottom))) << "the second rule under them";
  // The same rounds drawn again without the flag show that the second rule belongs to the end of
  // the game and that the old picture is wiped.
  Game.GameOverFlag = false;
  RedrawScoresheet();
  EXPECT_FALSE(InkAt(3, int(Records.ScoresheetRows.back().Bottom)));
}

TEST_F(Scoresheet, AZeroIsADash) {
  ScoresheetPanel()->resize(140, 300);
  Rounds({{9, 0}});
  RedrawScoresheet();
  const ScoresheetRow& row = Records.ScoresheetRows[0];
  // The dash is one short stroke across the middle of the row, no taller.
  const QImage& picture = ScoresheetPanel()->Picture();
  int inkedRows = 0;
  // Looks at the right-hand column, where the opponent's 0 stands, and leaves out the row's top
  // and bottom edges. A digit would ink far more than two lines.
  for (int y = int(row.Top) + 1; y < int(row.Bottom); ++y) {
    bool any = false;
    for (int x = 72; x < 138; ++x) any = any || picture.pixelColor(x, y) != ToQColor(Options.ScoresheetBackColor);
    if (any) ++inkedRows;
  }
  EXPECT_GE(inkedRows, 1);
  EXPECT_LE(inkedRows, 2);
}

TEST_F(Scoresheet, ThePegsFollowTheScoresUntilASideIsHome) {
  Options.NoPegboard = 0;
  ScoresheetPanel()->resize(140, 300);
  Rounds({{10, 6}});
  // The new front peg is the score with the running round, 10 + 4 = 14, and the back peg takes the
  // place the front one had, 8. The opponent has 6 + 0 = 6.
  Game.PlayerFrontPeg = 8;
  Game.PlayerRoundPoints = 4;
  RedrawScoresheet();
  EXPECT_EQ(Game.PlayerBackPeg, 8);
  EXPECT_EQ(Game.PlayerFrontPeg, 14);
  EXPECT_EQ(Game.OpponentFrontPeg, 6);
  // The score still comes to 14, so pegs that followed it would move back; a front peg on 121
  // stays, and its back peg with it.
  Game.PlayerFrontPeg = 121;
  Game.PlayerBackPeg = 110;
  RedrawScoresheet();
  EXPECT_EQ(Game.PlayerFrontPeg, 121);
  EXPECT_EQ(Game.PlayerBackPeg, 110);
}

TEST_F(Scoresheet, GamePointsCountSkunksAsTheRulesSay) {
  // With skunks off the two games count 2. The double skunk adds two more under Skunks, 4 in all,
  // and three under Skunk4, 5 in all.
  Records.GamesWon = 2;
  Records.DoubleSkunksWon = 1;
  EXPECT_EQ(SheetGamePoints(), "2 - 0");
  Options.Skunks = -1;
  EXPECT_EQ(SheetGamePoints(), "4 - 0");
  Options.Skunk4 = -1;
  EXPECT_EQ(SheetGamePoints(), "5 - 0");
}

TEST_F(Scoresheet, ColumnHeadsFollowThePreferences) {
  Options.OpponentSkill = 3;
  EXPECT_EQ(SheetLeftHead(), " Bob");
  EXPECT_EQ(SheetRightHead(), " Expert");
  Online.OnlineGame = true;
  EXPECT_EQ(SheetRightHead(), "Online") << "before the peer's name has come";
  Online.PeerPlayerName = "Ann";
  EXPECT_EQ(SheetRightHead(), "Ann");
  // The online game is still on here, so "You" and "Me" go before the peer's name. With names off
  // as well the two words change sides.
  Options.ScoresheetYouMe = -1;
  EXPECT_EQ(SheetLeftHead(), "You");
  EXPECT_EQ(SheetRightHead(), "Me");
  Options.ScoresheetYouMe = 0;
  Options.ScoresheetNames = 0;
  EXPECT_EQ(SheetLeftHead(), "Me");
  EXPECT_EQ(SheetRightHead(), "You");
}

TEST_F(Scoresheet, NothingIsDrawnWhileTheDisplayIsHeld) {
  ScoresheetPanel()->resize(140, 300);
  Rounds({{9, 0}, {3, 3}});
  Layout.HoldDisplay = true;
  RedrawScoresheet();
  EXPECT_TRUE(Records.ScoresheetRows.empty());
}

// The picture of a twenty-round game for the documentation: written where
// DURAVOZO_SCORESHEET_PNG says, else into the test's folder.
TEST_F(Scoresheet, TwentyRoundGamePicture) {
  Options.OpponentSkill = 3;
  Records.GamesWon = 2;
  Records.GamesLost = 1;
  Game.GameNumber = 4;
  Rounds(TwentyRounds());
  // Points in the running round give the sheet its last row, below the totals.
  Game.PlayerRoundPoints = 5;
  Game.OpponentRoundPoints = 3;
  platform::PictureBox* sheet = ScoresheetPanel();
  sheet->resize(150, 330);
  RedrawScoresheet();
  EXPECT_EQ(Records.ScoresheetRows.front().Code, 18);
  EXPECT_EQ(Records.ScoresheetRows.back().Code, 44);
  const QString out = qEnvironmentVariableIsSet("DURAVOZO_SCORESHEET_PNG")
                          ? qEnvironmentVariable("DURAVOZO_SCORESHEET_PNG")
                          : root() + "/scoresheet.png";
  // The result of save is checked, so a path that cannot be written fails the test.
  EXPECT_TRUE(sheet->Picture().save(out));
}

// ---- Banners and the caption ----

class Banners : public Scoresheet {
 protected:
  // The holder is never shown, so its panels are not visible to Qt even after show(). That is why
  // the tests ask isHidden, which tells a panel's own state. Each test starts with the panels
  // hidden.
  void SetUp() override {
    Scoresheet::SetUp();
    Options.SheetScores = 0;
    // The main window's part: a parent that holds the surfaces.
    holder_ = std::make_unique<QWidget>();
    for (platform::PictureBox* box : {BannerPanel(0), BannerPanel(1), ScoresheetPanel()}) {
      box->setParent(holder_.get());
      box->hide();
    }
  }
  void TearDown() override {
    // Deleting the holder deletes the panels that are still its children.
    holder_.reset();
    Scoresheet::TearDown();
  }
  std::unique_ptr<QWidget> holder_;
};

TEST_F(Banners, NamesAndCountsWhenNoOtherPlaceShowsTheScores) {
  Records.GamesWon = 1;
  // Banner 1 is the player's and banner 0 the opponent's; the word is singular for exactly one
  // game.
  EXPECT_EQ(BannerCountText(1), " 1 Game");
  EXPECT_EQ(BannerCountText(0), " 0 Games");
  CheckScoremasts(0);
  EXPECT_FALSE(BannerPanel(0)->isHidden());
  EXPECT_FALSE(BannerPanel(1)->isHidden());
  // Something was written on both.
  for (int b : {0, 1}) {
    const QImage& picture = BannerPanel(b)->Picture();
    bool red = false;
    // Lettering is found by its colour, red above 100 with green below 60, and the search ends at
    // the first such pixel.
    for (int y = 0; y < picture.height() && !red; ++y)
      for (int x = 0; x < picture.width() && !red; ++x)
        red = picture.pixelColor(x, y).red() > 100 && picture.pixelColor(x, y).green() < 60;
    EXPECT_TRUE(red) << "banner " << b;
  }
}

TEST_F(Banners, ScoresElsewhereHideTheBanners) {
  CheckScoremasts(0);
  // The banners must be in sight first, or finding them hidden below would prove nothing.
  ASSERT_FALSE(BannerPanel(0)->isHidden());
  Options.SheetScores = -1;
  Options.TitleBarScores = -1;
  CheckScoremasts(0);
  EXPECT_TRUE(BannerPanel(0)->isHidden());
  EXPECT_TRUE(BannerPanel(1)->isHidden());
  EXPECT_EQ(ScoremastCaption(), "Duravozo by Larkmoor Games") << "the sheet shows them, not the caption";
  EXPECT_EQ(Layout.PressedElement, 10) << "the status bar's score field is drawn";
}

TEST_F(Banners, HeldDisplayDrawsButDoesNotShow) {
  Layout.HoldDisplay = true;
  CheckScoremasts(0);
  EXPECT_TRUE(BannerPanel(0)->isHidden());
}

TEST_F(Banners, TheCaptionCarriesTheTournamentAndTheScores) {
  Options.TournamentSequenceCode = 7;
  Options.TitleBarScores = -1;
  Options.OpponentSkill = 4;
  Records.GamesWon = 3;
  Records.GamesLost = 2;
  // SetUp turned the sheet's scores off, which lets the title bar's option put them in the
  // caption: games won after the player's name, games lost after the opponent's level.
  EXPECT_EQ(ScoremastCaption(), "Duravozo by Larkmoor Games (Tournament #7) - Bob:3, Champion:2");
  MainForm form;
  SetTheMainForm(&form);
  CheckScoremasts(0);
  EXPECT_EQ(form.windowTitle(), "Duravozo by Larkmoor Games (Tournament #7) - Bob:3, Champion:2");
  // The form is local to the test, so the global pointer is cleared before it goes.
  SetTheMainForm(nullptr);
}

TEST_F(Banners, OnlyRedrawOneRedrawsAVisibleScoresheet) {
  ScoresheetPanel()->resize(140, 300);
  Rounds({{9, 0}});
  // No redraw makes a row of code 99, so finding it still in the list means the sheet was not
  // drawn again.
  const ScoresheetRow marker{99};
  for (int redraw : {0, 44, 1}) {
    Records.ScoresheetRows = {marker};
    CheckScoremasts(redraw);
    EXPECT_EQ(Codes(), std::vector<int>{99}) << "hidden sheet, redraw " << redraw;
  }
  ScoresheetPanel()->show();
  for (int redraw : {0, 44}) {
    Records.ScoresheetRows = {marker};
    CheckScoremasts(redraw);
    EXPECT_EQ(Codes(), std::vector<int>{99}) << "redraw " << redraw;
  }
  // The rows still hold the marker from the loop, so the 8 can come from this call alone.
  CheckScoremasts(kMastsAndSheet);
  EXPECT_EQ(Codes(), std::vector<int>{8});
}

}  // namespace
