/*
 * Follows the start of the game from the check for missing files to the visible main window. The
 * start-up log serves as the record of which steps ran and in what order. A failed start leaves
 * the log behind, while a successful one removes it once events are processed, so a test must read
 * the log before it lets the event loop run.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>

#include "app/app_state.h"
#include "app/entry.h"
#include "app/message_box.h"
#include "platform/registry_store.h"
#include "settings/options_ini.h"
#include "settings/registry.h"
#include "tests/support/test_support.h"
#include "window/main_form.h"

namespace {

class StartUp : public GameTest {
 protected:
  // Adds the files asked for but removes none, so a case that needs a file absent has to start
  // from cleared folders. The sheets are copies of the real pictures; the server program is a
  // two-character stub with the owner's execute permission.
  void Install(bool cards, bool buttons, bool forum) {
    if (cards) touch(CardSheetFile(), readAll(QString(DURAVOZO_DATA_DIR) + "/Cards/Images/standard-sheet2.png"));
    if (buttons) touch(ButtonSheetFile(), readAll(QString(DURAVOZO_DATA_DIR) + "/Cards/allbutts.png"));
    if (forum) {
      touch(ForumServerProgram(), "#!");
      QFile::setPermissions(ForumServerProgram(), QFile::ReadOwner | QFile::ExeOwner);
    }
  }
  // Each log line ends in a line break, which leaves an empty piece after the last one; skipping
  // empty parts drops it.
  static QStringList LogLines() {
    return QString::fromUtf8(readAll(StartupLogPath())).split("\r\n", Qt::SkipEmptyParts);
  }
};

TEST_F(StartUp, TheInstallationCheckNamesWhatIsMissing) {
  // The result is a sum: 1 for the pictures and 2 for the forum server, so 3 means both. The card
  // and button sheets share the 1, and either one missing is enough to give it.
  struct Case {
    bool cards, buttons, forum;
    int missing;
  } cases[] = {{true, true, true, 0},
               {false, false, true, 1},
               {true, false, true, 1},
               {true, true, false, 2},
               {false, true, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cards << c.buttons << c.forum);
    // Files from the case before would otherwise still be there and hide what this case leaves
    // out.
    QDir(App.InstallFolder).removeRecursively();
    QDir(App.ProgramFolder).removeRecursively();
    Install(c.cards, c.buttons, c.forum);
    EXPECT_EQ(MissingInstallFiles(), c.missing);
  }
  const QString both = InstallErrorText(3);
  EXPECT_TRUE(
      both.startsWith("Critical installation files are missing:\r\n    - The card and/or button images.\r\n"
                      "    - The online forum server communicator.\r\n\r\n"));
  EXPECT_TRUE(both.endsWith("You will need to reinstall accordingly."));
  EXPECT_FALSE(InstallErrorText(2).contains("card and/or button"));
}

TEST_F(StartUp, AMissingFileShowsTheInstallationErrorAndEndsInOrder) {
  Install(true, true, false);
  // Comes back to its caller after the message; the end of the game shows in ShutdownComplete, not
  // in the process exiting.
  CheckInstallOK();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Duravozo Installation Error - Cannot Proceed|Critical installation files"));
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(StartUp, LogitAppendsLinesAndIgnoresAnUnwritableFolder) {
  Logit("one");
  Logit("two");
  EXPECT_EQ(readAll(StartupLogPath()), "one\r\ntwo\r\n");
  // StartupLogPath() follows this folder, so the check below looks in the new place and proves
  // that Logit does not create missing folders.
  App.UserFilesFolder = root() + "/no/such/folder";
  Logit("lost");  // nothing happens
  EXPECT_FALSE(QFile::exists(StartupLogPath()));
}

TEST_F(StartUp, SystemFactsGiveTwipsAtTheScreensResolution) {
  GetSysDetails();
  EXPECT_GT(App.TwipsPerPixelX, 0);
  // 15 twips per pixel is 96 dots per inch (1440 / 96), where the scale is 1. At 192 dots per inch
  // it would be 7.5 / 15 = 0.5.
  EXPECT_FLOAT_EQ(App.TwipScaleX, App.TwipsPerPixelX / 15.0f);
  EXPECT_EQ(WindowsVersion(), QSysInfo::prettyProductName());
  EXPECT_TRUE(GetWindowsDir().endsWith('/'));
}

TEST_F(StartUp, AFailedStartLeavesTheLogWithItsFirstLines) {
  // Leaving out the forum server alone is enough to make the start fail.
  Install(true, true, false);
  MainForm form;
  form.Form_Load();
  EXPECT_TRUE(App.ShutdownComplete);
  const QStringList lines = LogLines();
  // Stops here if the log is too short; only the first five lines are compared, so later ones are
  // left open.
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.mid(0, 5), (QStringList{"Build 71208", "System " + QSysInfo::prettyProductName(),
                                          "Getting System Details", "Checking Fonts", "Main Loaded"}));
}

TEST_F(StartUp, ASuccessfulStartLeavesNoLogAndWritesTheStartValues) {
  // The whole card folder is copied, both sheets with it, so Install() has only the forum server
  // to add.
  CopyTree(QString(DURAVOZO_DATA_DIR) + "/Cards", App.InstallFolder + "/Cards");
  Install(false, false, true);
  LegacySaveSetting("Duravozo", "Duravozo", "LastPlayer", "Andy");  // from an earlier version
  // Two players: the last one is taken up again without asking.
  touch(App.UserFilesFolder + "/andy.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(App.UserFilesFolder + "/player.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  // The first run's welcome is answered "Skip": the tutorial is not wanted here.
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return text.startsWith("As this is the first time") ? 1 : 0;
  });
  MainForm form;
  form.Form_Load();
  EXPECT_TRUE(App.ContinueMode);
  // Every step in its order, up to the point where the window is shown.
  EXPECT_EQ(LogLines(), (QStringList{"Build 71208",
                                     "System " + QSysInfo::prettyProductName(),
                                     "Getting System Details",
                                     "Checking Fonts",
                                     "Main Loaded",
                                     "Displaying Intro Splash",
                                     "Checking Registry",
                                     "Writing Registry Start Info",
                                     "Checking Help File",
                                     "Setting Game Menu",
                                     "Examining Download Area",
                                     "Checking Card Images",
                                     "Defining Help Type",
                                     "Checking AutoResume",
                                     "Setting Inital Colors",
                                     "Setting Window Dimensions",
                                     "Loading Card Images",
                                     "Checking Safe Mode Status",
                                     "Initializing Player",
                                     "Examining Registry...",
                                     "Seeking Speech Engines",
                                     "Checking Speech Recognition",
                                     "Reading Preferences",
                                     "Loading Button Images",
                                     "Setting Mousepointer",
                                     "Preparing Main Window",
                                     "Displaying Main Window"}));
  // Still 1 because the start is not finished when Form_Load returns; it becomes 2 after the
  // events below.
  EXPECT_EQ(RegistryRead("", "RunState", "").toString(), "1") << "starting";
  EXPECT_EQ(RegistryRead("", "CheckSprec", "").toString(), "1") << "the recognizer's probe finished";
  // The rest of the start runs from the event loop. The limit of three seconds lets a start that
  // never finishes fail at the checks below instead of hanging the test.
  QElapsedTimer t;
  t.start();
  while (QFile::exists(StartupLogPath()) && t.elapsed() < 3000) QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(StartupLogPath()));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Duravozo by Larkmoor Games");
  EXPECT_EQ(RegistryRead("Duravozo", "VersionNumber", "").toString(), "2008");
  EXPECT_EQ(RegistryRead("Duravozo", "BuildNumber", "").toString(), "71208");
  EXPECT_EQ(RegistryRead("", "RunState", "").toString(), "2");
  EXPECT_EQ(RegistryRead("Duravozo", "LastPlayer", "").toString(), "Andy") << "carried over from the old settings";
}

}  // namespace
