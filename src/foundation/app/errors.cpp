/*
 * Turns a trapped failure into a report and decides whether the program goes on. Trap hands
 * failures to ReportProgramError, which masks the texts and then either adds to a file, ends the
 * process, or goes through the full report: clipboard, diagnostic file, box and mail window.
 * App.ErrorState carries the history from call to call: outside a signalled end, a failure that
 * follows a full report ends the program. App.ContinueMode decides whether the program outlives
 * the first one.
 */
#include "foundation/app/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/error_shell.h"
#include "foundation/app/waits.h"
#include "foundation/settings/registry.h"
#include "platform/core/process_end.h"
#include "platform/core/safe_write.h"
#include "platform/core/secrets.h"

namespace {

const char kCrLf[] = "\r\n";

// The path is empty while no QCoreApplication exists, so a failure that early still gets a name
// for its report.
QString ProgramBaseName() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QString("duravozo") : QFileInfo(path).completeBaseName();
}

// Any failure inside the reporter is ignored and the next step runs.
template <class F>
void Quietly(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

QString SupportAddress() { return "support@larkmoor-games.example"; }

QString ReportLines(int number, const QString& description, const QString& location, int line) {
  QStringList lines;
  lines << "System: " + QSysInfo::prettyProductName();
  lines << "User Files: " + App.UserFilesFolder;
  lines << "App Data: " + App.AppDataFolder;
  lines << "Program: " + ProgramBaseName();
  lines << QString("Version: %1 (%2)").arg(kVersionNumber, kBuildNumber);
  lines << "Location: " + location;
  lines << "Line: " + QString::number(line);
  lines << QString("Error: \"%1\" (%2)").arg(description).arg(number);
  return platform::MaskSecrets(lines.join(kCrLf));
}

QString ClipboardReport(const QString& reportLines) {
  return "To: " + SupportAddress() + kCrLf + "Subject: Unexpected Program Error - " + ProgramBaseName() + kCrLf +
         kCrLf + reportLines + kCrLf + kCrLf + "ATTACHMENT: " + App.UserFilesFolder + "/lkrdiag.txt";
}

// Builds the whole text in memory and writes it in one go to the path in App.DiagnosticFile, which
// the caller must have set. A failed write only leaves a warning on the error output.
void WriteDiagnosticFile() {
  QString text;
  QTextStream out(&text);
  out << "Duravozo diagnostic file" << kCrLf;
  out << "System: " << QSysInfo::prettyProductName() << kCrLf;
  int width = 0, height = 0;
  // Without a known screen size the line is left out rather than shown as 0 x 0.
  if (ErrorDesk().ScreenSize(&width, &height))
    out << "Screen Resolution: " << width << " x " << height << kCrLf;
  out << "Sound Device: " << (App.WaveDevicePresent ? "Yes" : "No") << kCrLf;
  out << "MIDI Device: " << (App.MidiDevicePresent ? "Yes" : "No") << kCrLf;
  if (!App.ContinueMode) out << "Failed during startup" << kCrLf;
  out << kCrLf << ExportMakerKey();
  out.flush();
  // The export has learnt every stored secret: none shows anywhere in the file.
  if (const platform::WriteResult written =
          platform::WriteFileWhole(App.DiagnosticFile, platform::MaskSecrets(text).toUtf8());
      !written)
    qWarning("Diagnostic file not written: %s (%s)", qUtf8Printable(App.DiagnosticFile),
             qUtf8Printable(written.reason()));
}

void ReportToFileOnly(int number, const QString& description, const QString& location, int line) {
  const QString report = QString("IMPORTANT: PLEASE INFORM LARKMOOR GAMES OF THE FOLLOWING:") + kCrLf + kCrLf +
                         ReportLines(number, description, location, line) + kCrLf + kCrLf;
  // WriteDiagnosticFile takes its target from App.DiagnosticFile, so the path is switched for this
  // report and the earlier one put back at the end.
  const QString kept = App.DiagnosticFile;
  App.DiagnosticFile = App.UserFilesFolder + "/lkrdiag.txt";
  // The first report of the run starts the file with the system facts; later
  // ones are added below it.
  if (App.ErrorState == 0) WriteDiagnosticFile();
  // Set even if the file could not be started, so the next report is appended and does not
  // overwrite this one.
  App.ErrorState = 1;
  // The reporter cannot report its own failure: the program's error output
  // keeps the report instead.
  if (const platform::WriteResult written =
          platform::AppendToFileEnd(App.DiagnosticFile, platform::MaskSecrets(report).toUtf8());
      !written)
    qWarning("Not written to %s (%s): %s", qUtf8Printable(App.DiagnosticFile), qUtf8Printable(written.reason()),
             qUtf8Printable(platform::MaskSecrets(report)));
  App.DiagnosticFile = kept;
}

namespace {
// Empty until the game installs its dump; ReportProgramError then uses WriteDiagnosticFile
// instead.
std::function<void()>& DumpWriter() {
  static std::function<void()> writer;
  return writer;
}
}  // namespace

void SetDiagnosticDumpWriter(std::function<void()> writer) { DumpWriter() = std::move(writer); }

// Returns only when the program may go on; Trap then hands its fallback to the caller. Nearly
// every step runs in its own Quietly, so one that throws costs its own part of the report and not
// the rest.
void ReportProgramError(int number, const QString& description, const QString& rawLocation, int line) {
  const QString location = platform::MaskSecrets(rawLocation);
  const QString safeDescription = platform::MaskSecrets(description);
  Quietly([] { ErrorDesk().CloseSplash(); });

  // Tested before ErrorState because ReportToFileOnly sets that to 1: a second failure during a
  // signalled end would otherwise bring up a box and cut the end short.
  if (App.EndSignalled) {
    // Nobody is there to answer a box: the report goes to the diagnostic
    // file and the end that is under way goes on.
    Quietly([&] { ReportToFileOnly(number, safeDescription, location, line); });
    return;
  }

  // An earlier failure has been reported and this function never sets the state back to 0, so even
  // after a continued error the next failure ends the program. In state 2 that ending had already
  // begun, and the box is not shown again.
  if (App.ErrorState >= 1) {
    if (App.ErrorState == 1) {
      Quietly([] {
        ErrorDesk().CriticalBox(QString("Multiple errors encountered.") + kCrLf + kCrLf + "Cannot continue.",
                            "Cannot Continue");
      });
    }
    App.ErrorState = 2;
    // With an empty player name EndProgram saves nothing, so a game in an unknown state does not
    // replace the player's data.
    Quietly([] { SetPlayerNameForEnd(QString()); });
    if (!App.EndProgramRunning) Quietly([] { EndProgram(); });
    platform::EndProcessNow(1);
  }

  // Leaves ErrorState alone, so a graphics shortage does not count as the first error and may
  // recur. It is tested after ErrorState, however: a 480 that follows a full report ends the
  // program like other failures.
  if (number == 480) {
    Quietly([] {
      ErrorDesk().CriticalBox(QString("Your computer appears to be low on graphics resources.") + kCrLf + kCrLf +
                              "As a result, you may encounter game display errors." + kCrLf + kCrLf +
                              "The solution is to close down some other programs or log out and log in again.",
                          "Cannot Display Images Reliably");
    });
    return;
  }

  // Set before the steps below, so a failure trapped inside one of them takes the ending branch
  // above and does not start a second full report.
  App.ErrorState = 1;
  QString lines;
  Quietly([&] { lines = ReportLines(number, safeDescription, location, line); });
  Quietly([&] { ErrorDesk().SetClipboardText(ClipboardReport(lines)); });

  QString box = QString("IMPORTANT: PLEASE INFORM LARKMOOR GAMES OF THE FOLLOWING:") + kCrLf + kCrLf + lines + kCrLf +
                kCrLf + "When you press \"OK\", details of how to notify Larkmoor Games of this" + kCrLf;
  // The wording must agree with the ContinueMode branch at the end, which either returns or ends
  // the process.
  if (App.ContinueMode)
    box += "error will be displayed, after which " + ProgramBaseName() + " will attempt to continue.";
  else
    box += "error will be displayed.  Unfortunately " + ProgramBaseName() + " is unable to continue.";

  // Must come before the dump, since WriteDiagnosticFile writes to this path. Unlike
  // ReportToFileOnly, this report leaves the path set.
  App.DiagnosticFile = App.UserFilesFolder + "/lkrdiag.txt";
  Quietly([] { DumpWriter() ? DumpWriter()() : WriteDiagnosticFile(); });
  Quietly([] { ErrorDesk().CloseSplash(); });
  Quietly([&] { ErrorDesk().CriticalBox(box, "Unexpected Program Error"); });

  App.MailReportText = lines;
  App.MailAttachment = App.UserFilesFolder + "/lkrdiag.txt";
  Quietly([] { ShowEmailer(1); });

  if (App.ContinueMode) {
    // The failing procedure returns without the rest of its work: a busy
    // state it had set would otherwise refuse every move and command for
    // the rest of the run.
    Quietly([] { ClearMustWait(); });
    ErrorDesk().AfterContinuedError();
    return;
  }
  platform::EndProcessNow(1);
}

void ShowEmailer(int mode) { ErrorDesk().ShowEmailer(mode); }
