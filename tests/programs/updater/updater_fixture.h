#pragma once
// The update manager's window over a throw-away home, its settings pointing
// at a download area served by the test and at an installer stand-in that
// records what it was given.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

#include "programs/updater/main_window.h"
#include "tests/programs/updater/area_server.h"

// Readable texts in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

class UpdaterTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // The standard area: the update manager's record, the card-back pack (row
  // 1), the Windows Installer (row 2), this game (row 3, a newer build), a
  // voice pack whose file the area lacks (row 4), an unknown item (row 5) and
  // an item not yet available (row 6).
  void ServeStandardArea();
  // Serves the directory made of these records.
  void ServeDirectory(const QList<QStringList>& records);
  // Makes the window and runs its start-up for the command line.
  bool Open(const QString& commandLine = "cb");
  // Clicks the main button and returns when its work is done.
  void ClickMain();
  // Ticks or clears a row's box with the mouse.
  void ClickBox(int row);
  // Opens the window and lists the items (of the standard area, unless a
  // directory is served already).
  void ListStandardArea();
  // Runs the action from inside the next waits of the program, once the
  // condition holds (checked every 10 ms, for at most 10 s).
  void WhenDuringWork(std::function<bool()> condition, std::function<void()> action);

  QString work() const;       // the update manager's work folder
  QString downloads() const;  // its "Downloads" folder
  QString home() const { return dir_->path(); }
  QStringList DownloadedNames() const;
  // Waits (bounded) for the installer stand-in's record; its lines: the
  // working folder, then one argument a line.
  QStringList InstallerRecord(int limitMs = 10000) const;
  QByteArray InstalledList() const;  // the install.dat the stand-in was given
  QString StatusLine() const;
  QString Caption(int row, int column) const;  // 0 name, 1 build, 2 size, 3 message

  AreaServer area;
  std::unique_ptr<updater::OnUpd> window;
  QStringList boxes;  // "title|text" of every box, in order
  int boxAnswer = 0;  // the button index the boxes answer with
  QString installerStandin;
  bool connected = true;

  // The bodies the standard area serves.
  QByteArray updaterBody, installerBody, cardBackBody, gameFullBody, gameUpdateBody, installerModuleBody;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// The bytes of a file ("" when it cannot be read).
QByteArray FileBytes(const QString& path);
// Pumps events until the condition holds or the limit passes.
bool PumpUntil(const std::function<bool()>& condition, int limitMs = 10000);
