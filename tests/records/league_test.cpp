// The league table and the hall of fame from scoreboard files of the three
// layouts (two, four and eight values a game), with their ranking and text.

#include "records/league.h"

#include <QLabel>

#include "records/league_form.h"
#include "records/record_windows.h"
#include "tests/records/records_support.h"

namespace {

// Runs the league table and the hall of fame over real files: each test writes scoreboards for
// made-up players into the throw-away user folder, then calls the reader, the ranking or a window
// on what lies there. A player's name comes from the file name, so ann.cbs shows up as Ann. The
// files must be in place before the call, as the results are computed from them. Windows are
// watched from inside by a driver set beforehand, message boxes through the messages list.
class League : public RecordsTest {
 protected:
  void Board(const QString& file, const QByteArray& bytes) { touch(App.UserFilesFolder + "/" + file, bytes); }
  // Three players, one file in each layout: ann two values a game, bob four,
  // cat the eight values of a game record, each ending at the separator
  // (rounds after it are not games).
  void ThreeLayouts() {
    // The layout decides which values are the scores: both of two, the last two of four, the fifth
    // and sixth of eight. So bob's 2,10000,121,60 reads as 121 to 60, and cat's first line as 121
    // to 95.
    Board("ann.cbs", "121,100\r\n90,121\r\n121,121\r\n-1,-2\r\n");
    Board("bob.cbs", "2,10000,121,60\r\n3,10001,100,121\r\n-1,-1,-1,-1\r\n");
    Board("cat.cbs",
          "52,1234,5,11000,121,95,110,90\r\n52,1235,5,11001,61,121,50,115\r\n-1,-1,-1,-1,-1,-1,0,0\r\n"
          "52,1236,5,11002,20,30,10,20\r\n");
  }
};

TEST_F(League, TheThreeLayoutsReadTheirGamesUpToTheSeparator) {
  ThreeLayouts();
  using Games = std::vector<std::pair<int, int>>;
  EXPECT_EQ(ReadCompletedGames(App.UserFilesFolder + "/ann.cbs"), (Games{{121, 100}, {90, 121}, {121, 121}}));
  EXPECT_EQ(ReadCompletedGames(App.UserFilesFolder + "/bob.cbs"), (Games{{121, 60}, {100, 121}}));
  EXPECT_EQ(ReadCompletedGames(App.UserFilesFolder + "/cat.cbs"), (Games{{121, 95}, {61, 121}}));
}

TEST_F(League, PlayersAreRankedByAverageWithTiesByFileNumberText) {
  ThreeLayouts();
  // A file with nothing before its separator still gets a row. With no games to divide by, its
  // average is 0, which puts Dan last.
  Board("dan.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  const std::vector<LeagueRow> rows = ComputeLeague();
  // An ASSERT, because the loop below indexes four rows.
  ASSERT_EQ(rows.size(), 4u);
  struct Expect {
    const char* name;
    // A drawn game counts as lost, so Ann's 121 to 121 gives her one won and two lost. The average
    // is of the points scored alone: 121 + 90 + 121 is 332, over three games.
    int won, lost, forPts, against, average;
  } expected[] = {{"Ann", 1, 2, 332, 342, 111},  // 110.67
                  {"Bob", 1, 1, 221, 181, 110},  // 110.5, halves to even
                  {"Cat", 1, 1, 182, 216, 91},   // 91
                  {"Dan", 0, 0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i].Place, i + 1);
    EXPECT_EQ(rows[i].Name, expected[i].name);
    EXPECT_EQ(rows[i].Won, expected[i].won);
    EXPECT_EQ(rows[i].Lost, expected[i].lost);
    EXPECT_EQ(rows[i].For, expected[i].forPts);
    EXPECT_EQ(rows[i].Against, expected[i].against);
    EXPECT_EQ(rows[i].Average, expected[i].average);
  }
  EXPECT_EQ(LeagueRankOf(rows, "Bob"), 2);
  EXPECT_EQ(LeagueRankOf(rows, "bob"), 0) << "the name is compared exactly";

  // Equal averages in a full table: 9, 8, ... 2, 12, 11, 10, 1.
  std::vector<LeagueRow> equal(12);
  // The rows differ in nothing but their file number, so the tie rule alone orders them. The
  // numbers compare as text, highest first, which puts "12" after "2" and "1" after "10".
  for (int k = 1; k <= 12; ++k) equal[k - 1].FileNumber = k;
  std::vector<int> order;
  for (const LeagueRow& r : RankLeague(equal)) order.push_back(r.FileNumber);
  EXPECT_EQ(order, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 12, 11, 10, 1}));
}

TEST_F(League, TotalsOfAFullFileOfHighScoresAreNotWrappedAround) {
  // Seventy thousand games of 32767 points each side: more than a 32-bit total holds.
  Board("ann.cbs", QByteArray("32767,32767\r\n").repeated(70000) + "-1,-2\r\n");
  const std::vector<LeagueRow> rows = ComputeLeague();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Lost, 70000);
  // The product is 2,293,690,000, above the signed 32-bit limit of 2,147,483,647. The LL keeps the
  // expected value itself from overflowing.
  EXPECT_EQ(rows[0].For, 70000LL * 32767);
  EXPECT_EQ(rows[0].Against, 70000LL * 32767);
  EXPECT_EQ(rows[0].Average, 32767);
}

TEST_F(League, MoreThanTwelveFilesFillTwelveRows) {
  // Fourteen files, ap.cbs to np.cbs, two more than the table has rows.
  for (char c = 'a'; c <= 'n'; ++c) Board(QString(c) + "p.cbs", "121,100\r\n-1,-1\r\n");
  EXPECT_EQ(ComputeLeague().size(), 12u);
}

TEST_F(League, TheWindowListsTheTableAndSpeaksThePlace) {
  ThreeLayouts();
  Records.PlayerName = "Cat";
  // No place in the table is -1, so the last check also fails if the driver never ran.
  int rank = -1;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<LeagueTableForm&>(window);
    rank = form.Rank();
    EXPECT_EQ(form.windowTitle(), "League Table");
    EXPECT_EQ(form.Table().size(), 3u);
  });
  ShowLeagueTable();
  EXPECT_EQ(rank, 3);
}

TEST_F(League, TheHallOfFameNamesEveryRecordHolder) {
  ThreeLayouts();
  QString text;
  ASSERT_TRUE(HallOfFameText(&text));
  // Among equal values the first one found is named: Bob and Cat scored 121 too, yet Ann's game 1
  // stands. Ann's drawn game 3 is left out of the margins, or its 0 would be the narrowest.
  EXPECT_EQ(text, QString("Highest Scores:\r\n"
                          "    Player: 121 points scored by Ann in game 1\r\n"
                          "    Opponent: 121 points scored against Ann in game 2\r\n"
                          "\r\n"
                          "Lowest Scores:\r\n"
                          "    Player: 61 points scored by Cat in game 2\r\n"
                          "    Opponent: 60 points scored against Bob in game 1\r\n"
                          "\r\n"
                          "Winning Margins:\r\n"
                          "    Widest: Bob won by 61 points in game 1\r\n"
                          "    Narrowest: Ann won by 21 points in game 1\r\n"
                          "\r\n"
                          "Losing Margins:\r\n"
                          "    Widest: Cat lost by 60 points in game 2\r\n"
                          "    Narrowest: Bob lost by 21 points in game 2"));
  ShowHOF();
  EXPECT_EQ(messages, QStringList{"Hall Of Fame|" + text});
}

TEST_F(League, TheHallOfFameLeavesOutMarginsThatNoGameSet) {
  Board("ann.cbs", "121,121\r\n-1,-1\r\n");
  QString text;
  ASSERT_TRUE(HallOfFameText(&text));
  EXPECT_FALSE(text.contains("Margins"));
  Board("ann.cbs", "121,100\r\n-1,-1\r\n");
  ASSERT_TRUE(HallOfFameText(&text));
  EXPECT_TRUE(text.contains("Winning Margins:"));
  EXPECT_FALSE(text.contains("Losing Margins:"));
}

TEST_F(League, NoGamesMeansNoHallOfFameAndABadFileShowsNothing) {
  Board("ann.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  ShowHOF();
  EXPECT_EQ(messages, QStringList{"Hall Of Fame|No games have been completed yet."});
  messages.clear();
  App.ContinueMode = true;  // the error is reported and the game goes on
  Board("bob.cbs", "121,x\r\n");
  ShowHOF();
  // Only hall of fame boxes are counted, since the reported error may put an entry of its own in
  // the list.
  EXPECT_EQ(messages.filter("Hall Of Fame").size(), 0);
}

}  // namespace
