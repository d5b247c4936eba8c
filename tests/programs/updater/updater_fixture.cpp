/*
 * Gives each updater test a temporary home, a settings file, a download area to serve from and a
 * shell script in place of the installer, then drives the real window by mouse. SetUp must finish
 * before a window is opened, because the settings it writes name the area, the installer and the
 * installed game. A test serves a directory, opens the window and presses Start, then reads the
 * captions, the collected message boxes or the files the installer script left behind.
 */
#include "tests/programs/updater/updater_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/core/registry_store.h"
#include "platform/desktop/system_box.h"
#include "programs/updater/helpers.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"
#include "support/clickable_buttons.h"

using namespace updater;

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The condition is tested once more after the loop, so it may be called again after it has come
// true and should have no side effects.
bool PumpUntil(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

void UpdaterTest::SetUp() {
  // A test before may have ended the program (QCoreApplication::exit), which
  // makes every later modal loop return at once until the application's own
  // loop has run: it runs for a moment here.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  ResetUpdaterState();
  qputenv("XDG_DATA_HOME", (home() + "/data").toLocal8Bit());
  // The settings file where the game finds it with XDG_CONFIG_HOME at home()/config.
  platform::RegistryStore::instance().setFile(home() + "/config/Larkmoor Games/registry.txt");
  // Boxes are collected as "title|text" and answered at once. boxAnswer is read at each call, so a
  // test can change it midway.
  platform::SetSystemBoxResponder([this](const QString& text, const QString& title) {
    boxes << title + "|" + text;
    return boxAnswer;
  });
  SetConnectionProbe([this] { return connected; });
  SetStallLimit(1500);

  // The installer stand-in records its working folder, its arguments and the list.
  installerStandin = home() + "/bin/installer-standin";
  QDir().mkpath(home() + "/bin");
  QFile script(installerStandin);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script copies install.dat first, then writes its folder and arguments to given.tmp and
  // renames that to given.txt last. Whoever waits for given.txt therefore finds it whole, with
  // given.dat already there.
  script.write(("#!/bin/sh\ncp install.dat '" + home() +
                "/given.dat'\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + home() + "/given.tmp'\nmv '" +
                home() + "/given.tmp' '" + home() + "/given.txt'\n")
                   .toUtf8());
  script.close();
  QFile::setPermissions(installerStandin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  installerModuleBody =
      QByteArray("#!/bin/sh\n# the installer module of the download area\n") +
      ("cp install.dat '" + home() + "/given.dat'\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + home() +
       "/given.tmp'\nmv '" + home() + "/given.tmp' '" + home() + "/given.txt'\n")
          .toUtf8();

  // These writes must follow setFile() above, which decides where they are kept.
  RegWriteValue(kUpdaterKey, "DownloadArea", area.areaUrl());
  RegWriteValue(kUpdaterKey, "InstallerProgram", installerStandin);
  // This game is installed at build 71208.
  RegWriteValue("", "DefaultInstallPath", home() + "/install");
  RegWriteValue("Duravozo", "VersionNumber", "2008");
  RegWriteValue("Duravozo", "BuildNumber", "71208");
  QDir().mkpath(home() + "/install");
  QFile game(home() + "/install/duravozo");
  ASSERT_TRUE(game.open(QIODevice::WriteOnly));
}

// The window goes first, while its hooks are still in place. The probe and the responder capture
// this fixture, so they must be taken out before it is destroyed. The final pump runs its full 50
// ms, as its condition stays false.
void UpdaterTest::TearDown() {
  window.reset();
  SetConnectionProbe({});
  IgnoreNetworkWatcher(false);
  platform::SetSystemBoxResponder({});
  PumpUntil([] { return false; }, 50);
}

void UpdaterTest::ServeDirectory(const QList<QStringList>& records) {
  area.serve("updater6.con", DirectoryText(records));
}

// The bodies differ in letter and length, so a test can tell which file was fetched. Only five
// files are served; the other records name files the area does not hold.
void UpdaterTest::ServeStandardArea() {
  updaterBody = Body(30000, 'u');
  cardBackBody = Body(70000, 'c');
  gameFullBody = Body(150000, 'f');
  gameUpdateBody = Body(90000, 'g');
  area.serve("updater.exe", updaterBody);
  area.serve("installer.exe", installerModuleBody);
  area.serve("addons/adkpack.exe", cardBackBody);
  area.serve("cribbage/cbfull.exe", gameFullBody);
  area.serve("cribbage/cbupd.exe", gameUpdateBody);
  ServeDirectory({
      ItemRecord("Update Manager", "5.0", 501, "", "updater.exe", updaterBody, "installer.exe", installerModuleBody,
                 "upd"),
      ItemRecord("Card Back Add-On Pack", "1.0", 101, "addons/", "adkpack.exe", cardBackBody, "", {}, "adk"),
      ItemRecord("Windows Installer", "3.1", 301, "system/", "msi31.exe", Body(100, 'm'), "", {}, "msi"),
      ItemRecord("Duravozo", "2008", 71209, "cribbage/", "cbfull.exe", gameFullBody, "cbupd.exe", gameUpdateBody, "cb",
                 70000),
      ItemRecord("Voice Pack", "2.0", 202, "speech/", "wsp202.exe", Body(100, 'w'), "", {}, "wsp"),
      ItemRecord("Solitaire Deluxe", "1.0", 7, "games/", "sol.exe", Body(100, 's'), "", {}, "zz"),
      ItemRecord("Pegboard Classic", "1.0", 0, "games/", "peg.exe", Body(100, 'p'), "", {}, "adk"),
  });
}

bool UpdaterTest::Open(const QString& commandLine) {
  window = std::make_unique<OnUpd>();
  if (!window->Form_Load(commandLine)) return false;
  window->show();
  // Bounded, not timed: a busy machine took over the toolkit's five seconds.
  return QTest::qWaitForWindowExposed(window.get(), 60000);
}

void UpdaterTest::ClickMain() { ClickWhereDrawn(window->cmdMain); }

void UpdaterTest::ClickBox(int row) {
  // On the box itself, at the left of its caption, through the window as a player's click.
  QCheckBox* box = window->Check1[row];
  // The click goes to the native window, which exists once Open() has shown it, and Qt then finds
  // the widget at that point.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, box->mapTo(window.get(), QPoint(6, box->height() / 2)));
}

void UpdaterTest::ListStandardArea() {
  // A test that has served its own directory keeps it.
  if (!area.serves("updater6.con")) ServeStandardArea();
  ASSERT_TRUE(Open());
  ASSERT_EQ(window->cmdMain->text(), "Start");
  ClickMain();
  ASSERT_FALSE(Upd.Ended) << boxes.join("\n").toStdString();
}

// Call this before starting the work: the timer fires inside the event loop that the work runs.
// The action runs once, when the condition holds or after 10 seconds even if it does not.
void UpdaterTest::WhenDuringWork(std::function<bool()> condition, std::function<void()> action) {
  auto* timer = new QTimer(window.get());
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, condition, action] {
    if (!condition() && elapsed->elapsed() < 10000) return;
    // Stopped before the action, which may itself run an event loop; another tick would use the
    // deleted elapsed timer.
    timer->stop();
    timer->deleteLater();
    delete elapsed;
    action();
  });
  timer->start(10);
}

QString UpdaterTest::work() const { return home() + "/data/Larkmoor Games"; }
QString UpdaterTest::downloads() const { return work() + "/Downloads"; }

QStringList UpdaterTest::DownloadedNames() const {
  return QDir(downloads()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Sleeps without handling events, since the installer is a separate process. The first entry is
// its working folder, then its arguments; no record within the limit gives an empty list.
QStringList UpdaterTest::InstallerRecord(int limitMs) const {
  const QString record = home() + "/given.txt";
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(record) && t.elapsed() < limitMs) QThread::msleep(20);
  QFile f(record);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Does not wait, so call it after InstallerRecord has returned a record.
QByteArray UpdaterTest::InstalledList() const {
  QFile f(home() + "/given.dat");
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString UpdaterTest::StatusLine() const { return window->lblstatus->text(); }

// Columns are 0 name, 1 build, 2 size and 3 message; neither index is checked, so row must stay
// below kRowCount.
QString UpdaterTest::Caption(int row, int column) const {
  const std::array<QLabel*, kRowCount>* columns[] = {&window->lblName, &window->lblBuild, &window->lblSize,
                                                     &window->lblMess};
  return (*columns[column])[row]->text();
}
