/*
 * Checks how finished rounds and games are entered in the records and how a round is taken back. A
 * round goes from the live pegs and the noted skill into a row of the round table; a game
 * condenses those rows into one line of the game record file, from which the previous seed and
 * pack are read. The tests share the global Game and Records, so the pegs must be moved before a
 * round is recorded, and a round is taken back with the same points it was added with.
 */
#include "records/accounting.h"

#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "tests/records/records_support.h"

namespace {

// Starts each test with the player's scoreboard loaded on top of the common records set-up.
class Accounting : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    LoadPlayerScoreboard();
  }
  // One round as the engine ends it: the pegs moved, the skill noted, recorded.
  static void PlayRound(int skill, int player, int opponent) {
    Records.RoundSkill = static_cast<std::int16_t>(skill);
    // The back pegs take the front pegs' old places before the front pegs move on; in the other
    // order both would stand on the same hole. After rounds of 10 and 6 the back peg is at 10 and
    // the front at 16.
    Game.PlayerBackPeg = static_cast<std::int16_t>(Game.PlayerFrontPeg);
    Game.OpponentBackPeg = static_cast<std::int16_t>(Game.OpponentFrontPeg);
    Game.PlayerFrontPeg = static_cast<std::int16_t>(Game.PlayerFrontPeg + player);
    Game.OpponentFrontPeg = static_cast<std::int16_t>(Game.OpponentFrontPeg + opponent);
    AddRoundToScoreboard(player, opponent);
  }
};

// The columns of a row: 1 skill, 2 date, 3 and 4 the two sides' points, 5 and 6 their back pegs.
// Rows count from 1.
TEST_F(Accounting, ARoundBecomesARowAndTheSkillStartsAgain) {
  Game.PlayerBackPeg = 12;
  Game.OpponentBackPeg = 20;
  Records.RoundSkill = 3;
  AddRoundToScoreboard(9, 14);
  ASSERT_EQ(Game.RoundCount, 1);
  const auto& row = Records.RoundTable[1];
  EXPECT_EQ(row[1], 3);
  EXPECT_EQ(row[2], DateCode());
  EXPECT_EQ(row[3], 9);
  EXPECT_EQ(row[4], 14);
  EXPECT_EQ(row[5], 12);
  EXPECT_EQ(row[6], 20);
  EXPECT_EQ(Records.RoundSkill, 0);
}

// The line holds pack 52, seed 55, skill 4 as the highest of 2, 4 and 3, the date and the two
// scores. The last two checks read the seed and pack back.
TEST_F(Accounting, AGameIsRecordedAtTheHighestSkillOfItsRounds) {
  PlayRound(2, 10, 5);
  PlayRound(4, 3, 12);
  PlayRound(3, 8, 8);
  Game.SavedSeed = 55;
  AddGameToScoreboard(1, 21, 25);
  EXPECT_EQ(readAll(GameRecordFile()), "52,55,4," + QByteArray::number(DateCode()) + ",21,25,0,0\r\n");
  EXPECT_EQ(GetPreviousSeed(), 55);
  EXPECT_EQ(GetPreviousPack(), 52);
}

TEST_F(Accounting, AGameWithoutRecordedRoundsHasSkillZero) {
  AddGameToScoreboard(1, 0, 0);
  EXPECT_TRUE(readAll(GameRecordFile()).startsWith("52,-1,0,"));
}

TEST_F(Accounting, TakingBackTheFirstRoundPutsThePegsHome) {
  PlayRound(2, 10, 5);
  SubtractRoundFromScoreboard(10, 5);
  EXPECT_EQ(Game.RoundCount, 0);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(Records.RoundTable[1][c], 0);
  EXPECT_EQ(Game.PlayerBackPeg, 0);
  EXPECT_EQ(Game.OpponentBackPeg, 0);
  EXPECT_EQ(Game.PlayerBackPegAtDeal, 0);
}

// Round two moved the pegs from 10 to 16 and from 5 to 14, so with round three gone the back pegs
// belong at 10 and 5 again.
TEST_F(Accounting, TakingBackRoundThreeReturnsTheBackPegsOfRoundTwo) {
  PlayRound(2, 10, 5);
  PlayRound(2, 6, 9);
  PlayRound(2, 7, 2);
  SubtractRoundFromScoreboard(7, 2);
  EXPECT_EQ(Game.RoundCount, 2);
  EXPECT_EQ(Game.PlayerBackPegAtDeal, 10);
  EXPECT_EQ(Game.OpponentBackPegAtDeal, 5);
  EXPECT_EQ(Game.PlayerBackPeg, 10);
  EXPECT_EQ(Game.OpponentBackPeg, 5);
}

// Eighty rounds of one point leave the pegs at 80 and row 80 with 1 and 0 points. The next round
// adds 2 and 3 to that row, giving 3 and 3, and its skill and back peg show there. Taking it back
// subtracts the points but keeps the row count at 80, and the back peg returns to 79, where round
// 80 began.
TEST_F(Accounting, ARoundPastTheTableJoinsTheLastRowAndCanBeTakenBack) {
  for (int r = 1; r <= kRoundTableRows; ++r) PlayRound(1, 1, 0);
  ASSERT_EQ(Game.RoundCount, kRoundTableRows);
  PlayRound(5, 2, 3);
  EXPECT_EQ(Game.RoundCount, kRoundTableRows) << "no row past the table";
  EXPECT_EQ(Records.RoundTable[80][1], 5);
  EXPECT_EQ(Records.RoundTable[80][3], 3);
  EXPECT_EQ(Records.RoundTable[80][4], 3);
  EXPECT_EQ(Records.RoundTable[80][5], 80);
  SubtractRoundFromScoreboard(2, 3);
  EXPECT_EQ(Game.RoundCount, kRoundTableRows);
  EXPECT_EQ(Records.RoundTable[80][3], 1);
  EXPECT_EQ(Records.RoundTable[80][4], 0);
  EXPECT_EQ(Game.PlayerBackPegAtDeal, 79);
  // The full table still saves and reads back.
  Game.RoundNumber = 81;
  // The reset between saving and reading empties the memory, so the count of 80 below can come
  // from the file alone.
  SaveScoreboard(1);
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(1);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Game.RoundCount, 80);
}

TEST_F(Accounting, NoPreviousGameGivesZeros) {
  EXPECT_EQ(GetPreviousSeed(), 0);
  EXPECT_EQ(GetPreviousPack(), 0);
}

// Both calls must leave the recorded round as it is, even the one whose name speaks of a reset.
TEST_F(Accounting, TheGameCounterHooksChangeNothingOfTheRecords) {
  PlayRound(2, 10, 5);
  ShowGameCounters();
  ResetGameTotals();
  EXPECT_EQ(Game.RoundCount, 1);
  EXPECT_EQ(Records.RoundTable[1][3], 10);
}

}  // namespace
