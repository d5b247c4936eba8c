// Install: running games closed in order, the work list "install.dat" and
// the installer program started with it; the update manager's own update;
// the start-up for the command line and the two failures of the area.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "platform/core/registry_store.h"
#include "platform/desktop/single_instance.h"
#include "programs/updater/helpers.h"
#include "programs/updater/install_handover.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"
#include "programs/updater/version_directory.h"
#include "tests/programs/updater/updater_fixture.h"

using namespace updater;

TEST_F(UpdaterTest, InstallWritesTheWorkListAndStartsTheInstaller) {
  ListStandardArea();
  ClickBox(1);
  ClickBox(3);
  // The same button does both steps: this click retrieves the ticked rows, the next one, once the
  // button reads "Install", hands over to the installer.
  ClickMain();
  ASSERT_EQ(window->cmdMain->text(), "Install");
  ClickMain();

  EXPECT_TRUE(Upd.Ended);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(boxes.isEmpty()) << "no game runs: no box";
  const QStringList record = InstallerRecord();
  // The record begins with the folder the installer was started in, followed by its arguments; one
  // entry means no arguments.
  EXPECT_EQ(record, QStringList{work()}) << "started in the work folder, with no argument";
  QByteArray golden = FileBytes(QString(DURAVOZO_SOURCE_DIR) + "/tests/programs/updater/golden/install.dat");
  // The download folder differs from run to run, so the stored list has a marker where its path
  // belongs.
  golden.replace("<DOWNLOADS>", downloads().toUtf8());
  EXPECT_EQ(InstalledList(), golden);
  EXPECT_EQ(FileBytes(work() + "/install.dat"), golden);
}

TEST(InstallList, OrdinaryItemsTheWindowsInstallerAndPackagesInTheirOrder) {
  ItemTable items;
  // Fills a row with the fields the list is made from, as if its download had succeeded, so that
  // no window or server is needed.
  auto fetched = [&](int row, const QString& name, const QString& code, const QString& flag) {
    items[row].ItemName = name;
    items[row].ItemCode = code;
    items[row].PackageFlag = flag;
    items[row].LocalFile = "/w/Downloads/" + code + ".x";
    items[row].Downloaded = true;
  };
  fetched(1, "Speech Package", "t5s", "y");
  fetched(2, "Windows Installer", "msi", "n");
  fetched(3, "Duravozo", "cb", "n");
  // Has a name but is not marked Downloaded, so it must not appear in the list.
  items[4].ItemName = "Not fetched";
  QString error;
  // The rows stand as package, Windows Installer, game, but the list puts the Windows Installer
  // first and the row flagged "y" last. Each line holds a name, a file and arguments; of these
  // three only the game gets " /silent", and an END line closes the list.
  EXPECT_EQ(InstallListText(items, kShownRows, false, "/w", "cb", &error),
            "Windows Installer,/w/Downloads/msi.x,\r\n"
            "Duravozo,/w/Downloads/cb.x, /silent\r\n"
            "Speech Package,/w/Downloads/t5s.x,\r\n"
            "END,END,\r\n");
  // For a self-update the fetched rows are left out. The single entry starts the updater again
  // with "RERUN" joined to the game's code.
  EXPECT_EQ(InstallListText(items, kShownRows, true, "/w", "cb", &error),
            "LKRRERUN,/w/updater.exe, RERUNcb\r\nEND,END,\r\n");
  // A work folder whose path would break the list's fields is refused.
  EXPECT_TRUE(InstallListText(items, kShownRows, true, "/w,x", "cb", &error).isEmpty());
  // Fields are parted by commas without quoting, so this path would be read as the file "/home/a"
  // with "b/Downloads/cb.x" as its arguments. An empty text with an error set is the refusal.
  items[3].LocalFile = "/home/a,b/Downloads/cb.x";
  EXPECT_TRUE(InstallListText(items, kShownRows, false, "/w", "cb", &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(UpdaterTest, TheInstallerModuleIsFetchedCheckedAndRunOnlyWhenItMatches) {
  // No installer program in the settings: the area's module is used.
  RegWriteValue(kUpdaterKey, "InstallerProgram", "");
  ListStandardArea();
  ClickBox(1);
  ClickBox(3);
  ClickMain();
  // Two rows are ticked, yet the module is fetched once for the whole pass.
  EXPECT_EQ(area.requests.filter("GET /area/installer.exe").size(), 1) << "fetched once, before the first row";
  EXPECT_EQ(FileBytes(work() + "/installer.exe"), installerModuleBody);
  ASSERT_EQ(window->cmdMain->text(), "Install");
  ClickMain();
  EXPECT_TRUE(Upd.Ended);
  EXPECT_EQ(InstallerRecord(), QStringList{work()});
}

TEST_F(UpdaterTest, AnAlteredInstallerModuleIsNeverRun) {
  RegWriteValue(kUpdaterKey, "InstallerProgram", "");
  ServeStandardArea();
  // Put in place of the right module, while the directory still publishes the size and hash of the
  // real one.
  area.serve("installer.exe", "#!/bin/sh\necho not the published installer\n");
  ListStandardArea();
  ClickBox(3);
  ClickMain();
  EXPECT_FALSE(QFile::exists(work() + "/installer.exe"));
  EXPECT_FALSE(Upd.Items[3].Downloaded) << "the pass stops without its installer";
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes[0].startsWith("Download Refused|The download of \"Installer Module\" was refused."));
  EXPECT_NE(window->cmdMain->text(), "Install");
  // A module that changed after its check is not run at the hand-over either.
  QFile tampered(work() + "/installer.exe");
  ASSERT_TRUE(tampered.open(QIODevice::WriteOnly));
  tampered.write("#!/bin/sh\n");
  tampered.close();
  Upd.Items[3].Downloaded = false;
  // Called directly, since the window does not offer "Install" after the refused pass. The
  // hand-over has to check the module file again by itself.
  WriteInstallList();
  EXPECT_FALSE(Upd.Ended);
  EXPECT_TRUE(boxes.last().startsWith("Installation Not Started|The installer module is missing"));
  EXPECT_TRUE(InstallerRecord(300).isEmpty());
}

TEST_F(UpdaterTest, ASelfUpdateFetchesTheNewUpdateManagerAndHandsItOver) {
  ServeStandardArea();
  // Build 502 is one above this program's own 501, which is what makes the update manager offer to
  // replace itself before it looks at the game.
  QList<QStringList> records = {ItemRecord("Update Manager", "5.1", 502, "", "updater.exe", updaterBody,
                                           "installer.exe", installerModuleBody, "upd"),
                                ItemRecord("Duravozo", "2008", 71209, "cribbage/", "cbfull.exe", gameFullBody,
                                           "cbupd.exe", gameUpdateBody, "cb", 70000)};
  ServeDirectory(records);
  ASSERT_TRUE(Open());
  ClickMain();
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes[0], "Update Manager|Update Manager needs to be updated.\r\n\r\nOK to proceed?");
  EXPECT_TRUE(Upd.Ended);
  // The new program is stored under another name beside the running one; putting it in place is
  // left to the installer, which is told so by "nup".
  EXPECT_EQ(FileBytes(work() + "/newupd.exe"), updaterBody);
  EXPECT_EQ(InstallerRecord(), (QStringList{work(), "nup"}));
  EXPECT_EQ(InstalledList(), ("LKRRERUN," + work() + "/updater.exe, RERUNcb\r\nEND,END,\r\n").toUtf8());
  EXPECT_EQ(RegReadValue(kUpdaterKey, "NewUpdaterSize", ""), QString::number(updaterBody.size()));
  // A SHA-256 hash has 32 bytes, written as 64 hex digits.
  EXPECT_EQ(RegReadValue(kUpdaterKey, "NewUpdaterSHA256", "").size(), 64);
  EXPECT_FALSE(area.requests.contains("GET /area/cribbage/cbupd.exe")) << "nothing else is fetched";
}

TEST_F(UpdaterTest, TheOwnBuildAsksNothingAndADeclinedSelfUpdateEnds) {
  ListStandardArea();
  EXPECT_TRUE(boxes.isEmpty()) << "build 501 is this program's own";
  // The first half leaves a window and a filled state behind; both go, so that Open starts as a
  // new program would.
  window.reset();
  ResetUpdaterState();
  ServeStandardArea();
  QList<QStringList> records = {ItemRecord("Update Manager", "5.1", 502, "", "updater.exe", updaterBody,
                                           "installer.exe", installerModuleBody, "upd")};
  ServeDirectory(records);
  // Must be set before the click, because the question comes up and is answered inside ClickMain.
  boxAnswer = 1;  // No
  ASSERT_TRUE(Open());
  ClickMain();
  EXPECT_TRUE(Upd.Ended);
  EXPECT_FALSE(QFile::exists(work() + "/newupd.exe"));
}

TEST_F(UpdaterTest, TheAreasFailuresEndTheProgramWithTheirBox) {
  struct Case {
    const char* what;
    QByteArray directory;
    int status;
    QString areaUrl;
    QString box;
  };
  const QString closed =
      "Download Area Closed|The Larkmoor Games download area is being updated.\r\n\r\nPlease try again later.";
  const QString notFound =
      "Download Area Not Found|Could not access the Larkmoor Games download area.\r\n\r\nPlease try again later.";
  // The area at a port where nobody listens.
  AreaServer gone;
  gone.setListening(false);
  // The content decides, not the HTTP status: a 404 with a page counts as closed because its first
  // field is not "Live", while a 404 with nothing in it counts as not found.
  const QList<Case> cases = {
      {"another first field", "Closed\r\n", 200, area.areaUrl(), closed},
      // The server's own page in place of the directory: its first field is not "Live".
      {"an error page", "<html><body><h1>Not Found</h1></body></html>", 404, area.areaUrl(), closed},
      {"an error page of the server's", "<html><body>Service Unavailable</body></html>", 503, area.areaUrl(), closed},
      {"an empty directory", "", 200, area.areaUrl(), notFound},
      {"an error without a page", "", 404, area.areaUrl(), notFound},
      {"no answer at all", "Live\r\n", 200, gone.areaUrl(), notFound},
  };
  for (const Case& c : cases) {
    ResetUpdaterState();
    window.reset();
    boxes.clear();
    area.serve("updater6.con", c.directory).status = c.status;
    // In the last case a good directory is still served by the running server, but this address
    // points elsewhere, so the outcome shows that nothing answered.
    RegWriteValue(kUpdaterKey, "DownloadArea", c.areaUrl);
    ASSERT_TRUE(Open());
    ClickMain();
    EXPECT_EQ(boxes, QStringList{c.box}) << c.what;
    EXPECT_TRUE(Upd.Ended) << c.what;
  }
}

// Only the first kDirectoryLimit characters of the directory are fetched,
// and the reader sees the file end there: a record cut before its last field
// makes the area not found; a cut in a record's last field, or right after
// its line end, ends the list with that record.
TEST_F(UpdaterTest, ADirectoryLongerThanItsLimitEndsWhereTheLimitCutsIt) {
  const QString notFound =
      "Download Area Not Found|Could not access the Larkmoor Games download area.\r\n\r\nPlease try again later.";
  // Builds a record's line with quoted fields. Latin-1 gives one byte per character, so the sizes
  // worked out below count characters and bytes alike.
  auto line = [](const QStringList& record) {
    QStringList quoted;
    for (const QString& field : record) quoted << "\"" + field + "\"";
    return quoted.join(',').toLatin1() + "\r\n";
  };
  ServeStandardArea();
  const QStringList cardBacks =
      ItemRecord("Card Back Add-On Pack", "1.0", 101, "addons/", "adkpack.exe", cardBackBody, "", {}, "adk");
  const QStringList game = ItemRecord("Duravozo", "2008", 71209, "cribbage/", "cbfull.exe", gameFullBody, "cbupd.exe",
                                      gameUpdateBody, "cb", 70000);
  const QStringList voices =
      ItemRecord("Voice Pack", "2.0", 202, "speech/", "wsp202.exe", Body(100, 'w'), "", {}, "wsp");
  const QByteArray head = DirectoryText({cardBacks});
  // Places in a record counted from 0, so kLast is the seventeenth field.
  constexpr int kNote = 6, kLast = 16;
  struct Case {
    const char* what;
    int longField;        // the game's field that reaches past the limit
    bool endsAtTheLimit;  // its line ends exactly at the limit instead
    bool listed;
  } cases[] = {
      {"cut in the last field", kLast, false, true},
      {"cut right after a record", kLast, true, true},
      {"cut before the last field", kNote, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetUpdaterState();
    window.reset();
    boxes.clear();
    QStringList cut = game;
    // A field as long as the whole limit, with the head in front of it, is certain to be cut
    // somewhere inside.
    cut[c.longField] = QString(int(kDirectoryLimit), 'x');
    if (c.endsAtTheLimit) {
      // Emptied first, so that line(cut) measures the rest of the line with its quotes, commas and
      // line end. The field then takes what is left: with a limit of 1000, a head of 300 and 200
      // for the rest, it would get 500 characters.
      cut[c.longField].clear();
      cut[c.longField] = QString(int(kDirectoryLimit - head.size() - line(cut).size()), 'x');
      ASSERT_EQ(head.size() + line(cut).size(), kDirectoryLimit);
    }
    // The voice record lies wholly past the limit; if it were read, it would fill row 2.
    area.serve("updater6.con", head + line(cut) + line(voices));
    ASSERT_TRUE(Open());
    ClickMain();
    if (!c.listed) {
      EXPECT_EQ(boxes, QStringList{notFound});
      EXPECT_TRUE(Upd.Ended);
      // The program has ended in this case, so there are no rows to look at.
      continue;
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n");
    ASSERT_FALSE(Upd.Ended);
    EXPECT_EQ(window->lblName[1]->text(), "Card Back Add-On Pack");
    // The game is the second record but stands in row 3: a row does not follow from the order in
    // the directory.
    EXPECT_EQ(window->lblName[3]->text(), "Duravozo") << "the record the limit cut is read";
    EXPECT_TRUE(Upd.Items[2].ItemName.isEmpty()) << "nothing after the limit is read";
  }
}

TEST_F(UpdaterTest, WithoutADownloadAreaSetTheAreaIsNotFound) {
  RegWriteValue(kUpdaterKey, "DownloadArea", "");
  ASSERT_TRUE(Open());
  ClickMain();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Download Area Not Found|"));
  EXPECT_TRUE(area.requests.isEmpty()) << "no address is built in";
}

TEST_F(UpdaterTest, TheCommandLineChoosesTheGameOrEndsTheProgram) {
  struct Case {
    QString line;
    bool starts;
  };
  // Spaces around the code are dropped, but case counts: "CB" is refused, and so is "rerUNcb",
  // though "RERUNcb" starts the program in the test below.
  for (const Case& c :
       QList<Case>{{"cb", true}, {"  cb  ", true}, {"CB", false}, {"rerUNcb", false}, {"", false}, {"xx", false}}) {
    ResetUpdaterState();
    // Deleted in each round, so the values read afterwards were written by this Form_Load and not
    // by the one before.
    platform::RegistryStore::instance().deleteKey("Software\\Larkmoor Games\\Update Manager");
    window = std::make_unique<OnUpd>();
    EXPECT_EQ(window->Form_Load(c.line), c.starts) << c.line;
    // The program's own values are written in every case.
    EXPECT_EQ(RegReadValue(kUpdaterKey, "VersionNumber", ""), "5.0");
    EXPECT_EQ(RegReadValue(kUpdaterKey, "BuildNumber", ""), "501");
    EXPECT_TRUE(RegReadValue(kUpdaterKey, "RunPath", "").endsWith('/'));
  }
}

TEST_F(UpdaterTest, ARerunStartsTheCheckAtTheFirstActivation) {
  ServeStandardArea();
  ASSERT_TRUE(Open("RERUNcb"));
  // No button is pressed here; the check starts from the window's activation, so the event loop
  // has to run until the list is ready.
  ASSERT_TRUE(PumpUntil([this] { return StatusLine() == "Ready.  Select items to retrieve."; }));
  EXPECT_FALSE(window->cmdMain->isVisible());
  EXPECT_EQ(Caption(3, 3), "This is a newer version");
}

TEST_F(UpdaterTest, OfflineTheConnectButtonWaitsForTheConnectionAndGoesOn) {
  ServeStandardArea();
  // Set before Open, because the caption and status line checked next are settled while the window
  // opens.
  connected = false;
  ASSERT_TRUE(Open());
  EXPECT_EQ(window->cmdMain->text(), "Connect");
  EXPECT_EQ(StatusLine(), "Not connected to Internet");
  EXPECT_TRUE(window->desclab->text().startsWith(
      "Online Update will ensure that you have the very latest version of Duravozo, and will check"));
  QString waiting;
  // ClickMain does not return until the connection is there, so the flag has to change from inside
  // the wait, once the window says that it is waiting.
  WhenDuringWork([this] { return StatusLine() == "Initiating Internet connection..."; },
                 [&, this] {
                   waiting = StatusLine();
                   connected = true;
                 });
  ClickMain();
  EXPECT_EQ(waiting, "Initiating Internet connection...");
  EXPECT_EQ(window->cmdMain->text(), "Start");
  EXPECT_EQ(StatusLine(), "Ready.  Select items to retrieve.") << "the check runs without a second click";
}

// Without a network watcher (a computer without NetworkManager) the download
// area itself tells whether the computer is connected: while the area
// cannot be reached the window offers "Connect", and "Connect" goes on by
// itself once the area answers.
TEST_F(UpdaterTest, WithoutANetworkWatcherTheAreaItselfTellsTheConnection) {
  // Takes away the fixture's own answer about the connection; with the network watcher ignored as
  // well, whether the area can be reached is what decides.
  SetConnectionProbe({});
  IgnoreNetworkWatcher(true);
  ServeStandardArea();
  area.setListening(false);
  ASSERT_TRUE(Open());
  EXPECT_EQ(StatusLine(), "Not connected to Internet");
  EXPECT_EQ(window->cmdMain->text(), "Connect");
  EXPECT_TRUE(window->cmdMain->isVisible());
  QString waiting;
  WhenDuringWork([this] { return StatusLine() == "Initiating Internet connection..."; },
                 [&, this] {
                   waiting = StatusLine();
                   // The server comes up while the updater waits, and the wait has to notice it
                   // without another click.
                   area.setListening(true);
                 });
  ClickMain();
  EXPECT_EQ(waiting, "Initiating Internet connection...");
  EXPECT_EQ(StatusLine(), "Ready.  Select items to retrieve.") << "the check runs once the area answers";
  // HEAD asks whether the directory is there without having its content sent.
  EXPECT_TRUE(area.requests.contains("HEAD /area/updater6.con")) << area.requests.join(", ").toStdString();

  // An area that answers at the start offers "Start" at once.
  window.reset();
  ResetUpdaterState();
  ASSERT_TRUE(Open());
  EXPECT_EQ(StatusLine(), "Internet connection open");
  EXPECT_EQ(window->cmdMain->text(), "Start");
}

TEST_F(UpdaterTest, ClosingTheWindowDeletesTheWorkFileAndEnds) {
  ASSERT_TRUE(Open());
  // Nothing has been retrieved, so the test makes the folder and the work file itself; closing the
  // window must delete a file it finds there.
  QDir().mkpath(work());
  QFile con(work() + "/updater2.con");
  ASSERT_TRUE(con.open(QIODevice::WriteOnly));
  con.close();
  window->close();
  EXPECT_FALSE(QFile::exists(work() + "/updater2.con"));
  EXPECT_TRUE(Upd.Ended);
}

TEST_F(UpdaterTest, ARunningGameIsAskedToCloseAndClosesInOrder) {
  // The real game, on the same settings and runtime folder as this test.
  RegWriteValue("Duravozo", "FirstRun", "0");
  RegWriteValue("Duravozo\\Player", "ShowTipOfTheDay", "0");  // no tip of the day waits either
  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home());
  env.insert("XDG_CONFIG_HOME", home() + "/config");
  env.insert("XDG_DATA_HOME", home() + "/data");
  // Qt's offscreen platform lets the game run without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  game.setProcessEnvironment(env);
  game.start(QString(DURAVOZO_BIN_DIR) + "/duravozo", {});
  ASSERT_TRUE(game.waitForStarted(5000));
  // The close request should meet a game that is fully up, so the test waits for the run state the
  // game writes to the shared settings.
  ASSERT_TRUE(PumpUntil([] { return RegReadValue("", "RunState", "") == "2"; }, 30000)) << "the game started";
  const SuiteGame* duravozo = FindSuiteGame("cb");
  ASSERT_TRUE(GameIsRunning(*duravozo));

  ListStandardArea();
  ClickBox(3);
  ClickMain();
  ASSERT_EQ(window->cmdMain->text(), "Install");
  ClickMain();

  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes[0],
            "Must Close Running Programs|The following program(s) must be closed now:\r\n\r\n     Duravozo\r\n\r\n"
            "You may close them yourself before pressing \"OK\",\r\notherwise they will be closed automatically.");
  // Waits with the event loop running, so this process goes on serving its own events while the
  // game shuts down.
  EXPECT_TRUE(PumpUntil([&] { return game.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0);
  EXPECT_FALSE(GameIsRunning(*duravozo));
  // Together with exit code 0, this shows that the game went through its own closing steps and was
  // not killed.
  EXPECT_EQ(RegReadValue("Duravozo", "LastExitOK", ""), "-1") << "a normal end";
  EXPECT_TRUE(Upd.Ended);
  EXPECT_EQ(InstallerRecord(), QStringList{work()});
}

TEST_F(UpdaterTest, AGameThatDoesNotCloseInTimeHoldsBackTheInstall) {
  // A copy that holds the game's lock but never answers the close.
  platform::SingleInstance stubborn("LKRDURAVOZO");
  // Lives in this process and has no onClose set, so the request to close changes nothing and the
  // lock stays held.
  ASSERT_TRUE(stubborn.acquire());
  // Cuts the wait for the game from 60000 ms to 300, or the test would last a minute.
  SetGameCloseLimit(300);
  ListStandardArea();
  ClickBox(3);
  ClickMain();
  ClickMain();
  // Put back before the first ASSERT, which could leave the test early and pass the short limit on
  // to later tests.
  SetGameCloseLimit(60000);
  // The first box asks for the game to be closed, the second reports that it did not close.
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(
      boxes[1],
      "Must Close Running Programs|Duravozo did not close.\r\n\r\nPlease close it, then press \"Install\" again.");
  EXPECT_FALSE(Upd.Ended);
  EXPECT_EQ(window->cmdMain->text(), "Install");
  EXPECT_TRUE(window->cmdMain->isVisible());
  EXPECT_FALSE(QFile::exists(work() + "/install.dat"));
  stubborn.release();
  // The files fetched before are still ready, so once the lock is free the same button carries the
  // install through.
  ClickMain();
  EXPECT_TRUE(Upd.Ended);
  EXPECT_EQ(InstallerRecord(), QStringList{work()});
}

TEST_F(UpdaterTest, TheHelpButtonOpensTheUpdateManagersHelpPage) {
  qputenv("DURAVOZO_DATA_DIR", QByteArray(DURAVOZO_DATA_DIR));
  ASSERT_TRUE(Open());
  QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
  // The help page is a dialog owned by the updater's window, so it can be found among the window's
  // children.
  const QList<QDialog*> shown = window->findChildren<QDialog*>();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->windowTitle(), "Duravozo Help");
  EXPECT_TRUE(boxes.isEmpty());
  // This folder is not created here, so the second click finds no help and must say so in a box.
  qputenv("DURAVOZO_DATA_DIR", QByteArray(home().toUtf8() + "/no-data"));
  QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Duravozo - No Help Facility|Your system is not configured to use Duravozo's"));
  qunsetenv("DURAVOZO_DATA_DIR");
}

TEST_F(UpdaterTest, TheProgramStartsForTheGameAndEndsAtOnceForAnyOtherCode) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home());
  env.insert("XDG_CONFIG_HOME", home() + "/config");
  env.insert("XDG_DATA_HOME", home() + "/data");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString program = QString(DURAVOZO_BIN_DIR) + "/updater";

  QProcess other;
  other.setProcessEnvironment(env);
  other.start(program, {"xx"});
  // The program has to end by itself; no window may stay open for a code it does not know.
  ASSERT_TRUE(other.waitForFinished(10000));
  EXPECT_EQ(other.exitCode(), 0);
  EXPECT_EQ(RegReadValue(kUpdaterKey, "BuildNumber", ""), "501") << "its own values are written first";
  EXPECT_EQ(RegReadValue(kUpdaterKey, "RunPath", ""), QString(DURAVOZO_BIN_DIR) + "/");

  QProcess forGame;
  forGame.setProcessEnvironment(env);
  forGame.start(program, {"cb"});
  ASSERT_TRUE(forGame.waitForStarted(5000));
  // Running out of time is the good outcome here: the program is still there after 1500 ms.
  EXPECT_FALSE(forGame.waitForFinished(1500)) << "its window waits for the user";
  forGame.terminate();
  // The process is waited for after terminate, so that it is not still running when its QProcess
  // is destroyed.
  forGame.waitForFinished(5000);
}
