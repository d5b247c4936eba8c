// The round's bookkeeping: rules, play status, turn codes and who starts.

#include "app/app_state.h"
#include "display/display_state.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "scoring/scoring_state.h"
#include "tests/support/test_support.h"

#include <QFile>

namespace {

using RoundState = GameTest;

// Each line of this file is one finished game, eight numbers separated by commas. The tests below
// show that the fifth and sixth, the player's points and the opponent's, decide who lost.
QString GameRecordFile() { return App.AppDataFolder + "/Duravozo.tmp"; }

// Deal6 and Deal7 each win over Deal3, and with none of the three set the size is 5.
TEST_F(RoundState, TheFirstDealRuleThatIsSetWins) {
  struct Case {
    bool deal3, deal6, deal7;
    int size;
  } cases[] = {
      {false, true, false, 6}, {true, false, true, 7},   {true, true, false, 6},
      {true, false, false, 3}, {false, false, false, 5},
  };
  for (const Case& c : cases) {
    Rules().Deal3 = c.deal3;
    Rules().Deal6 = c.deal6;
    Rules().Deal7 = c.deal7;
    EXPECT_EQ(GetDealSize(), c.size);
  }
  EXPECT_EQ(GetStockSize(), 52);
}

TEST_F(RoundState, TheFirstGameLengthThatIsSetWins) {
  EXPECT_EQ(GetPointsGoal(), 121);
  // Game121 stays set from the defaults while the shorter lengths are added, so the results show
  // the order of precedence: 31 before 61 before 121.
  Rules().Game61 = -1;
  EXPECT_EQ(GetPointsGoal(), 61);
  Rules().Game31 = -1;
  EXPECT_EQ(GetPointsGoal(), 31);
  // Clears Game31 and Game61 again; left set, they would hide the 181 tried next.
  ResetOptionSet();
  Rules().Game121 = 0;
  Rules().Game181 = -1;
  EXPECT_EQ(GetPointsGoal(), 181);
  Rules().Game181 = 0;
  EXPECT_EQ(GetPointsGoal(), 0) << "no length compares as 0";
}

// In play the turn number is the count of cards played. In the show it is a fixed code: 98 for the
// opponent's hand, 99 for the player's, and 100 as soon as a crib owner is set, whichever hand is
// marked. Without an owner it is 0, as it is in the throw and the deal.
TEST_F(RoundState, TurnNumbers) {
  struct Case {
    int phase;
    int handOwner, cribOwner;
    int played;
    int turn;
  } cases[] = {
      {kPhaseThrow, 0, 0, 0, 0},
      {kPhasePlay, 0, 0, 0, 0},
      {kPhasePlay, 0, 0, 7, 7},
      {kPhaseShow, kOpponentSide, 0, 8, 98},
      {kPhaseShow, kPlayerSide, 0, 8, 99},
      {kPhaseShow, kPlayerSide, 5, 8, 100},
      {kPhaseShow, kOpponentSide, 10, 8, 100},
      {kPhaseShow, 0, 0, 8, 0},
      {kPhaseDeal, kPlayerSide, 0, 3, 0},
  };
  for (const Case& c : cases) {
    Game.RoundPhase = static_cast<RoundPhaseCode>(c.phase);
    Game.ShowHandOwner = static_cast<SideCode>(c.handOwner);
    Game.ShowingCrib = static_cast<SideCode>(c.cribOwner);
    Game.PlayedCount = static_cast<std::int16_t>(c.played);
    EXPECT_EQ(TurnNumber(), c.turn) << c.phase << " " << c.handOwner << " " << c.cribOwner;
  }
}

TEST_F(RoundState, SetPlayStatusPromptsThePlayer) {
  SetPlayStatus(kStatusPlayerThrows);
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  EXPECT_EQ(Game.WhoseTurn, kPlayerSide);

  // The same status asks for different things: the phase picks the prompt, and in the show a
  // hilited starter changes it once more.
  Game.RoundPhase = kPhasePlay;
  SetPlayStatus(kStatusPlayerActs);
  EXPECT_EQ(Layout.StatusCode, 5) << "play a card";
  Game.RoundPhase = kPhaseShow;
  SetPlayStatus(kStatusPlayerActs);
  EXPECT_EQ(Layout.StatusCode, 53) << "declare your points";
  Scoring.StarterHilited = true;
  SetPlayStatus(kStatusPlayerActs);
  EXPECT_EQ(Layout.StatusCode, 9) << "cards are marked";

  // Both values are set to something that SetPlayStatus would change for the player, so their
  // staying put shows that automatic play leaves turn and prompt alone.
  Layout.StatusCode = 0;
  Game.WhoseTurn = kOpponentSide;
  Scoring.AutoPlayActive = true;
  SetPlayStatus(kStatusPlayerThrows);
  SetPlayStatus(kStatusPlayerActs);
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerActs);
  EXPECT_EQ(Game.WhoseTurn, kOpponentSide) << "automatic play only sets the status";
  EXPECT_EQ(Layout.StatusCode, 0);
}

TEST_F(RoundState, GamesAlternateAndTheOnlineHostTurnsThemRound) {
  EXPECT_EQ(WhoStartsGame(1), kPlayerSide) << "the computer deals game 1";
  EXPECT_EQ(WhoStartsGame(2), kOpponentSide);
  EXPECT_EQ(WhoStartsGame(3), kPlayerSide);
  Online.OnlineGame = true;
  // Role 1 turns the alternation round, so game 1 goes to the opponent; role 2 gives the same
  // answer for game 1 as a game offline.
  Online.OnlineRole = 1;
  EXPECT_EQ(WhoStartsGame(1), kOpponentSide) << "the guest starts, the host deals";
  EXPECT_EQ(WhoStartsGame(2), kPlayerSide);
  Online.OnlineRole = 2;
  EXPECT_EQ(WhoStartsGame(1), kPlayerSide);
}

TEST_F(RoundState, TheLoserOfThePreviousGameStarts) {
  Rules().LoserStarts = -1;
  struct Case {
    const char* file;
    SideCode starter;
  } cases[] = {
      {"52,936,3,10,121,98,117,94\r\n", kOpponentSide},  // the player won: the computer starts
      {"52,936,3,10,98,121,94,117\r\n", kPlayerSide},
      {"52,936,3,10,121,121,117,94\r\n", kPlayerSide},  // a tie counts for the opponent
      {"52,936,3,10,98,121,94,117\r\n52,4,3,11,121,60,117,55\r\n", kOpponentSide},
      {"52,4,3,11,121,60,117,55\r\n-1,-1,-1,-1,-1,-1,0,0\r\n52,1,1,1,1,121,1,1\r\n", kOpponentSide},
      {"", kPlayerSide},
  };
  // The file is rewritten for each case, and the last finished game decides: two good lines ending
  // with 121,60 give the opponent the start. Reading stops at a line of -1, so the 1,121 after it
  // doesn't count and the 121,60 before it does.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    touch(GameRecordFile(), c.file);
    EXPECT_EQ(WhoStartsGame(2), c.starter);
  }
  QFile::remove(GameRecordFile());
  // Without a record the player starts game 2, whereas plain alternation would give it to the
  // opponent.
  EXPECT_EQ(WhoStartsGame(2), kPlayerSide) << "no finished game yet";
  EXPECT_EQ(WhoStartsGame(1), kPlayerSide) << "the first game alternates";
}

TEST_F(RoundState, AnUnreadableGameRecordFileGivesNobody) {
  App.ContinueMode = true;
  Rules().LoserStarts = -1;
  // The line breaks off after five numbers, so the opponent's points are missing. The error is
  // reported with the function's name and argument, and the caller gets kNobody.
  touch(GameRecordFile(), "52,936,3,10,121\r\n");
  EXPECT_EQ(WhoStartsGame(2), kNobody);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Gamectrl:WhoStartsGame (2)"));
}

TEST_F(RoundState, RoundsAlternateFromTheGameStarter) {
  struct Case {
    SideCode gameStarter;
    int round;
    SideCode starter;
  } cases[] = {
      {kPlayerSide, 1, kPlayerSide},     {kPlayerSide, 2, kOpponentSide}, {kPlayerSide, 3, kPlayerSide},
      {kOpponentSide, 1, kOpponentSide}, {kOpponentSide, 2, kPlayerSide}, {kNobody, 1, kOpponentSide},
  };
  for (const Case& c : cases) {
    Game.GameStarter = c.gameStarter;
    EXPECT_EQ(WhoStartsRound(c.round), c.starter) << c.gameStarter << " " << c.round;
  }
}

TEST_F(RoundState, TheLoserOfThePreviousRoundStarts) {
  Rules().LoserStarts = -1;
  Game.GameStarter = kPlayerSide;
  Game.RoundCount = 2;
  auto& table = Records.RoundTable;
  // Row r of the table is round r, with the player's points in column 3 and the opponent's in
  // column 4. WhoStartsRound(n) looks at row n - 1.
  table[1][3] = 12, table[1][4] = 5;  // the player won round 1
  table[2][3] = 4, table[2][4] = 9;   // and lost round 2
  EXPECT_EQ(WhoStartsRound(2), kOpponentSide);
  EXPECT_EQ(WhoStartsRound(3), kPlayerSide);
  table[2][3] = 7, table[2][4] = 7;  // a level last round: back to alternating
  EXPECT_EQ(WhoStartsRound(3), kPlayerSide);
  EXPECT_EQ(WhoStartsRound(2), kOpponentSide);
}

TEST_F(RoundState, AutoPlaysFirstGameStartsWithThePlayer) {
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = true;
  Game.GameStarter = kPlayerSide;
  EXPECT_EQ(WhoStartsRound(1), kPlayerSide);
  // The call for round 1 also writes GameStarter, so the order of the calls matters: the checks
  // that follow build on the opponent that it left there.
  EXPECT_EQ(Game.GameStarter, kOpponentSide);
  EXPECT_EQ(WhoStartsRound(2), kOpponentSide);
  Scoring.AutoPlayActive = false;  // AutoPlay stopped: the rounds alternate from the starter it left
  EXPECT_EQ(WhoStartsRound(3), kOpponentSide);
}

TEST_F(RoundState, AutoStepKeepsTheDealersOfThePlayersOwnGame) {
  Scoring.AutoPlayActive = true;
  // With neither mode set, automatic play follows plain alternation and leaves GameStarter as it
  // was, unlike the test above.
  Scoring.AutoPlayMode = Scoring.TutorialMode = false;
  for (const SideCode starter : {kPlayerSide, kOpponentSide}) {
    Game.GameStarter = starter;
    const SideCode other = starter == kPlayerSide ? kOpponentSide : kPlayerSide;
    EXPECT_EQ(WhoStartsRound(1), starter);
    EXPECT_EQ(WhoStartsRound(2), other);
    EXPECT_EQ(WhoStartsRound(3), starter);
    EXPECT_EQ(Game.GameStarter, starter);
  }
}

TEST_F(RoundState, ClearInGameVariablesClearsTheRoundsFlags) {
  Game.PlayerSaidGo = Game.OpponentSaidGo = true;
  Game.PlayerGoAt = 3;
  Game.ShowHandOwner = kPlayerSide;
  Game.ShowingCrib = kOpponentSide;
  Game.CribCounted = true;
  Scoring.ClaimingMuggins = Scoring.MugginsEndsRound = Scoring.PlayMugginsOpen = true;
  Online.OnlineOppPeggings[0].NumCards = 4;
  Game.PlayedCount = 5;
  ClearInGameVariables();
  EXPECT_FALSE(Game.PlayerSaidGo || Game.OpponentSaidGo || Game.CribCounted);
  EXPECT_EQ(Game.PlayerGoAt, 0);
  EXPECT_EQ(Game.ShowHandOwner, kNobody);
  EXPECT_EQ(Game.ShowingCrib, kNobody);
  EXPECT_FALSE(Scoring.ClaimingMuggins || Scoring.MugginsEndsRound || Scoring.PlayMugginsOpen);
  EXPECT_EQ(Online.OnlineOppPeggings[0].NumCards, 0);
  EXPECT_EQ(Game.PlayedCount, 5) << "the pile is not a flag";
}

}  // namespace
