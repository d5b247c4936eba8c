// The player's files on a small disk that is really full: a save that
// cannot be written leaves the file on disk as it was, the player is told
// once with the folder and what to do, and a save that goes through ends the
// trouble, so that the next failure is told again.

#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/settings/option_set.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/saved_game.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "tests/records/records_support.h"

namespace {

class FullDisk : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    disk_ = root() + "/disk";
    QString why;
    if (!SmallDisk::Mount(disk_, 256, &why)) GTEST_SKIP() << why.toStdString();
    mounted_ = true;
    App.UserFilesFolder = disk_ + "/userfiles";
    App.AppDataFolder = disk_ + "/appdata";
    QDir().mkpath(App.UserFilesFolder);
    QDir().mkpath(App.AppDataFolder + "/Turn Data");
  }
  void TearDown() override {
    if (mounted_) SmallDisk::Unmount(disk_);
    RecordsTest::TearDown();
  }
  QStringList SaveBoxes() const { return messages.filter(QRegularExpression("^Duravozo Cannot Save\\|")); }
  // A finished round of the game in progress, not yet on disk.
  static void FinishARound() {
    ++Game.RoundCount;
    Records.RoundTable[Game.RoundCount][3] = 17;
    Records.RoundTable[Game.RoundCount][4] = 9;
    ++Game.RoundNumber;
  }

  QString disk_;
  bool mounted_ = false;
};

TEST_F(FullDisk, AFailedSaveKeepsTheScoreboardAndIsToldOnceUntilASaveGoesThrough) {
  PlaceFixture("bob.cbs");
  ReadScoreboard(1);
  const QByteArray before = readAll(ScoreboardFile());
  FinishARound();

  SmallDisk::Fill(disk_);
  EXPECT_FALSE(SaveScoreboard(1));
  EXPECT_EQ(readAll(ScoreboardFile()), before);
  EXPECT_TRUE(ScoreSaveOutDated()) << "the scoreboard on disk still lags";
  ASSERT_EQ(SaveBoxes().size(), 1);
  const QString box = SaveBoxes()[0];
  EXPECT_TRUE(box.contains("could not save your scoreboard (no space left on device)")) << box.toStdString();
  EXPECT_TRUE(box.contains(App.UserFilesFolder)) << "the folder";
  EXPECT_TRUE(box.contains("Make room on that disk")) << "what to do";
  EXPECT_TRUE(messages.filter("INFORM").isEmpty()) << "not an unexpected program error";

  // Play goes on and saves again: the player is not told a second time.
  FinishARound();
  EXPECT_FALSE(SaveScoreboard(1));
  EXPECT_FALSE(WriteBackup(1));
  EXPECT_EQ(SaveBoxes().size(), 1);
  EXPECT_EQ(readAll(ScoreboardFile()), before);

  // Room again: the next save goes through whole and ends the trouble.
  SmallDisk::Free(disk_);
  EXPECT_TRUE(SaveScoreboard(1));
  EXPECT_FALSE(ScoreSaveOutDated());
  EXPECT_EQ(CheckScoreboardBytes(readAll(ScoreboardFile())), Game.RoundCount);
  SmallDisk::Fill(disk_);
  FinishARound();
  EXPECT_FALSE(SaveScoreboard(1));
  EXPECT_EQ(SaveBoxes().size(), 2) << "a new trouble is told again";
}

TEST_F(FullDisk, GamesThatCouldNotBeKeptForTheSessionNeverShortenTheScoreboard) {
  // The disk was full at the start: the session's copy of the completed
  // games could not be written.
  PlaceFixture("bob.cbs");
  const QByteArray before = readAll(ScoreboardFile());
  SmallDisk::Fill(disk_);
  ReadScoreboard(1);
  EXPECT_GT(Records.GamesOnFile, 0);
  EXPECT_EQ(SaveBoxes().size(), 1);
  // Room comes back during the session: the scoreboard is still not saved
  // from a copy that lacks its games.
  SmallDisk::Free(disk_);
  FinishARound();
  EXPECT_FALSE(SaveScoreboard(1));
  EXPECT_EQ(readAll(ScoreboardFile()), before);
  // The next reading makes the copy whole, and saving works again.
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(1);
  FinishARound();
  EXPECT_TRUE(SaveScoreboard(1));
  EXPECT_EQ(CheckScoreboardBytes(readAll(ScoreboardFile())), Game.RoundCount);
}

TEST_F(FullDisk, TheSavedGameGoesOnlyWithAScoreboardSavedPastIt) {
  // The round of the saved game is over and recorded, but the scoreboard
  // cannot be saved: the saved game stays with the scoreboard it fits.
  PlaceFixture("bob.cbs");
  ReadScoreboard(1);
  const QByteArray saved = "the saved game of the round on disk";
  touch(GameBackupPath(1), saved);
  const QByteArray before = readAll(ScoreboardFile());
  Game.NewGamePending = false;
  FinishARound();
  --Game.RoundNumber;  // recorded before the next deal
  Options.AutoRestore = -1;
  SmallDisk::Fill(disk_);
  SaveGameForNextSession();
  EXPECT_EQ(readAll(ScoreboardFile()), before);
  EXPECT_EQ(readAll(GameBackupPath(1)), saved);
}

}  // namespace
