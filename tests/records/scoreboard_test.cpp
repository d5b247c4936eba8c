/*
 * Checks how a player's scoreboard is read, saved, reset and repaired. The file has lines of eight
 * values: finished games, a separator that tells who began the current game, then that game's
 * rounds. ReadScoreboard turns them into the counts, scores and seed in Records and Game and puts
 * the finished games into the session's game record file; SaveScoreboard joins that file, the
 * separator and the rounds again. Its argument chooses the target: 1 the player's scoreboard, 2
 * the diagnostic file, 4 the offline copy. A session is emptied with ResetScoreboard before a file
 * is read into it.
 */
#include "records/scoreboard.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app/save_trouble.h"
#include "foundation/settings/options_ini.h"
#include "records/accounting.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "tests/records/records_support.h"

namespace {

class Scoreboard : public RecordsTest {
 protected:
  // What the start-up and the change of player do: an empty record set, then the file.
  static void Load() {
    ResetScoreboard(kResetWithCounters);
    ReadScoreboard(1);
  }
};

TEST_F(Scoreboard, ReadThenSaveGivesTheSameBytes) {
  PlaceFixture("bob.cbs");
  Load();
  // A file taken for damaged would show a box and be reset, so the comparison below would say
  // nothing about the round trip.
  ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  SaveScoreboard(1);
  EXPECT_EQ(readAll(ScoreboardFile()), readAll(RecordsFixture("bob.cbs")));
}

TEST_F(Scoreboard, ReadingRebuildsTheSessionFromTheFile) {
  PlaceFixture("bob.cbs");
  Load();
  EXPECT_EQ(Records.GamesWon, 2);
  EXPECT_EQ(Records.GamesLost, 2);
  // A double skunk is not counted as a skunk too: the win by 61 appears only in the next count.
  EXPECT_EQ(Records.SkunksWon, 0);
  EXPECT_EQ(Records.DoubleSkunksWon, 1) << "won by 61";
  EXPECT_EQ(Records.SkunksLost, 1) << "lost by 31";
  EXPECT_EQ(Records.DoubleSkunksLost, 0);
  EXPECT_EQ(Records.GamesOnFile, 4);
  EXPECT_EQ(Records.RoundsOnFile, 3);
  // Game and round numbers are those to be played next: 4 games on file make it game 5, and 3
  // rounds on file make it round 4.
  EXPECT_EQ(Game.GameNumber, 5);
  EXPECT_EQ(Game.GameStarter, kOpponentSide) << "separator -2";
  EXPECT_EQ(Game.RoundNumber, 4);
  EXPECT_EQ(Game.RoundCount, 3);
  EXPECT_EQ(Game.RoundsWon, 1);
  EXPECT_EQ(Game.RoundsLost, 2) << "a round of 0 to 8 and one of 4 to 9";
  // The scores are summed from the rounds: 12 + 0 + 4 = 16 for the player and 5 + 8 + 9 = 22 for
  // the opponent.
  EXPECT_EQ(Game.PlayerScore, 16);
  EXPECT_EQ(Game.OpponentScore, 22);
  EXPECT_EQ(Game.PlayerBackPegAtDeal, 16);
  EXPECT_EQ(Game.OpponentBackPegAtDeal, 22);
  EXPECT_EQ(Game.SavedSeed, 777);
  EXPECT_EQ(Records.RoundSkill, 3);
  // A row of RoundTable leaves out the first two values of its line, so index 1 is the third value
  // (skill), 2 the date, 3 and 4 the points, and 5 the player's back peg.
  EXPECT_EQ(Records.RoundTable[2][1], 3);
  EXPECT_EQ(Records.RoundTable[3][2], 11101);
  EXPECT_EQ(Records.RoundTable[1][5], 12);
  // The session's game record file holds the four games, as written.
  EXPECT_EQ(readAll(GameRecordFile()),
            readAll(RecordsFixture("bob.cbs")).left(readAll(RecordsFixture("bob.cbs")).indexOf("-1,-1")));
  EXPECT_FALSE(ScoreSaveOutDated());
}

// With no file there is nothing to repair: no box appears, the separator is written to disk at
// once, and the name is kept as the last player.
TEST_F(Scoreboard, ANewPlayerGetsTheSeparatorAlone) {
  LoadPlayerScoreboard();
  EXPECT_EQ(readAll(ScoreboardFile()), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
  EXPECT_EQ(Game.GameNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.GameStarter, kPlayerSide);
  EXPECT_EQ(Records.GamesWon + Records.GamesLost + Records.GamesOnFile + Records.RoundsOnFile, 0);
  EXPECT_EQ(IniReadString(kAppName, "LastPlayer", ""), "Bob");
  EXPECT_TRUE(messages.isEmpty());
}

// The game in progress deals from the seed its scoreboard names, or from a
// fresh one when it names none: never from the seed of the player loaded
// before.
TEST_F(Scoreboard, ALoadedPlayersSeedIsHisScoreboardsOrNone) {
  const struct {
    const char* what;
    const char* file;  // nullptr: no scoreboard yet
    double seed;
  } cases[] = {{"a new player", nullptr, -1},
               {"the separator alone", "-1,-1,-1,-1,-1,-1,0,0\r\n", -1},
               {"a seed on the separator", "-1,4242,-1,-1,-1,-1,0,0\r\n", 4242},
               {"a round line", "-1,-1,-1,-1,-1,-2,0,0\r\n52,777,2,11100,5,7,5,7\r\n", 777}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The load before wrote a scoreboard, so it must go, or the case without a file would read
    // that one.
    QFile::remove(ScoreboardFile());
    if (c.file) PlaceScoreboard(c.file);
    // This seed is none of the expected ones, so a load that leaves it untouched fails in each
    // case, including those that expect -1 for no seed.
    Game.SavedSeed = 31415926;  // the game of the player before
    LoadPlayerScoreboard();
    EXPECT_EQ(Game.SavedSeed, c.seed);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// The sevens and threes elsewhere in the line are ignored. The sixth value also tells the starter:
// -1 reads as the player, -2 as the opponent.
TEST_F(Scoreboard, TheSeparatorIsKnownByItsFifthAndSixthValues) {
  PlaceScoreboard("7,7,7,7,-1,-1,3,3\r\n");
  Load();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Game.GameStarter, kPlayerSide);
}

TEST_F(Scoreboard, TiesAndMarginsCountAsTheyShould) {
  // A tie is lost and no skunk; margins 30, 31, 60 and 61.
  PlaceScoreboard(
      "52,1,2,1,100,100,0,0\r\n52,1,2,1,121,91,0,0\r\n52,1,2,1,121,90,0,0\r\n"
      "52,1,2,1,121,61,0,0\r\n52,1,2,1,121,60,0,0\r\n-1,-1,-1,-1,-1,-1,0,0\r\n52,1,2,1,5,5,0,0\r\n");
  Load();
  // The margins 121 - 91 = 30, 31, 60 and 61 are four wins: 30 is a plain one, 31 and 60 are
  // skunks, and 61 is a double skunk. The 100 to 100 game is the single loss.
  EXPECT_EQ(Records.GamesWon, 4);
  EXPECT_EQ(Records.GamesLost, 1);
  EXPECT_EQ(Records.SkunksWon, 2);
  EXPECT_EQ(Records.DoubleSkunksWon, 1);
  EXPECT_EQ(Records.SkunksLost + Records.DoubleSkunksLost, 0);
  EXPECT_EQ(Game.RoundsLost, 1) << "a round of equal points is lost";
}

struct CorruptCase {
  const char* what;
  QByteArray bytes;
};

// Gives a scoreboard with no finished game and `count` rounds of 1 to 0 in the game in progress.
// It serves both sides of the limit: 80 rounds read, 81 make the file damaged.
QByteArray RoundLines(int count) {
  QByteArray out = "-1,-1,-1,-1,-1,-1,0,0\r\n";
  for (int r = 0; r < count; ++r) out += "52,9,2,100,1,0,1,0\r\n";
  return out;
}

class CorruptScoreboards : public Scoreboard, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptScoreboards, AreOfferedForResetAndResetOnlyOnYes) {
  PlaceScoreboard(GetParam().bytes);
  // The reset has to clear this flag as well, or ScoreSaveOutDated would still report a change at
  // the end of the test.
  Records.ScoreboardChanged = true;  // a change of the player before
  messageAnswer = 1;
  Load();
  ASSERT_EQ(messages.size(), 1);
  const QStringList kept = QDir(App.UserFilesFolder).entryList({"bob.cbs.damaged-*"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1) << "the damaged file is kept, not overwritten";
  EXPECT_EQ(readAll(App.UserFilesFolder + "/" + kept.first()), GetParam().bytes);
  // The box already names the kept file, so that name is settled before the player answers.
  EXPECT_EQ(messages[0],
            "Corrupt Scoreboard File for Bob|Do you want to reset this scoreboard?\n(\"Yes\" to reset, \"No\" to exit "
            "Duravozo)\n\nA reset keeps the damaged file as\n" +
                App.UserFilesFolder + "/" + kept.first());
  EXPECT_EQ(readAll(ScoreboardFile()), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
  EXPECT_EQ(Game.GameNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.RoundCount, 0);
  EXPECT_EQ(Game.PlayerScore + Game.OpponentScore, 0);
  EXPECT_EQ(Game.RoundsWon + Game.RoundsLost, 0) << "nothing of the unreadable file stays in the session";
  EXPECT_EQ(Records.GamesWon + Records.GamesLost, 0);
  // In several of these files a valid game line comes before the fault or the end of the file, so
  // a game may have been taken in by then. None may remain in the session's record.
  EXPECT_EQ(readAll(GameRecordFile()), QByteArray());
  EXPECT_FALSE(ScoreSaveOutDated()) << "the new scoreboard on disk is the session's: nothing to offer to save";
}

// Each file breaks one rule: a separator must be there, a line has eight values, and each is a
// whole number in its range. 40000 is refused as points, though the same number is accepted as a
// date.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptScoreboards,
    ::testing::Values(CorruptCase{"empty", ""}, CorruptCase{"no separator", "52,936,3,10,121,98,117,94\r\n"},
                      CorruptCase{"short record", "-1,-1,-1,-1,-1,-1,0,0\r\n52,777,2,11100,12,5,12\r\n"},
                      CorruptCase{"not a number", "52,9x6,3,10,121,98,117,94\r\n-1,-1,-1,-1,-1,-1,0,0\r\n"},
                      CorruptCase{"decimal point", "52,936,3,10,121.5,98,117,94\r\n-1,-1,-1,-1,-1,-1,0,0\r\n"},
                      CorruptCase{"empty value", "52,936,3,10,,98,117,94\r\n-1,-1,-1,-1,-1,-1,0,0\r\n"},
                      CorruptCase{"out of range", "52,936,3,10,40000,98,117,94\r\n-1,-1,-1,-1,-1,-1,0,0\r\n"},
                      CorruptCase{"81 rounds", RoundLines(81)}),
    [](const auto& info) {
      QString name = info.param.what;
      // GoogleTest allows only letters, digits and underscores in a parameter name, so "81 rounds"
      // becomes "81_rounds".
      name.replace(' ', '_');
      return name.toStdString();
    });

TEST_F(Scoreboard, AnEmptyScoreboardIsDamagedWhenThePlayerIsLoadedButAMissingOneIsNew) {
  PlaceScoreboard("");
  messageAnswer = 2;  // "No": the session ends, the file stays
  EXPECT_THROW(LoadPlayerScoreboard(), ProcessEnded);
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(ScoreboardFile()));
  EXPECT_EQ(QFileInfo(ScoreboardFile()).size(), 0);

  QFile::remove(ScoreboardFile());
  messages.clear();
  // The "No" above ended the session. Its shutdown flags and the player's name are set back so
  // that the second load runs as in a live session.
  App.ShutdownComplete = App.ShuttingDown = false;
  Records.PlayerName = "Bob";
  LoadPlayerScoreboard();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(readAll(ScoreboardFile()), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
}

TEST_F(Scoreboard, EightyRoundsStillRead) {
  PlaceScoreboard(RoundLines(80));
  Load();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Game.RoundCount, 80);
  EXPECT_EQ(Game.RoundNumber, 81);
}

TEST_F(Scoreboard, ADateAfter2083ReadsBack) {
  // 32768 days after 1 January 1994 no longer fits 16 bits.
  PlaceScoreboard("52,5,2,40000,121,100,110,95\r\n-1,-1,-1,-1,-1,-1,0,0\r\n52,5,2,40001,3,2,3,2\r\n");
  Load();
  EXPECT_TRUE(messages.isEmpty());
  // The game's date of 40000 and the round's of 40001 are kept in different places, the game
  // record file and RoundTable, so the save below has to bring back both.
  EXPECT_EQ(Records.RoundTable[1][2], 40001);
  SaveScoreboard(1);
  EXPECT_EQ(readAll(ScoreboardFile()),
            QByteArray("52,5,2,40000,121,100,110,95\r\n-1,-1,-1,-1,-1,-1,0,0\r\n52,5,2,40001,3,2,3,2\r\n"));
}

// "No" ends the session and leaves the file as it is; a box closed without a
// button gives its default, "Yes", which resets and keeps the damaged file aside.
TEST_F(Scoreboard, NoToTheCorruptBoxLeavesTheFileAndClosingItResetsKeepingTheFileAside) {
  struct Case {
    const char* what;
    int answer;
    bool reset;
  };
  for (const Case& c : {Case{"No", 2, false}, Case{"closed", 0, true}}) {
    SCOPED_TRACE(c.what);
    // A game line with no separator after it is enough to make the file damaged.
    const QByteArray bad = "52,936,3,10,121,98,117,94\r\n";
    // Copies kept by an earlier case are removed first, so the count below is of this case alone.
    for (const QString& old : QDir(App.UserFilesFolder).entryList({"bob.cbs.damaged-*"}, QDir::Files))
      QFile::remove(App.UserFilesFolder + "/" + old);
    PlaceScoreboard(bad);
    messageAnswer = c.answer;
    messages.clear();
    // The "No" case leaves the session shut down, so the flags and the name are renewed for each
    // case.
    App.ShutdownComplete = false;
    App.ShuttingDown = false;
    Records.PlayerName = "Bob";
    if (c.reset)
      EXPECT_NO_THROW(Load());
    else
      EXPECT_THROW(Load(), ProcessEnded);
    EXPECT_EQ(messages.size(), 1);
    const QStringList kept = QDir(App.UserFilesFolder).entryList({"bob.cbs.damaged-*"}, QDir::Files);
    if (c.reset) {
      ASSERT_EQ(kept.size(), 1);
      EXPECT_EQ(readAll(App.UserFilesFolder + "/" + kept.first()), bad);
      EXPECT_EQ(readAll(ScoreboardFile()), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
    } else {
      EXPECT_TRUE(kept.isEmpty());
      EXPECT_EQ(readAll(ScoreboardFile()), bad);
    }
  }
}

TEST_F(Scoreboard, SavingWritesTheStarterAndTheRoundsWithTheGamesSeed) {
  LoadPlayerScoreboard();
  // A starter of kNobody is written as -2 on the separator, the same value as for the opponent.
  Game.GameStarter = kNobody;
  Game.SavedSeed = 31415;
  Records.RoundSkill = 4;
  Game.PlayerBackPeg = 10;
  Game.OpponentBackPeg = 7;
  // The round's line is made from the points passed here, the seed in Game, the skill in Records
  // and the back pegs set above, so those must be in place before the save.
  AddRoundToScoreboard(10, 7);
  SaveScoreboard(1);
  const QByteArray today = QByteArray::number(DateCode());
  EXPECT_EQ(readAll(ScoreboardFile()), "-1,-1,-1,-1,-1,-2,0,0\r\n52,31415,4," + today + ",10,7,10,7\r\n");
  EXPECT_EQ(Records.RoundsOnFile, 1);
}

TEST_F(Scoreboard, NothingIsSavedUnderTheShutdownNameOrNoName) {
  // The shutdown name is matched without regard to case, and a name of blanks counts as none.
  for (const char* name : {"!!!Finishing!!!", "!!!FINISHING!!!", "  "}) {
    Records.PlayerName = name;
    // The 3 must fall to 0 although nothing is written: a save that is turned down also clears the
    // count of games on file.
    Records.GamesOnFile = 3;
    SaveScoreboard(1);
    // Both targets are tried because they lie in different folders, the user files for 1 and the
    // application data for 4.
    SaveScoreboard(4);
    EXPECT_EQ(Records.GamesOnFile, 0);
    EXPECT_TRUE(QDir(App.UserFilesFolder).entryList(QDir::Files).isEmpty()) << name;
    EXPECT_TRUE(QDir(App.AppDataFolder).entryList(QDir::Files).isEmpty()) << name;
  }
}

// The diagnostic file is added to and not replaced: its old text stays, then comes a quoted header
// with the scoreboard's name, then the same bytes that a normal save gives.
TEST_F(Scoreboard, TheDiagnosticCopyFollowsItsHeader) {
  PlaceFixture("bob.cbs");
  Load();
  App.DiagnosticFile = root() + "/lkrdiag.txt";
  touch(App.DiagnosticFile, "before\r\n");
  Game.NewGamePending = false;
  SaveScoreboard(2);
  EXPECT_EQ(readAll(App.DiagnosticFile),
            "before\r\n\"========== bob.cbs ==========\"\r\n" + readAll(RecordsFixture("bob.cbs")));
  EXPECT_TRUE(ScoreSaveOutDated()) << "a diagnostic copy is no save";
}

TEST_F(Scoreboard, SavingWithNoGameInProgressDeletesTheSavedGameExceptOffline) {
  LoadPlayerScoreboard();
  const QString backup = App.UserFilesFolder + "/bob.cbk";
  touch(backup, "5\r\n");
  // With a new game pending there is no game to take up again, so the saved game goes with a
  // normal save. The offline save writes its own file and leaves the saved game alone.
  Game.NewGamePending = true;
  SaveScoreboard(4);
  EXPECT_TRUE(QFileInfo::exists(backup));
  EXPECT_TRUE(QFileInfo::exists(App.AppDataFolder + "/bob.cbsoff"));
  SaveScoreboard(1);
  EXPECT_FALSE(QFileInfo::exists(backup));
  // The save before deleted the file, so it is made again to show that a game in progress keeps
  // it.
  touch(backup, "5\r\n");
  Game.NewGamePending = false;
  SaveScoreboard(1);
  EXPECT_TRUE(QFileInfo::exists(backup));
}

TEST_F(Scoreboard, TheOfflineCopyReadsBack) {
  PlaceFixture("bob.cbs");
  Load();
  SaveScoreboard(4);
  ResetScoreboard(kResetWithCounters);
  // The player's own scoreboard is emptied, so game 5 and the three rounds can only come from the
  // offline copy.
  PlaceScoreboard("-1,-1,-1,-1,-1,-1,0,0\r\n");
  ReadScoreboard(4);
  EXPECT_EQ(Game.GameNumber, 5);
  EXPECT_EQ(Game.RoundCount, 3);
}

TEST_F(Scoreboard, ACorruptOfflineCopyIsResetNotThePlayersScoreboard) {
  PlaceFixture("bob.cbs");
  // Three values instead of eight make the offline copy damaged, while the player's own file is
  // whole. The reset must touch the file that was being read and no other.
  touch(App.AppDataFolder + "/bob.cbsoff", "52,1,2\r\n");
  messageAnswer = 1;
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(4);
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(readAll(ScoreboardFile()), readAll(RecordsFixture("bob.cbs")));
  EXPECT_EQ(readAll(App.AppDataFolder + "/bob.cbsoff"), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
  EXPECT_EQ(Game.GameNumber, 1);
}

TEST_F(Scoreboard, SaveIsOutdatedOnceARoundOrGameIsRecordedOrTheRecordsChanged) {
  LoadPlayerScoreboard();
  EXPECT_FALSE(ScoreSaveOutDated());
  // With no round on file the next one is round 1. Standing at round 2 therefore means that a
  // round has not been saved, and going back to 1 ends that.
  Game.RoundNumber = 2;
  EXPECT_TRUE(ScoreSaveOutDated());
  Game.RoundNumber = 1;
  // This flag makes the save outdated by itself, with the game and round numbers in step with the
  // file, and a normal save clears it.
  Records.ScoreboardChanged = true;
  EXPECT_TRUE(ScoreSaveOutDated());
  SaveScoreboard(1);
  EXPECT_FALSE(ScoreSaveOutDated());
}

TEST_F(Scoreboard, ResettingKeepsTheRoundCountsButEmptiesTheGames) {
  PlaceFixture("bob.cbs");
  Load();
  // Despite the constant's name, the counts of games won, lost and skunked go to zero. What stays
  // are the rounds won, the number of games on file and the starter.
  ResetScoreboard(kResetKeepCounters);
  EXPECT_EQ(Game.GameNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.TurnSaved, kNoTurnSaved);
  EXPECT_EQ(Records.GamesWon + Records.GamesLost + Records.SkunksLost + Records.DoubleSkunksWon, 0);
  EXPECT_EQ(Game.RoundsWon, 1) << "the round counts stay";
  EXPECT_EQ(Records.GamesOnFile, 4);
  EXPECT_EQ(Game.GameStarter, kOpponentSide);
  // The game record file is emptied and not removed.
  EXPECT_TRUE(QFileInfo::exists(GameRecordFile()));
  EXPECT_EQ(readAll(GameRecordFile()), QByteArray());
  EXPECT_EQ(Game.PointsGoal, 121);
}

TEST_F(Scoreboard, DateCodesCountDaysFromTheFirstOfJanuary1994) {
  EXPECT_EQ(DateCodeOf(QDate(1994, 1, 1)), 0);
  EXPECT_EQ(DateCodeOf(QDate(1994, 1, 2)), 1);
  EXPECT_EQ(DateCodeOf(QDate(1994, 1, 11)), 10);
  // 32767 is the largest value a signed 16-bit number holds. The code 40000 below shows that dates
  // go on past it.
  EXPECT_EQ(DateCodeOf(QDate(2083, 9, 18)), 32767);
  EXPECT_EQ(DateOfCode(0), QDate(1994, 1, 1));
  EXPECT_EQ(DateOfCode(40000), QDate(1994, 1, 1).addDays(40000));
  EXPECT_EQ(DateDecode(0), 34335) << "1 January 1994 where 30 December 1899 is day 0";
  EXPECT_EQ(DateCode(), DateCodeOf(QDate::currentDate()));
}

TEST_F(Scoreboard, TheGameRecordLineIsItsEightValues) {
  GameRecord g{52, 936, 3, 10, 121, 98, 117, 94};
  EXPECT_EQ(GameRecordLine(g), QByteArray("52,936,3,10,121,98,117,94\r\n"));
  // A game without a seed writes -1. The place may not be left empty, since an empty value makes a
  // scoreboard damaged when it is read.
  g.Seed = -1;
  EXPECT_EQ(GameRecordLine(g), QByteArray("52,-1,3,10,121,98,117,94\r\n"));
}

TEST_F(Scoreboard, AFinishedGameJoinsTheGameRecordFileAndTheNextSave) {
  LoadPlayerScoreboard();
  Game.SavedSeed = 936;
  Game.PlayerBackPegAtDeal = 117;
  Game.OpponentBackPegAtDeal = 94;
  // With RoundSkill at 0 the game's skill has to come from the round table, whose two rows hold 2
  // and 3; the line gets 3.
  Records.RoundSkill = 0;
  Game.RoundCount = 2;
  Records.RoundTable[1][1] = 2;
  Records.RoundTable[2][1] = 3;
  AddGameToScoreboard(1, 121, 98);
  const QByteArray line = "52,936,3," + QByteArray::number(DateCode()) + ",121,98,117,94\r\n";
  EXPECT_EQ(readAll(GameRecordFile()), line);
  // The finished game's rounds are cleared before the save, or they would follow the separator as
  // rounds of the next game.
  ResetRoundScores();
  // Game 2 with one game on file is in step, so the save is not outdated afterwards.
  Game.GameNumber = 2;
  SaveScoreboard(1);
  EXPECT_EQ(readAll(ScoreboardFile()), line + "-1,-1,-1,-1,-1,-1,0,0\r\n");
  EXPECT_EQ(Records.GamesOnFile, 1);
  EXPECT_FALSE(ScoreSaveOutDated());
}

TEST_F(Scoreboard, AnInvalidNameNeverBecomesAPath) {
  App.ContinueMode = true;  // the main window has loaded: an error does not end the program
  // Joined to the user folder, this name would lead to the folder above it, so both spellings of
  // that place are checked for a file.
  Records.PlayerName = "../evil";
  SaveScoreboard(1);
  EXPECT_FALSE(systemBoxes.isEmpty()) << "the refusal is reported";
  EXPECT_FALSE(QFileInfo::exists(App.UserFilesFolder + "/../evil.cbs"));
  EXPECT_FALSE(QFileInfo::exists(root() + "/evil.cbs"));
}

// The session's record of games cannot be written: the box names whose
// games they are, the player's or those AutoPlay plays under its own name.
TEST_F(Scoreboard, TheCannotSaveBoxNamesWhoseGamesFailedToBeKept) {
  const struct {
    bool autoPlay;
    const char* named;
  } cases[] = {{false, "could not save your scoreboard ("}, {true, "could not save AutoPlay's record of its games ("}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoPlay ? "AutoPlay" : "the player");
    messages.clear();
    ResetSaveTrouble();
    // The work file's folder cannot be made: a file stands where it would go.
    const QString kept = App.AppDataFolder;
    touch(root() + "/not-a-folder", "x");
    App.AppDataFolder = root() + "/not-a-folder/appdata";
    // The flag has to be set while the reset tries to write, for that is when the box is worded.
    Scoring.AutoPlayActive = c.autoPlay;
    ResetScoreboard(kResetWithCounters);
    Scoring.AutoPlayActive = false;
    // The folder and the flag are put back before the checks, because a failed ASSERT leaves the
    // test at once and would skip it.
    App.AppDataFolder = kept;
    // A message is kept as its title, a bar and its text, so the filter picks out the boxes with
    // this title, and exactly one is expected for each failure.
    const QStringList boxes = messages.filter("Duravozo Cannot Save|");
    ASSERT_EQ(boxes.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains(c.named)) << boxes[0].toStdString();
  }
}

}  // namespace
