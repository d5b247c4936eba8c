#include "shell/commands/diagnostic.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/safe_mode.h"
#include "platform/core/safe_write.h"
#include "platform/desktop/system_box.h"
#include "records/backups.h"
#include "records/scoreboard.h"
#include "records/turn_files.h"
#include "shell/app/fonts.h"
#include "shell/app/startup.h"
#include "shell/commands/commands_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

const char* const kCrLf = "\r\n";

QString Shortest(double value) { return QString::number(float(value), 'g', 7); }

}  // namespace

namespace {

// The whole dump; false when it failed part-way (the failure is reported
// under the caller's location and the rest of the dump is skipped).
bool DumpTo(const QString& location) {
  return Trap<bool>(location, false, [] {
    const QString exportFile = App.UserFilesFolder + "/cribdiag.tmp";
    ExportReg(kExportForDiagnostic);
    {
      QByteArray bytes;
      QTextStream text(&bytes);
      QSize screen(0, 0);
      if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
      // Each engine as the start-up found it, so the dump tells which one the
      // game could speak through.
      const auto engine = [](int k) { return YesOrNo(Audio.SpeechEngineAvailable[k] ? -1 : 0); };
      text << "System: " << WindowsVersion() << kCrLf;
      text << "Resolution: " << screen.width() << "x" << screen.height() << kCrLf;
      text << "Sound: " << YesOrNo(App.WaveDevicePresent ? -1 : 0) << kCrLf;
      text << "MIDI: " << YesOrNo(App.MidiDevicePresent ? -1 : 0) << kCrLf;
      text << "WinSpeech: " << engine(kEngineWinSpeech) << kCrLf;
      text << "MS TTS 4: " << engine(kEngineSapi4) << kCrLf;
      text << "MS TTS 5: " << engine(kEngineSapi5) << kCrLf;
      text << "Master FontName: " << Options.MasterFontName << kCrLf;
      text << "Master FontSize: " << Shortest(Layout.MasterFontSize) << kCrLf;
      text << "Font Exists: " << YesOrNo(LegalFontName(Options.MasterFontName) ? -1 : 0) << kCrLf;
      if (!App.StartupComplete) text << "Failed during startup" << kCrLf;
      text.flush();
      // The settings export, line by line and unchanged.
      QFile in(exportFile);
      if (in.open(QIODevice::ReadOnly)) {
        while (!in.atEnd()) {
          QByteArray line = in.readLine();
          while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
          bytes += line + kCrLf;
        }
      }
      if (const platform::WriteResult written = platform::WriteFileWhole(App.DiagnosticFile, bytes); !written)
        throw ProgramError(written.diskFull() ? 61 : 75, written.diskFull() ? "Disk full" : "Path/File access error");
    }
    KillFile(exportFile);
    WriteBackup(2);
    SaveScoreboard(2);
    AddTurnFilesToDiag();
    return true;
  });
}

}  // namespace

void WriteDiagnosticDump() { DumpTo(Loc("Menus:WriteDiagnosticDump")); }

void ClickmenuDiag(bool silent) {
  TrapVoid(Loc("Menus:ClickmenuDiag", silent), [silent] {
    // A forced end and an error report need the file that their caller names
    // next; only the menu's request waits for a quiet moment.
    if (!silent && Commands.MenuBusy) {
      SoundBell();
      return;
    }
    if (!silent && platform::SystemBox("Do you want to create a diagnostic file for analysis by Larkmoor Games?",
                                       "Create Diagnostic File", platform::BoxIcon::Question, {"Yes", "No"}, 0) != 0)
      return;
    // A dump that failed has been reported; no mail offers a file that is not whole.
    if (!DumpTo(Loc("Menus:ClickmenuDiag", silent)) || silent) return;
    App.MailReportText.clear();
    App.MailAttachment = App.DiagnosticFile;
    ShowEmailer(2);
  });
}
