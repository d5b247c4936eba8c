#include "foundation/app/folders.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/folders.h"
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
  void SetUp() override {
    GameTest::SetUp();
    App.AppDataFolder.clear();
    App.UserFilesFolder.clear();
    App.LegacyFolder = root() + "/oldinstall";
    QDir(platform::AppDataBase() + "/Larkmoor Games").removeRecursively();
    QDir(platform::DocumentsBase() + "/Larkmoor Games").removeRecursively();
  }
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
  EXPECT_FALSE(App.UserFilesFolder.endsWith('/'));
  EXPECT_TRUE(systemBoxes.isEmpty()) << "no earlier version: no question";
}

TEST_F(DataFolders, AMissingGameFolderIsMadeAgainAndNothingIsMoved) {
  // The settings name a last player, but the user removed the game's folder.
  EarlierVersionRan();
  touch(App.LegacyFolder + "/andy.cbs", "data folder file");
  touch(App.LegacyFolder + "/updater.exe", "support program");

  SetFileLocations();
  EXPECT_TRUE(systemBoxes.isEmpty()) << "no reorganisation question";
  EXPECT_TRUE(QFileInfo(App.UserFilesFolder).isDir());
  EXPECT_EQ(readAll(App.LegacyFolder + "/andy.cbs"), "data folder file");
  EXPECT_EQ(readAll(App.LegacyFolder + "/updater.exe"), "support program");
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/andy.cbs"));
}

TEST_F(DataFolders, ANewerFileAtTheNewPlaceIsNeverOverwritten) {
  const QString from = touch(root() + "/from/andy.cbs", "older");
  {
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
  }
  const QString to = touch(root() + "/to/andy.cbs", "newer");
  QStringList failed;
  MoveFiles("cbs", root() + "/from", root() + "/to", &failed);
  EXPECT_EQ(readAll(to), "newer");
  EXPECT_EQ(readAll(from), "older") << "nothing is lost";
  EXPECT_EQ(failed, QStringList{from});
}

TEST_F(DataFolders, AFileThatCannotBeMovedStaysAndIsListed) {
  const QString to = root() + "/to";
  QDir().mkpath(to + "/andy.cbs");  // a folder holds the file's name: the copy fails
  touch(root() + "/from/andy.cbs", "scores");
  touch(root() + "/from/bob.cbs", "bob");
  QStringList failed;
  MoveFiles("cbs", root() + "/from", to, &failed);
  EXPECT_EQ(failed, QStringList{root() + "/from/andy.cbs"});
  EXPECT_EQ(readAll(root() + "/from/andy.cbs"), "scores") << "what could not move stays where it was";
  EXPECT_EQ(readAll(to + "/bob.cbs"), "bob") << "the rest moved";
}

}  // namespace
