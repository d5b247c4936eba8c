/*
 * Opens documents through the desktop, and starts, waits for and ends other programs. LaunchText
 * asks CanRunFile for a reader, then hands the file to LaunchFile or to the game's own viewer.
 * Programs run either in a local QProcess that RunProgWait blocks on, or through
 * StartWatchedProgram, whose handle EndShelledProcess can end later.
 */
#include "app/programs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "app/message_box.h"
#include "app/program_control.h"
#include "app/waits.h"

QString CanRunFile(const QString& file) {
  return Trap<QString>(Loc("General:CanRunFile", file), QString(), [&]() -> QString {
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty()) return QString();
    const QString mime = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess query;
    query.start(xdgMime, {"query", "default", mime});
    // A query that failed to start also lands here. After kill, the short wait collects the ended
    // process before its QProcess is destroyed.
    if (!query.waitForFinished(5000)) {
      query.kill();
      query.waitForFinished(1000);
      return QString();
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  });
}

int LaunchFile(const QString& file) {
  return Trap<int>(Loc("General:LaunchFile", file), 0, [&] {
    // A text containing "://" skips the check on disk; other names are made absolute, since a file
    // URL needs the full path.
    const bool isAddress = file.contains("://");
    if (!isAddress && !QFileInfo::exists(file)) return kShellFileNotFound;
    const QUrl url = isAddress ? QUrl(file) : QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    return Control().OpenDocument(url) ? kShellOpened : kShellNoAssociation;
  });
}

bool LaunchText(const QString& file) {
  try {
    // A file that is not there cannot be opened at all: the caller says so.
    if (!QFileInfo(file).isFile()) return false;
    if (!CanRunFile(file).isEmpty()) {
      LaunchFile(file);
    } else if (!Control().ShowTextFile(file)) {
      ShowMessage("Cannot locate associated reader for txt files.", 2, "OK", "", "", "", 1,
                  "Duravozo - Cannot Display TXT File");
    }
    // True means that the file was there, even when no reader could show it.
    return true;
  } catch (...) {
    return false;
  }
}

int RunProgWait(const QString& program, const QStringList& args, bool wait, int waitLimitMs) {
  return Trap<int>(Loc("General:RunProgWait", program + " " + args.join(' '), wait), 0, [&] {
    if (!wait) {
      QProcess* process = StartWatchedProgram(program, args);
      if (!process) return 0;
      return process->state() == QProcess::NotRunning ? process->exitCode() : kStillActive;
    }
    // Given a bare name, QProcess would search the PATH, so anything but an absolute path is
    // refused.
    if (!QFileInfo(program).isAbsolute()) return -1;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) return -1;
    if (!process.waitForFinished(waitLimitMs)) {
      process.kill();
      process.waitForFinished(2000);
      return -1;
    }
    // The exit code has a meaning only after a normal exit, so a crash gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  });
}

QProcess* StartWatchedProgram(const QString& program, const QStringList& args, const QStringList& extraEnvironment) {
  const QFileInfo info(program);
  if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) return nullptr;
  // The application object is the parent and deletes the process at the latest; after a failed
  // start it is deleted below.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  process->setArguments(args);
  // Later entries replace earlier ones of the same name, so the extras win over the inherited
  // environment.
  if (!extraEnvironment.isEmpty()) process->setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process, [] {});
  process->start();
  if (!process->waitForStarted(10000)) {
    delete process;
    return nullptr;
  }
  return process;
}

// Asks the process to end, and kills it after 3 seconds. One that had already ended gives false
// but is still reported to Control(); a null handle is not reported. The object is not deleted
// here.
bool EndShelledProcess(QProcess* process) {
  bool ended = false;
  try {
    if (!process) return false;
    if (process->state() != QProcess::NotRunning) {
      process->terminate();
      if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
      }
      ended = process->state() == QProcess::NotRunning;
    }
  } catch (...) {
  }
  Control().ShelledProcessEnded();
  return ended;
}

QWidget* LinkedProgActive() { return Control().LinkedProgActive(); }

void WaitforLinkedProgram() { Control().WaitforLinkedProgram(); }
