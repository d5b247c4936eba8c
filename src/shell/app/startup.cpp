#include "shell/app/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSysInfo>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/core/safe_write.h"
#include "platform/desktop/picture_box.h"
#include "records/scoreboard.h"
#include "shell/app/dialog_form.h"
#include "table/audio/audio_state.h"

QString StartupLogPath() { return App.UserFilesFolder + "/cbstart.log"; }

void Logit(const QString& text) {
  // After a successful start a line would make the log again (an empty one
  // where the disk is full), as if the start had failed.
  if (App.StartupLogClosed) return;
  try {
    const platform::WriteResult written = platform::AppendToFileEnd(StartupLogPath(), (text + "\r\n").toUtf8());
    // The log cannot hold its own failure: the program's error output does,
    // once a run.
    static bool told = false;
    if (!written && !told) {
      told = true;
      qWarning("Start-up log not written: %s (%s)", qUtf8Printable(StartupLogPath()), qUtf8Printable(written.reason()));
    }
  } catch (...) {
  }
}

QString CardSheetFile() { return App.InstallFolder + "/Cards/Images/standard-sheet2.png"; }
QString ButtonSheetFile() { return App.InstallFolder + "/Cards/allbutts.png"; }
QString ForumServerProgram() { return App.ProgramFolder + "/online/moothall"; }

namespace {
// A damaged picture (empty, cut short, not a picture at all) is as missing as
// an absent one: the game could not draw its cards or buttons from it.
bool UsablePicture(const QString& path, int maxWidth, int maxHeight) {
  QImage picture;
  return FileExists(path) && platform::ReadPictureFile(path, picture, maxWidth, maxHeight);
}
constexpr int kCardSheetLimit = 8192;
}  // namespace

int MissingInstallFiles() {
  int missing = 0;
  if (!UsablePicture(CardSheetFile(), kCardSheetLimit, kCardSheetLimit) ||
      !UsablePicture(ButtonSheetFile(), kButtonSheetWidth, kButtonSheetHeight))
    missing = 1;
  if (!FileExists(ForumServerProgram())) missing += 2;
  return missing;
}

QString InstallErrorText(int missing) {
  QStringList lines{"Critical installation files are missing:"};
  if (missing == 1 || missing == 3) lines << "    - The card and/or button images.";
  if (missing == 2 || missing == 3) lines << "    - The online forum server communicator.";
  lines << ""
        << "The problem is likely one of the following:"
        << "    - Installation of an update version instead of a base version."
        << "    - Installation of an update version into a different folder."
        << "    - Relocation of Larkmoor Games base installation files."
        << ""
        << "Updates must be applied to the same folder as a current base installation."
        << "You will need to reinstall accordingly.";
  return lines.join("\r\n");
}

void CheckInstallOK() {
  TrapVoid(Loc("General:CheckInstallOK"), [] {
    const int missing = MissingInstallFiles();
    if (missing == 0) return;
    // The preferences that colour the boxes are not read yet: the box shows
    // in its own colour.
    Options.DialogBackColor = kDialogLabelBackColor;
    ShowMessage(InstallErrorText(missing), 1, "OK", "", "", "", 1,
                QString(kProgramName) + " Installation Error - Cannot Proceed");
    EndProgram();
  });
}

QString ProgramCommandLine() {
  QStringList args = QCoreApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  return args.join(' ');
}

CommandLineMarks ReadCommandLine(const QString& line) {
  static const QString kSwitchMark = "!SWITCH!";
  CommandLineMarks marks;
  marks.CommandLineFile = line;
  marks.SleepStart = line.toUpper() == "/S";
  if (line.size() > kSwitchMark.size() && line.endsWith(kSwitchMark)) {
    marks.CommandLineFile.chop(kSwitchMark.size());
    marks.StartedBySwitch = true;
  }
  if (!marks.StartedBySwitch || marks.CommandLineFile.trimmed().isEmpty()) return marks;

  // Only the base name counts, whichever separator the caller used: a
  // command line never chooses the folder a file is made in.
  QString file = marks.CommandLineFile;
  file = file.mid(std::max(file.lastIndexOf('/'), file.lastIndexOf('\\')) + 1);
  const int dot = file.lastIndexOf('.');
  if (dot > 0) {
    file = file.toLower();
    marks.NextPlayerName = file.left(1).toUpper() + file.mid(1, dot - 1);
  }
  if (!ValidPlayerName(marks.NextPlayerName)) {
    marks.StartedBySwitch = false;
    marks.CommandLineFile.clear();
    marks.NextPlayerName.clear();
  }
  return marks;
}

void SettleSwitchScoreboard(CommandLineMarks& marks) {
  TrapVoid(Loc("Duravozo:SettleSwitchScoreboard"), [&] {
    if (!marks.StartedBySwitch || marks.NextPlayerName.isEmpty()) return;
    const QString path = App.UserFilesFolder + "/" + marks.NextPlayerName.toLower() + ".cbs";
    if (FileExists(path)) {
      marks.CommandLineFile.clear();
      return;
    }
    // A new scoreboard holds the separator: an empty one is a damaged one.
    NewScoreboard(marks.NextPlayerName);
    marks.CommandLineFile = "newfilecreated";
  });
}

void GetSysDetails() {
  TrapVoid(Loc("General:GetSysDetails"), [] {
    double dpiX = 96.0, dpiY = 96.0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      dpiX = screen->logicalDotsPerInchX();
      dpiY = screen->logicalDotsPerInchY();
    }
    // 1440 twips make an inch.
    App.TwipsPerPixelX = static_cast<int>(std::lround(1440.0 / dpiX));
    App.TwipsPerPixelY = static_cast<int>(std::lround(1440.0 / dpiY));
    App.TwipScaleX = static_cast<float>(App.TwipsPerPixelX) / 15.0f;
    App.TwipScaleY = static_cast<float>(App.TwipsPerPixelY) / 15.0f;
  });
}

void GetSoundDevices() {
  TrapVoid(Loc("General:GetSysDetails"), [] {
    App.WaveDevicePresent = WaveOutputDevices() >= 1;
    App.MidiDevicePresent = MidiOutputDevices() >= 1;
  });
}

// The name of the system the game runs on, as the system itself gives it.
QString WindowsVersion() { return QSysInfo::prettyProductName(); }

QString GetWindowsDir() { return "/usr/share/"; }

QString GetWindowsSysDir() { return "/usr/lib/"; }
