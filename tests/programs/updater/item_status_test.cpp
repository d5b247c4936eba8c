// The item rows against what is installed: status, colour, size and box of
// each row, and the dependencies that ticking a box applies.

#include "programs/updater/item_status.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/core/registry_store.h"
#include "programs/updater/helpers.h"
#include "programs/updater/updater_state.h"
#include "tests/programs/updater/updater_fixture.h"

using namespace updater;

namespace {
QColor TextColour(QLabel* label) { return label->palette().color(QPalette::WindowText); }
}  // namespace

// In the standard directory a row's number is the record's position in ServeStandardArea, counted
// from the Update Manager as 0, so changing a record, its order or a body's length there changes
// this table too.
TEST_F(UpdaterTest, TheListShowsEachRowWithItsStatus) {
  ListStandardArea();
  struct Row {
    int row;
    QString name, build, size, message;
    QColor colour;
    bool box;
  };
  const QColor black(0, 0, 0), blue(0, 0, 128), green(0, 128, 0), red(128, 0, 0), grey(128, 128, 128);
  // Sizes are whole KB, rounded down: 70000 / 1024 = 68.4 gives 68, and 90000 / 1024 = 87.9 gives
  // 87. Pegboard Classic is recorded with build 0 and reads as coming soon, like rows 7 and 10,
  // which have no record at all.
  const QList<Row> expected = {
      {1, "Card Back Add-On Pack", "1.0", "68 KB", "Not currently installed", black, true},
      {2, "Windows Installer", "3.1", "", "Needed for TTS5 install", grey, false},
      {3, "Duravozo", "2008 (71209)", "87 KB", "This is a newer version", green, true},
      {4, "Voice Pack", "2.0", "", "Please inform Larkmoor", red, false},
      {5, "Solitaire Deluxe", "1.0", "", "Please inform Larkmoor", red, false},
      {6, "Pegboard Classic", "is coming soon.", "", "Not yet available.", black, false},
      {7, "", "is coming soon.", "", "Not yet available.", black, false},
      {10, "", "is coming soon.", "", "Not yet available.", black, false},
  };
  for (const Row& r : expected) {
    EXPECT_EQ(Caption(r.row, 0), r.name) << r.row;
    EXPECT_EQ(Caption(r.row, 1), r.build) << r.row;
    EXPECT_EQ(Caption(r.row, 2), r.size) << r.row;
    EXPECT_EQ(Caption(r.row, 3), r.message) << r.row;
    EXPECT_EQ(TextColour(window->lblMess[r.row]), r.colour) << r.row;
    // isVisible() is true only while the window itself is shown, so this relies on the Open()
    // inside ListStandardArea.
    EXPECT_EQ(window->Check1[r.row]->isVisible(), r.box) << r.row;
  }
  EXPECT_EQ(StatusLine(), "Ready.  Select items to retrieve.");
  EXPECT_FALSE(window->cmdMain->isVisible());
  // This game's installed build qualifies it for the smaller update file.
  EXPECT_EQ(Upd.Items[3].FileKind, kFileAlt);
  // The path is the record's folder joined to its second file name; 71208 installed against the
  // record's 70000 selects it.
  EXPECT_EQ(Upd.Items[3].SourcePath, "cribbage/cbupd.exe");
  // Sizes were asked only of the rows that can be fetched.
  EXPECT_FALSE(area.requests.contains("HEAD /area/games/sol.exe"));
  EXPECT_TRUE(area.requests.contains("HEAD /area/speech/wsp202.exe"));
}

TEST_F(UpdaterTest, StatusFollowsTheInstalledBuild) {
  struct Case {
    const char* what;
    QString installedVersion;
    QString installedBuild;
    bool programPresent;
    QString message;
  };
  // Every case is offered 2008 build 71209: 71209 matches it, 71208 is one below, and 2008B with
  // 71300 stands above. The fourth case repeats the second without the program file, so the file's
  // absence alone changes the message.
  const QList<Case> cases = {
      {"the same build", "2008", "71209", true, "You have the latest version"},
      {"one build older", "2008", "71208", true, "This is a newer version"},
      {"a beta installed", "2008B", "71300", true, "Revert to latest non-beta"},
      {"recorded but the program is gone", "2008", "71208", false, "Installed version is missing"},
      {"never installed", "", "", false, "Not currently installed"},
  };
  for (const Case& c : cases) {
    // Upd is shared by all passes and SetUp runs once per test, so each case must clear what the
    // last one left.
    ResetUpdaterState();
    if (c.installedVersion.isEmpty()) {
      platform::RegistryStore::instance().deleteKey("Software\\Larkmoor Games\\Duravozo");
    } else {
      RegWriteValue("Duravozo", "VersionNumber", c.installedVersion);
      RegWriteValue("Duravozo", "BuildNumber", c.installedBuild);
    }
    // An empty file is enough to count as present; the temporary QFile closes it at the end of the
    // statement.
    if (c.programPresent)
      QFile(home() + "/install/duravozo").open(QIODevice::WriteOnly);
    else
      QFile::remove(home() + "/install/duravozo");
    // The old window goes before Open() makes the next one, and with the directory removed
    // ListStandardArea serves the standard area afresh.
    window.reset();
    area.remove("updater6.con");
    ListStandardArea();
    EXPECT_EQ(Caption(3, 3), c.message) << c.what;
  }
}

TEST_F(UpdaterTest, TickingChoosesFilesAndShowsRetrieve) {
  ListStandardArea();
  ClickBox(1);
  EXPECT_EQ(window->Check1[1]->value(), 1);
  EXPECT_TRUE(window->cmdMain->isVisible());
  EXPECT_EQ(window->cmdMain->text(), "Retrieve");
  ClickBox(1);
  EXPECT_FALSE(window->cmdMain->isVisible());
  EXPECT_EQ(StatusLine(), "Ready.  Select items to retrieve.");
}

TEST_F(UpdaterTest, WithoutAQualifyingGameTheTickedGameTakesTheFullFile) {
  // The installed game is older than the update file allows.
  RegWriteValue("Duravozo", "BuildNumber", "60000");
  // The build must be written before the listing, replacing SetUp's 71208. 60000 is below the
  // record's 70000, so the full file is taken: 150000 / 1024 = 146.5, shown as 146 KB.
  ListStandardArea();
  EXPECT_EQ(Upd.Items[3].FileKind, kFileMain);
  EXPECT_EQ(Caption(3, 2), "146 KB");
  EXPECT_EQ(Upd.Items[3].SourcePath, "cribbage/cbfull.exe");
}

TEST_F(UpdaterTest, TickingTheSpeechItemBringsTheWindowsInstallerAlong) {
  const QByteArray speech = Body(40000, 's'), installer = Body(20000, 'm');
  area.serve("speech/tts5.exe", speech);
  area.serve("system/msi31.exe", installer);
  // Serving a directory first makes ListStandardArea keep it instead of putting up the standard
  // one.
  ServeDirectory({ItemRecord("Speech v5", "5.1", 511, "speech/", "tts5.exe", speech, "", {}, "t5s"),
                  ItemRecord("Windows Installer", "3.1", 301, "system/", "msi31.exe", installer, "", {}, "msi")});
  ListStandardArea();
  // The speech item takes row 2 by name; the installer the counter's first row.
  ASSERT_EQ(Caption(2, 0), "Speech v5");
  ASSERT_EQ(Caption(1, 3), "Needed for TTS5 install");
  EXPECT_FALSE(window->Check1[1]->isVisible());
  ClickBox(2);
  EXPECT_TRUE(window->Check1[1]->isVisible());
  EXPECT_EQ(window->Check1[1]->value(), 2) << "greyed: fetched as a dependency";
  EXPECT_EQ(Caption(1, 2), "19 KB");
  // Unticking must undo the dependency too: the installer's box and its size (20000 / 1024 = 19.5,
  // shown as 19 KB) both go.
  ClickBox(2);
  EXPECT_FALSE(window->Check1[1]->isVisible());
  EXPECT_EQ(Caption(1, 2), "");
}

TEST(UpdaterHelpers, FileTestsAndSettings) {
  QTemporaryDir dir;
  QFile(dir.path() + "/plain").open(QIODevice::WriteOnly);
  QFile(dir.path() + "/.hidden").open(QIODevice::WriteOnly);
  EXPECT_TRUE(LocalFileExists(dir.path() + "/plain"));
  EXPECT_TRUE(LocalFileExists("  " + dir.path() + "/plain  "));
  // In turn: an empty name, blanks only, a hidden file, a folder and a missing file.
  for (const QString& no : {QString(), QString("   "), dir.path() + "/.hidden", dir.path(), dir.path() + "/missing"})
    EXPECT_FALSE(LocalFileExists(no)) << no;
  DeleteLocalFile(dir.path() + "/missing");  // nothing to delete, nothing happens
  DeleteLocalFile(dir.path() + "/plain");
  EXPECT_FALSE(QFile::exists(dir.path() + "/plain"));

  // The store is one shared instance and the fixture's SetUp does not run here, so it needs its
  // own file before the first write.
  platform::RegistryStore::instance().setFile(dir.path() + "/registry.txt");
  // Three characters go in, the last a NUL, and two come back.
  RegWriteValue("Update Manager", "WithNul", QString("-1") + QChar(0));
  RegWriteValue("Update Manager", "Plain", "-1");
  EXPECT_EQ(RegReadValue("Update Manager", "WithNul", "x"), "-1");
  EXPECT_EQ(RegReadValue("Update Manager", "Plain", "x"), "-1");
  EXPECT_EQ(RegReadValue("Update Manager", "Missing", "x"), "x");
  EXPECT_EQ(SpeechItemCode("95"), "t4s");
  EXPECT_EQ(SpeechItemCode("XP"), "mmv");
  EXPECT_EQ(SpeechItemCode(GetWindowsKind()), "t5s");
}
