/*
 * Checks how SetFileLocations chooses and creates the data folder and the user's own folder. The
 * setup empties the folder names and deletes both folders from the disk, so a test begins as on a
 * first start; it then calls SetFileLocations once and looks at App and at the disk. The second
 * test adds a stored last player and files in the old install folder, which have to stay where
 * they are.
 */
#include "foundation/app/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app/app_state.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/folders.h"
#include "tests/support/test_support.h"

namespace {

// The folders are built on the real XDG folders of the throw-away HOME that
// every test program runs under.
class DataFolders : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Comes after the base setup, which gives the folders values of its own that would hide what
    // SetFileLocations chooses.
    App.AppDataFolder.clear();
    App.UserFilesFolder.clear();
    App.InstallFolder = root() + "/oldinstall";
    // These folders lie under the home that the tests of this program share, so what an earlier
    // test created would still be there.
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
  touch(App.InstallFolder + "/andy.cbs", "data folder file");
  touch(App.InstallFolder + "/updater.exe", "support program");

  SetFileLocations();
  EXPECT_TRUE(systemBoxes.isEmpty()) << "no reorganisation question";
  EXPECT_TRUE(QFileInfo(App.UserFilesFolder).isDir());
  EXPECT_EQ(readAll(App.InstallFolder + "/andy.cbs"), "data folder file");
  EXPECT_EQ(readAll(App.InstallFolder + "/updater.exe"), "support program");
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/andy.cbs"));
}

}  // namespace
