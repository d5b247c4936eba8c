// The round details box: each side's items with their labels, the lines
// that continue a label, and the headings by the points scored.

#include "shell/record_windows/round_details.h"

#include <QFontMetricsF>

#include "foundation/app/message_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "shell/app/message_dialog.h"
#include "tests/records/records_support.h"

namespace {

// Fills the round score log by hand and compares the text built from it, whole, with what a player
// should read. Log appends items, and each test sets the round's point totals in Game separately,
// because the headings take their points from there and not from the items. Only the first test
// opens the box; the others call the text functions directly.
class RoundDetails : public RecordsTest {
 protected:
  static void Log(int side, int turn, int kind, int points, std::initializer_list<CardCode> cards,
                  bool muggins = false) {
    // The count goes up before it is used, so the first item lands in slot 1; the slot is then
    // cleared so that NumCards counts up from zero.
    ScoreItem& item = Records.RoundScoreLog[++Records.RoundScoreLogCount];
    item = ScoreItem{};
    item.Side = static_cast<std::int16_t>(side);
    item.Turn = static_cast<std::int16_t>(turn);
    item.Kind = static_cast<std::int16_t>(kind);
    item.Points = static_cast<std::int16_t>(points);
    item.Muggins = muggins ? -1 : 0;
    for (CardCode c : cards) item.Card(++item.NumCards) = c;
  }
};

TEST_F(RoundDetails, NothingPeggedYet) {
  Game.RoundNumber = 4;
  ShowRoundDetails();
  EXPECT_EQ(messages, QStringList{"Points Scored In Round 4|No points scored yet."});
}

// The player's items add up to 8 but the heading says 5, as set in Game. Turn 0 reads as Deal, 99
// as Hand, and others as a card number. The second fifteen continues the first one's label, while
// the muggins pair starts a new one.
TEST_F(RoundDetails, EachSideListsItsItemsUnderItsHeading) {
  Game.RoundNumber = 2;
  Game.PlayerRoundPoints = 5;
  Game.OpponentRoundPoints = 1;
  Log(kOpponentSide, 3, kScoreGo, 1, {});
  Log(kPlayerSide, 0, kScoreHeels, 2, {MakeCard(2, 11)});
  Log(kPlayerSide, 99, kScoreFifteen, 2, {MakeCard(1, 5), MakeCard(2, 10)});
  Log(kPlayerSide, 99, kScoreFifteen, 2, {MakeCard(1, 5), MakeCard(3, 13)});
  Log(kPlayerSide, 99, kScorePair, 2, {MakeCard(1, 5), MakeCard(4, 5)}, true);
  const QString plus = EquivSpaces("Hand ");
  EXPECT_EQ(RoundDetailsText(),
            "Opponent (1 point):\r\n"
            "        Card #3 scored One for Go\r\n"
            "\r\n"
            "Player (5 points):\r\n"
            "        Deal scored Two for His Heels\r\n"
            "        Hand scored Fifteen: 5C, 10D\r\n"
            "        " +
                plus +
                "Fifteen: 5C, KS\r\n"
                "        Hand scored \"Muggins\" for Pair: 5C, 5H");
}

TEST_F(RoundDetails, ASideWithoutItemsSaysSo) {
  Game.PlayerRoundPoints = 1;
  Log(kPlayerSide, 4, kScoreGo, 1, {});
  Log(kPlayerSide, 5, kScoreLastCard, 1, {});
  EXPECT_EQ(RoundDetailsText(),
            "Opponent:\r\n"
            "        No points scored.\r\n"
            "\r\n"
            "Player (1 point):\r\n"
            "        Card #4 scored One for Go\r\n"
            "        Card #5 scored One for Last");
}

TEST_F(RoundDetails, TheContinuationIsAsWideAsTheLabel) {
  const QFontMetricsF metrics(MessageBoxFont());
  for (const QString label : {"Hand ", "Card #12", "Crib ", "x"}) {
    const QString plus = EquivSpaces(label);
    ASSERT_TRUE(plus.endsWith("... plus ")) << label.toStdString();
    // The ending "... plus " is nine characters long, so only the padding is left.
    const QString blanks = plus.chopped(9);
    EXPECT_GE(blanks.size(), 2);
    EXPECT_EQ(blanks.trimmed(), "");
    // "x" is left out because the minimum of two blanks may be wider than it; the other labels
    // must match to within half a blank and a pixel.
    if (label != "x") {
      EXPECT_LE(std::abs(metrics.horizontalAdvance(blanks) - metrics.horizontalAdvance(label)),
                metrics.horizontalAdvance(" ") / 2 + 1)
          << label.toStdString();
    }
  }
}

}  // namespace
