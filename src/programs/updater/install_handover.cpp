/*
 * Hands the downloaded items over to a separate installer program and ends the updater. Running
 * games are dealt with by CloseRunningGame, which either notes them for the user or asks them to
 * close and waits. WriteInstallList then builds the work list, checks the files and the installer,
 * writes the list and starts the installer. A failure on that path goes through one function that
 * reports it, brings the main window back and offers the installation again.
 */
#include "programs/updater/install_handover.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include "platform/core/file_check.h"
#include "platform/core/safe_write.h"
#include "platform/desktop/single_instance.h"
#include "platform/desktop/system_box.h"
#include "programs/updater/helpers.h"
#include "programs/updater/main_window.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {

// In milliseconds; a game still running after this time makes CloseRunningGame give up with false.
int gGameCloseLimitMs = 60000;

// Commas part the fields of the list and line ends part its entries, so a field holding either
// would be read as something else.
bool BreaksListFormat(const QString& field) {
  return field.contains(',') || field.contains('\r') || field.contains('\n');
}

// Tells the user why nothing was handed over and lets the work go on.
void HandOverFailed(const QString& text) {
  platform::SystemBox(text, "Installation Not Started", platform::BoxIcon::Warning);
  SetStatusLine("Installation not started.");
  if (OnUpd* w = MainWindow()) {
    w->show();
    w->OfferMainCommand("Install");
  }
}

}  // namespace

void SetGameCloseLimit(int ms) { gGameCloseLimitMs = ms; }

bool GameIsRunning(const SuiteGame& game) {
  return platform::SingleInstance(QString::fromLatin1(game.instanceName)).runningCopyAnswers();
}

// True does not always mean that the game has ended: with close false its title is only added to
// the list of games to close. An unknown code or a game that is not running also gives true.
bool CloseRunningGame(const QString& code, bool close) {
  const SuiteGame* game = FindSuiteGame(code);
  if (!game || !GameIsRunning(*game)) return true;
  const QString title = QString::fromLatin1(game->titleName);
  if (!close) {
    Upd.CloseList += "\r\n     " + title;
    return true;
  }
  SetStatusLine("Closing down " + title);
  RegWriteValue(QString::fromLatin1(game->keyName), "LastExitOK", "-1");
  // The game is asked through its own instance socket and closes in order,
  // saving what it would save at the end of a session; it has ended when its
  // lock is free and its process gone.
  const platform::SingleInstance instance(QString::fromLatin1(game->instanceName));
  // Taken before the request, because once the game has let go of its lock the holder can no
  // longer be asked for.
  const qint64 pid = instance.holderProcessId();
  instance.askRunningCopyToClose();
  QElapsedTimer waited;
  waited.start();
  // Both tests are needed, since the lock can be free while the process is still finishing.
  // Pumping events keeps the windows alive and lets Upd.Ended change during the wait.
  while (GameIsRunning(*game) || platform::SingleInstance::processAlive(pid)) {
    if (Upd.Ended) return false;
    if (waited.elapsed() > gGameCloseLimitMs) return false;
    PumpEvents(100);
  }
  return true;
}

// Returns an empty text only when an entry is refused; with nothing downloaded the list still has
// its END line. WriteInstallList relies on this to tell failure from success.
QString InstallListText(const ItemTable& items, int itemCount, bool selfUpdate, const QString& workFolder,
                        const QString& gameCode, QString* error) {
  QStringList lines;
  auto add = [&](const QString& a, const QString& b, const QString& c) {
    if (BreaksListFormat(a) || BreaksListFormat(b) || BreaksListFormat(c)) {
      if (error) *error = "This entry cannot be written to the work list:\r\n     " + a + "  " + b;
      return false;
    }
    lines << a + "," + b + "," + c;
    return true;
  };
  if (selfUpdate) {
    if (!add("LKRRERUN", workFolder + "/updater.exe", " RERUN" + gameCode)) return QString();
  } else {
    // Rows flagged "y" go in the second pass, so they follow all the others while each group keeps
    // its table order. Rows count from 1.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 1; i <= itemCount; ++i) {
        const ItemRow& row = items[i];
        if (!row.Downloaded || (row.PackageFlag == "y") != (pass == 1)) continue;
        // A first-pass row "Cards" with the file /d/cards.exe becomes "Cards,/d/cards.exe,
        // /silent"; the item "msi" and the second pass get an empty third field.
        const QString switches = pass == 0 && row.ItemCode != "msi" ? " /silent" : "";
        if (!add(row.ItemName, row.LocalFile, switches)) return QString();
      }
    }
  }
  lines << "END,END,";
  return lines.join("\r\n") + "\r\n";
}

void WriteInstallList() {
  const QString folder = WorkFolder();
  const QString listFile = folder + "/install.dat";
  // The old list goes first, so that a hand-over that stops early does not leave it behind as if
  // it were current.
  DeleteLocalFile(listFile);
  PumpEvents(0);
  QString error;
  const QString text = InstallListText(Upd.Items, Upd.ItemCount, Upd.SelfUpdate, folder, Upd.ThisGameCode, &error);
  if (text.isEmpty()) {
    HandOverFailed(error);
    return;
  }
  // Every file named in the list is checked once more just before the
  // hand-over: nothing that changed since its download is installed.
  for (int i = 1; i <= Upd.ItemCount && !Upd.SelfUpdate; ++i) {
    const ItemRow& row = Upd.Items[i];
    if (row.Downloaded && !platform::FileMatchesCheck(row.LocalFile, row.ExpectedCheck)) {
      HandOverFailed("The downloaded file of \"" + row.ItemName + "\" has changed since it was checked:\r\n     " +
                     row.LocalFile + "\r\n\r\nPlease retrieve it again.");
      return;
    }
  }
  const QString installer = InstallerProgram();
  if (InstallerIsFetched()) {
    if (!platform::FileMatchesCheck(installer, Upd.InstallerCheck)) {
      HandOverFailed("The installer module is missing or is not the published one:\r\n     " + installer);
      return;
    }
    // A fetched module becomes executable only after its check has matched, and the test below
    // needs that permission.
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QFileInfo program(installer);
  if (!program.isAbsolute() || !program.isFile() || !program.isExecutable()) {
    HandOverFailed("The installer program cannot be found:\r\n     " + installer);
    return;
  }
  if (const platform::WriteResult written = platform::WriteFileWhole(listFile, text.toLatin1()); !written) {
    HandOverFailed("The work list could not be written (" + written.reason() + "):\r\n     " + listFile);
    return;
  }
  if (OnUpd* w = MainWindow()) w->hide();
  PumpEvents(0);
  // The argument "nup" goes along only with a self-update, whose list holds the single rerun
  // entry.
  const QStringList args = Upd.SelfUpdate ? QStringList{"nup"} : QStringList{};
  // Started detached, so the installer lives on when the updater ends right after.
  if (!QProcess::startDetached(installer, args, folder)) {
    HandOverFailed("The installer program could not be started:\r\n     " + installer);
    return;
  }
  EndUpdater(0);
}

}  // namespace updater
