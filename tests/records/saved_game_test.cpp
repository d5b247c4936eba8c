// The game in progress across sessions: which file a session resumes from,
// a saved game that cannot be resumed kept aside rather than deleted, the
// scoreboard that follows the play, and the saves of an end in the order
// that keeps the files fitting together.

#include "records/saved_game.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include "foundation/settings/option_set.h"
#include "records/accounting.h"
#include "records/backups.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "tests/records/records_support.h"

namespace {

QByteArray Midgame(const char* file) {
  QFile f(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mid-game fixture: round 5 of the first game, 41 points each.
class SavedGame : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    Records.PlayerName = "Player";
    Options.AutoRestore = -1;
    touch(Board(), Midgame("player.cbs"));
  }
  static QString Board() { return App.UserFilesFolder + "/player.cbs"; }
  static QString Saved() { return App.UserFilesFolder + "/player.cbk"; }
  static QString Turn(int turn, int round = 5) {
    return App.AppDataFolder + QString("/Turn Data/player~g1r%1t%2.cbt").arg(round).arg(turn);
  }
  // Files are told apart by their times: each one written here is newer.
  void Place(const QString& path, const QByteArray& bytes) {
    QThread::msleep(20);
    touch(path, bytes);
  }
  static void Load() {
    ResetScoreboard(kResetWithCounters);
    ReadScoreboard(1);
  }
  // The saved game with one line changed (1-based), as another file would hold it.
  static QByteArray SavedWithLine(int line, const QByteArray& value) {
    QList<QByteArray> lines = Midgame("player.cbk").split('\n');
    lines[line - 1] = value + "\r";
    return lines.join('\n');
  }
  static QStringList KeptAside() { return QDir(App.UserFilesFolder).entryList({"player.cbk.*"}, QDir::AllEntries); }
};

TEST_F(SavedGame, TheNewestOfTheSavedGameAndTheRoundsTurnFilesIsResumed) {
  struct Case {
    const char* what;
    bool savedFirst;  // the saved game is written before the turn file (a kill after an orderly end and a resume)
    int turnRound;    // the round of the turn file
    TurnNumberCode resumedTurn;
  } cases[] = {
      {"a turn file newer than the saved game", true, 5, 4},
      {"a saved game newer than the turn file", false, 5, kNoTurnSaved},
      {"a turn file of another round", true, 4, kNoTurnSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(App.AppDataFolder + "/Turn Data").removeRecursively();
    QFile::remove(Saved());
    if (c.savedFirst) Place(Saved(), Midgame("player.cbk"));
    Place(Turn(4, c.turnRound), SavedWithLine(5, QByteArray::number(c.turnRound)));
    if (!c.savedFirst) Place(Saved(), Midgame("player.cbk"));
    Load();
    const SavedGameResume outcome = ResumeNewestSave();
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.turn, c.resumedTurn);
    EXPECT_EQ(outcome.result, kBackupRestored);
    EXPECT_EQ(Game.RoundNumber, 5);
    EXPECT_TRUE(QFileInfo::exists(Saved())) << "a saved game of the same round stays";
    EXPECT_TRUE(KeptAside().isEmpty());
  }
}

// A quick play may write two turns within the millisecond that a file's
// time is read to: the turn later in the round is resumed, whatever the
// numbers of the files.
TEST_F(SavedGame, OfTwoTurnFilesWrittenInTheSameInstantTheLaterTurnOfTheRoundIsResumed) {
  struct Case {
    TurnNumberCode earlier, later;
  } cases[] = {
      {kTurnFirstLead + 3, 5},  // the card played on the lead after both sides' Go
      {kTurnFirstLead, 2},
      {kTurnFirstLead + 7, kTurnPlayerHand},
      {kTurnThrow, kTurnFirstLead},
  };
  const QDateTime instant = QDateTime::currentDateTimeUtc().addSecs(-60);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turns " << c.earlier << " and " << c.later);
    QDir(App.AppDataFolder + "/Turn Data").removeRecursively();
    for (const TurnNumberCode turn : {c.earlier, c.later}) {
      Place(Turn(turn), Midgame("player.cbk"));
      QFile file(Turn(turn));
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(instant, QFileDevice::FileModificationTime));
    }
    Load();
    const SavedGameResume outcome = ResumeNewestSave();
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.turn, c.later);
  }
}

TEST_F(SavedGame, ATurnFileLeftByAnotherGameOfTheSameNumberIsNotTaken) {
  // Same game and round numbers, but other scores than the scoreboard gives.
  Place(Turn(4), SavedWithLine(21, "40"));
  Load();
  const SavedGameResume outcome = ResumeNewestSave();
  EXPECT_FALSE(outcome.resumed);
  EXPECT_EQ(Game.PlayerScore, 41) << "the scoreboard's game stands";
}

// The lines a reader finds in the bytes (the last one may lack its end).
int LinesIn(const QByteArray& bytes) { return int(bytes.count('\n')) + (bytes.endsWith('\n') ? 0 : 1); }

TEST_F(SavedGame, ASavedGameThatCannotBeResumedIsKeptAsideWithItsBytes) {
  const QByteArray cut = Midgame("player.cbk").left(300);
  struct Case {
    const char* what;
    QByteArray bytes;
    std::int16_t result;
    QString why;  // the box's sentence on what is wrong with it
  } cases[] = {
      {"damaged", cut, kBackupUnreadable,
       QString("The saved game is damaged: it ends at line %1, before its last value.").arg(LinesIn(cut))},
      {"empty", "", kBackupUnreadable, "The saved game is empty."},
      {"a value out of place", SavedWithLine(20, "\"twenty\""), kBackupUnreadable,
       "The saved game is damaged: line 20 does not hold what a saved game holds there."},
      {"more after its end", Midgame("player.cbk") + "7\r\n", kBackupUnreadable,
       QString("The saved game is damaged: more follows its last value, from line %1 on.")
           .arg(QLocale(QLocale::English).toString(LinesIn(Midgame("player.cbk")) + 1))},
      {"of an earlier round", SavedWithLine(5, "4"), kBackupOtherGame,
       "The saved game is of another game or round than your scoreboard holds."},
      {"of another version", SavedWithLine(1, "4"), kBackupWrongVersion,
       "The saved game is in a format that this version of Duravozo does not read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& kept : KeptAside()) QFile::remove(App.UserFilesFolder + "/" + kept);
    touch(Saved(), c.bytes);
    Load();
    const SavedGameResume outcome = ResumeNewestSave();
    EXPECT_FALSE(outcome.resumed);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_FALSE(QFileInfo::exists(Saved()));
    ASSERT_EQ(KeptAside().size(), 1);
    EXPECT_EQ(outcome.keptAs, App.UserFilesFolder + "/" + KeptAside().first());
    EXPECT_TRUE(KeptAside().first().startsWith("player.cbk.not-resumed-"));
    EXPECT_EQ(readAll(outcome.keptAs), c.bytes) << "kept unchanged";
    EXPECT_EQ(SavedGameNotResumedText(outcome).toStdString(),
              ("Cannot resume game in progress\r\n\r\n" + c.why +
               "\r\n\r\nThe saved game has been kept, unchanged, as\r\n" + outcome.keptAs)
                  .toStdString());
  }
}

TEST_F(SavedGame, AStaleSavedGameGoesAsideWhenTheTurnFileResumes) {
  // A saved game of round 4, which the scoreboard has passed, could not be
  // removed at the deal; the turn file of round 5 resumes the game.
  Place(Saved(), SavedWithLine(5, "4"));
  Place(Turn(3), Midgame("player.cbk"));
  Load();
  const SavedGameResume outcome = ResumeNewestSave();
  EXPECT_TRUE(outcome.resumed);
  EXPECT_EQ(outcome.turn, 3);
  EXPECT_EQ(outcome.result, kBackupOtherGame);
  ASSERT_EQ(KeptAside().size(), 1);
  EXPECT_TRUE(SavedGameNotResumedText(outcome).startsWith("The game in progress was resumed from its latest turn"));
  EXPECT_EQ(ResumedFromTurnLine(3), "Resumed at Card Play 3 of round 5.");
}

TEST_F(SavedGame, AFolderInTheSavedGamesPlaceIsMovedAsideAndTheTurnFileResumes) {
  ASSERT_TRUE(QDir().mkpath(Saved() + "/inside"));
  Place(Turn(2), Midgame("player.cbk"));
  Load();
  const SavedGameResume outcome = ResumeNewestSave();
  EXPECT_TRUE(outcome.resumed);
  EXPECT_EQ(outcome.turn, 2);
  EXPECT_TRUE(QFileInfo(outcome.keptAs + "/inside").isDir());
  EXPECT_FALSE(QFileInfo::exists(Saved()));
}

TEST_F(SavedGame, ANewerTurnFileThatCannotBeReadIsKeptAsideAndTheNewestReadableResumes) {
  // The state each readable file holds, told apart by the spare text the
  // backup keeps (the line after the pile).
  const auto marked = [](const char* mark) { return SavedWithLine(90, QByteArray("\"") + mark + "\""); };
  struct Case {
    const char* what;
    bool savedBetween;  // the saved game was written after the older turn file
    TurnNumberCode resumedTurn;
    const char* resumedMark;
    const char* firstLine;
  } cases[] = {
      {"older turn file newest readable", false, 2, "turn 2",
       "The game in progress was resumed from Card Play 2 of round 5, the newest of its turns that could be read."},
      {"saved game newest readable", true, kNoTurnSaved, "saved",
       "The game in progress was resumed from its saved game, the newest of its turns that could be read."},
  };
  const QByteArray damaged = Midgame("player.cbk").left(700);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(App.AppDataFolder + "/Turn Data").removeRecursively();
    QFile::remove(Saved());
    if (!c.savedBetween) Place(Saved(), marked("saved"));
    Place(Turn(2), marked("turn 2"));
    if (c.savedBetween) Place(Saved(), marked("saved"));
    Place(Turn(4), damaged);
    Load();
    const SavedGameResume outcome = ResumeNewestSave();
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.turn, c.resumedTurn);
    EXPECT_EQ(outcome.result, kBackupRestored);
    EXPECT_EQ(Records.BackupSpareText, c.resumedMark);
    ASSERT_EQ(outcome.turnsNotRead.size(), 1);
    EXPECT_EQ(outcome.turnsNotRead.first().path, Turn(4));
    EXPECT_EQ(readAll(outcome.turnsNotRead.first().keptAs), damaged) << "kept whole";
    EXPECT_TRUE(QFileInfo(outcome.turnsNotRead.first().keptAs).fileName().startsWith("player~g1r5t4.cbt.not-resumed-"));
    EXPECT_FALSE(QFileInfo::exists(Turn(4)));
    EXPECT_TRUE(QFileInfo::exists(Saved())) << "a saved game of the same round stays";
    EXPECT_TRUE(SavedGameNeedsWord(outcome));
    const QString text = SavedGameNotResumedText(outcome);
    EXPECT_TRUE(text.startsWith(c.firstLine)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString("A newer turn file is damaged: it ends at line %1, before its last value. "
                                      "It has been kept, unchanged, as\r\n")
                                  .arg(LinesIn(damaged)) +
                              outcome.turnsNotRead.first().keptAs))
        << text.toStdString();
  }
}

TEST_F(SavedGame, WhenNothingCanBeReadEveryDamagedTurnFileIsKeptAndTheGameStartsAnew) {
  Place(Turn(2), "");
  Place(Turn(3), Midgame("player.cbk").left(50));
  Load();
  const SavedGameResume outcome = ResumeNewestSave();
  EXPECT_FALSE(outcome.resumed);
  ASSERT_EQ(outcome.turnsNotRead.size(), 2);
  EXPECT_EQ(outcome.turnsNotRead[0].path, Turn(3)) << "newest first";
  EXPECT_EQ(outcome.turnsNotRead[1].path, Turn(2));
  EXPECT_EQ(readAll(outcome.turnsNotRead[1].keptAs), "");
  EXPECT_TRUE(SavedGameNotResumedText(outcome).startsWith("Cannot resume game in progress\r\n\r\nA newer turn file"));
  EXPECT_EQ(Game.PlayerScore, 41) << "the scoreboard's game stands";
}

TEST_F(SavedGame, SafeModeKeepsTheNewestStateAsideAndNoOtherCopy) {
  Place(Saved(), Midgame("player.cbk"));
  Place(Turn(4), SavedWithLine(40, "2"));
  Load();
  const SafeModeKept kept = KeepGameAsideForSafeMode();
  ASSERT_TRUE(kept.onOffer);
  EXPECT_EQ(readAll(kept.path), SavedWithLine(40, "2")) << "the turn file, newer than the saved game";
  EXPECT_EQ(KeptAside(), QStringList({"player.cbk.safe-mode"})) << "one copy: the older saved game is not needed";
  EXPECT_FALSE(QFileInfo::exists(Saved()));
  EXPECT_TRUE(HasGameKeptForSafeMode());
  EXPECT_TRUE(SafeModeKeptText(kept).contains("Restore Pre-\"Safe Mode\" Preferences"));
}

// The session at the end of a round of the fixture's game: round 5 played,
// recorded, and its end-of-round box up.
void EndOfRoundFive() {
  Game.NewGamePending = false;
  AddRoundToScoreboard(10, 3);
}

TEST_F(SavedGame, TheDealWritesTheFinishedRoundsToTheScoreboardAndTheSavedGameGoes) {
  Place(Saved(), Midgame("player.cbk"));
  Load();
  EndOfRoundFive();
  ++Game.RoundNumber;
  KeepScoreboardWithThePlay();
  EXPECT_EQ(CheckScoreboardBytes(readAll(Board())), 5);
  EXPECT_FALSE(QFileInfo::exists(Saved())) << "it was of round 5, which the scoreboard has passed";
  EXPECT_FALSE(ScoreSaveOutDated());

  // Without AutoRestore the player decides at the end: nothing is written.
  Options.AutoRestore = 0;
  const QByteArray before = readAll(Board());
  AddRoundToScoreboard(4, 4);
  ++Game.RoundNumber;
  KeepScoreboardWithThePlay();
  EXPECT_EQ(readAll(Board()), before);
}

TEST_F(SavedGame, AnEndSavesTheGameFirstAndAFailedSaveLeavesTheScoreboardFitting) {
  enum class At { InPlay, EndOfRoundBox, EndOfGameBox, InPlaySaveFails };
  struct Case {
    const char* what;
    At at;
    int rounds;  // round lines of the scoreboard written
    bool saved;  // a saved game is left for the next start
  } cases[] = {
      {"in play", At::InPlay, 4, true},
      {"end-of-round box", At::EndOfRoundBox, 5, false},
      {"end-of-game box", At::EndOfGameBox, 0, false},
      {"in play, the saved game cannot be written", At::InPlaySaveFails, 4, false},
  };
  App.ContinueMode = true;  // the failed save is reported and the end goes on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(Saved()).removeRecursively();
    QFile::remove(Saved());
    touch(Board(), Midgame("player.cbs"));
    Load();
    touch(Saved(), Midgame("player.cbk"));
    ASSERT_EQ(ReadBackup(1), kBackupRestored);
    QFile::remove(Saved());
    Game.NewGamePending = false;
    Records.ScoreboardChanged = true;  // the scoreboard lags, so the end writes it
    if (c.at == At::EndOfRoundBox || c.at == At::EndOfGameBox) EndOfRoundFive();
    if (c.at == At::EndOfGameBox) AddGameToScoreboard(Game.GameNumber, 121, 90);
    if (c.at == At::InPlaySaveFails) {
      ASSERT_TRUE(QDir().mkpath(Saved() + "/in-the-way"));
    }
    const QByteArray before = readAll(Board());
    SaveGameForNextSession();
    EXPECT_EQ(QFileInfo(Saved()).isFile(), c.saved);
    if (c.at == At::InPlaySaveFails) {
      EXPECT_EQ(readAll(Board()), before) << "the scoreboard still fits the turn files";
      continue;
    }
    EXPECT_EQ(CheckScoreboardBytes(readAll(Board())), c.rounds);
    // The next start finds files that fit: the game in progress, or the next deal.
    Load();
    if (c.saved) {
      EXPECT_EQ(ReadBackup(1), kBackupRestored);
    }
    EXPECT_EQ(Game.GameNumber, c.at == At::EndOfGameBox ? 2 : 1);
    EXPECT_EQ(Game.RoundNumber, c.rounds + 1);
  }
}

}  // namespace
