/*
 * Checks how SetFileLocations chooses and creates the program's data folders, and how it moves the
 * files of an earlier version into them. Each case lays out an old installation under
 * App.LegacyFolder, runs the start-up step once or twice, and compares files, boxes and the marker
 * xferpend.cb. The marker stands for a move begun but not finished: it survives a cancelled move
 * and is gone after one that ran, even if a file stayed behind.
 */
#include "app/folders.h"

#include "app/app_state.h"
#include "platform/folders.h"
#include "settings/options_ini.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>

namespace {

// The folders are built on the real XDG folders of the throw-away HOME that
// every test program runs under.
class DataFolders : public GameTest {
 protected:
  // The real base folders are shared by the cases in this program, so what an earlier case left
  // there is removed first; otherwise a first start would find its folders already made.
  void SetUp() override {
    GameTest::SetUp();
    App.AppDataFolder.clear();
    App.UserFilesFolder.clear();
    App.LegacyFolder = root() + "/oldinstall";
    QDir(platform::AppDataBase() + "/Larkmoor Games").removeRecursively();
    QDir(platform::DocumentsBase() + "/Larkmoor Games").removeRecursively();
  }
  // A stored last player is the sign of an earlier version that makes SetFileLocations offer the
  // move.
  void EarlierVersionRan() { LegacySaveSetting("Duravozo", "Duravozo", "LastPlayer", "Andy"); }
};

TEST_F(DataFolders, TheFirstStartCreatesTheFoldersUnderHome) {
  SetFileLocations();
  const QString home = QDir::homePath();
  EXPECT_TRUE(App.AppDataFolder.startsWith(home));
  EXPECT_TRUE(App.AppDataFolder.endsWith("/Larkmoor Games"));
  EXPECT_TRUE(QFileInfo(App.AppDataFolder + "/Turn Data").isDir());
  EXPECT_TRUE(QFileInfo(App.AppDataFolder + "/Downloads").isDir());
  EXPECT_EQ(App.UserFilesFolder, platform::DocumentsBase() + "/Larkmoor Games/Duravozo");
  EXPECT_TRUE(QFileInfo(App.UserFilesFolder).isDir());
  // Callers add a slash and a file name themselves, as the checks in these tests do.
  EXPECT_FALSE(App.UserFilesFolder.endsWith('/'));
  EXPECT_TRUE(systemBoxes.isEmpty()) << "no earlier version: no question";
}

TEST_F(DataFolders, AnEarlierVersionsFilesAreMovedOnceAndNewerFilesKept) {
  EarlierVersionRan();
  // Files are sorted by kind: scoreboards and their backups go to the user's folder, while turn
  // data, downloads, the guide and support programs go to the application data folder, keeping
  // their subfolders.
  touch(App.LegacyFolder + "/andy.cbs", "old scores");
  touch(App.LegacyFolder + "/andy.cbk", "old backup");
  touch(App.LegacyFolder + "/Turn Data/andy~g1r1t0.cbt", "turn");
  touch(App.LegacyFolder + "/Downloads/setup.exe", "exe");
  touch(App.LegacyFolder + "/duravozo.pdf", "guide");
  touch(App.LegacyFolder + "/updater.exe", "old updater");
  // A support program already in its new place is kept; the old copy goes.
  touch(platform::AppDataBase() + "/Larkmoor Games/updater.exe", "current updater");

  SetFileLocations();
  EXPECT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].startsWith("Larkmoor Games File Reorganization|WINDOWS XP AND VISTA FILE REORGANIZATION."));
  EXPECT_EQ(readAll(App.UserFilesFolder + "/andy.cbs"), "old scores");
  EXPECT_EQ(readAll(App.UserFilesFolder + "/andy.cbk"), "old backup");
  EXPECT_EQ(readAll(App.AppDataFolder + "/Turn Data/andy~g1r1t0.cbt"), "turn");
  EXPECT_EQ(readAll(App.AppDataFolder + "/Downloads/setup.exe"), "exe");
  EXPECT_EQ(readAll(App.AppDataFolder + "/duravozo.pdf"), "guide");
  EXPECT_EQ(readAll(App.AppDataFolder + "/updater.exe"), "current updater");
  EXPECT_FALSE(QFile::exists(App.LegacyFolder + "/updater.exe"));
  EXPECT_FALSE(QFile::exists(App.LegacyFolder + "/andy.cbs"));
  EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/xferpend.cb"));

  // Emptied so that the check below sees only what the second start asks.
  systemBoxes.clear();
  SetFileLocations();
  EXPECT_TRUE(systemBoxes.isEmpty()) << "the next start asks nothing";
}

TEST_F(DataFolders, ANewerFileAtTheNewPlaceIsNeverOverwritten) {
  const QString from = touch(root() + "/from/andy.cbs", "older");
  {
    // Opened for reading and writing because that doesn't empty the file, and setFileTime needs an
    // open one. The inner block closes it before the move.
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Two days back makes the order of the two files certain; written moments apart, their times
    // could be too close to tell.
    f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
  }
  const QString to = touch(root() + "/to/andy.cbs", "newer");
  QStringList failed;
  MoveFiles("cbs", root() + "/from", root() + "/to", &failed);
  EXPECT_EQ(readAll(to), "newer");
  EXPECT_EQ(readAll(from), "older") << "nothing is lost";
  // A file held back in favour of a newer one is reported by its full old path, just like one that
  // couldn't be copied.
  EXPECT_EQ(failed, QStringList{from});
}

TEST_F(DataFolders, AFileThatCannotBeMovedDoesNotStopLaterStarts) {
  // A move that was begun and not finished: the new folder and the marker exist.
  const QString userFiles = platform::DocumentsBase() + "/Larkmoor Games/Duravozo";
  QDir().mkpath(userFiles + "/andy.cbs");  // a folder holds the file's name: the copy fails
  // The marker alone brings the move back here, without the earlier version's setting.
  touch(platform::AppDataBase() + "/Larkmoor Games/xferpend.cb");
  touch(App.LegacyFolder + "/andy.cbs", "scores");
  touch(App.LegacyFolder + "/bob.cbs", "bob");

  SetFileLocations();
  // The first box offers the move and the second lists what failed. The assertion guards the index
  // on the next line.
  ASSERT_EQ(systemBoxes.size(), 2);
  EXPECT_TRUE(systemBoxes[1].contains(App.LegacyFolder + "/andy.cbs"));
  EXPECT_EQ(readAll(App.LegacyFolder + "/andy.cbs"), "scores") << "what could not move stays where it was";
  EXPECT_EQ(readAll(userFiles + "/bob.cbs"), "bob") << "the rest moved";
  // The marker goes although one file failed; if it stayed, every start would offer the same
  // hopeless move again.
  EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/xferpend.cb"));

  systemBoxes.clear();
  SetFileLocations();
  EXPECT_TRUE(systemBoxes.isEmpty()) << "later starts go on without the move";
}

TEST_F(DataFolders, CancellingTheMoveEndsTheProgramAndAsksAgainNextTime) {
  EarlierVersionRan();
  touch(App.LegacyFolder + "/andy.cbs", "scores");
  systemBoxAnswer = 1;  // Cancel
  EXPECT_THROW(SetFileLocations(), ProcessEnded);
  EXPECT_TRUE(QFile::exists(App.LegacyFolder + "/andy.cbs"));
  // Nothing has moved yet, but the marker is already there, and through it the next start knows to
  // ask again.
  EXPECT_TRUE(QFile::exists(platform::AppDataBase() + "/Larkmoor Games/xferpend.cb"));
  // The answer holds until changed, so without this the second start would be cancelled too.
  systemBoxAnswer = 0;
  systemBoxes.clear();
  SetFileLocations();
  EXPECT_EQ(systemBoxes.size(), 1) << "the unfinished move is offered again";
  EXPECT_EQ(readAll(App.UserFilesFolder + "/andy.cbs"), "scores");
}

}  // namespace
