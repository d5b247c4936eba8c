/*
 * Detects at start whether the last run ended in order, offers safe mode if not, and makes backups
 * and text exports of the preferences. The link between runs is the stored value LastExitOK:
 * CheckSafeMode reads it and then sets it to 0, and NoteOrderlyEnd sets it to -1. When that last
 * write fails, an empty file beside the settings file stands in for it until the next start.
 * BackupPrefs and ExportReg work apart from this mark, one copying a player's record within the
 * store, the other writing the maker's key to a file.
 */
#include "foundation/settings/safe_mode.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "foundation/app/waits.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_host.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "platform/core/safe_write.h"

QString AbnormalEndText(bool withDump) {
  const QString lf = "\n";
  QString text = "The previous run of Duravozo did not exit normally." + lf + lf +
                 "If you are reasonably sure that this was due to a problem with Duravozo:" + lf +
                 "           Select \"Safe\" to proceed with \"Safe Mode\" preferences" + lf;
  if (withDump) {
    text += "           (If you email Larkmoor Games regarding this, " + lf + "             please attach file " +
            App.UserFilesFolder + "/lkrdump.txt)" + lf;
  }
  text += lf + "If you believe that this was not due to Duravozo, or if you are unsure:" + lf +
          "           Select \"Normal\" to proceed with stored preferences, but if" + lf +
          "           the problem repeats itself, select \"Safe\" next time." + lf + lf +
          "\"Safe Mode\" deselects all image and sound effects, plus the toolbar." + lf +
          "After any problem has been resolved, you may select \"Reset\" in the" + "\r\n" +
          "Preferences menu to return to the initial default preferences.";
  return text;
}

QString SafeModeText() {
  return QStringList{"You are running in Safe Mode.",
                     "",
                     "If all seems well, you may restore your previous preferences",
                     "from the Preferences menu.",
                     "",
                     "You may do this at any time before exiting this session, or",
                     "during your next normal session.  (When you exit your next",
                     "normal session, your previous preferences will no longer",
                     "be available.)"}
      .join("\r\n");
}

namespace {

// Beside the settings file: an empty file, written when the orderly end
// could not write its mark into the settings (an empty file needs no room
// on a full disk), and removed by the next start.
QString OrderlyEndMarkPath() { return platform::RegistryStore::instance().file() + ".ended"; }

}  // namespace

void NoteOrderlyEnd(bool tell) {
  TrapVoid(Loc("Options:NoteOrderlyEnd"), [&] {
    auto& store = platform::RegistryStore::instance();
    // Both counts are taken before the write, so that failures and boxes from earlier in the run
    // are not mistaken for results of this one.
    const int failuresBefore = store.writeFailures();
    const int boxesBefore = StoreNotWrittenBoxesShown();
    IniWrite(kAppName, "LastExitOK", -1, 99);
    if (store.writeFailures() == failuresBefore) {
      // The settings went through, the game or the scoreboard did not.
      const QString notSaved = FilesNotSavedText(false);
      // The box is left out when nobody can answer it: tell is false, or the end was signalled
      // from outside the normal flow.
      if (tell && !notSaved.isEmpty() && !App.EndSignalled)
        ShowMessage(notSaved, 1, "OK", "", "", "", 1, QString(kProgramName) + " Cannot Save");
      return;
    }
    // Written before any box is shown, so the mark is already tried while the box waits for its
    // answer.
    platform::WriteFileWhole(OrderlyEndMarkPath(), QByteArray());
    Host().Logit("Settings Not Saved At Exit");
    // Told just now by the write itself, or no one to answer a box.
    if (!tell || StoreNotWrittenBoxesShown() != boxesBefore) return;
    const platform::WriteResult failure{store.lastWriteError()};
    const QString why = failure ? QString() : " (" + failure.reason() + ")";
    const QString remedy = failure.diskFull() ? QString("Please make room on that disk before the next start.")
                                              : QString("Please check that the file and its folder can be written.");
    const QString notSaved = FilesNotSavedText(true);
    ShowMessage(QString("Your settings could not be saved") + why + " in the file\r\n" + store.file() + "\r\n\r\n" +
                    "Changes to your preferences made in this session are lost.\r\n" +
                    (notSaved.isEmpty() ? QString() : notSaved + "\r\n") + remedy,
                1, "OK", "", "", "", 1, QString(kProgramName) + " Settings Not Saved");
  });
}

void CheckSafeMode() {
  TrapVoid(Loc("Options:CheckSafeMode"), [] {
    // With nothing stored, as on a first start, the default -1 counts as an orderly end and no box
    // appears.
    const short lastExitOK = IniReadInteger(kAppName, "LastExitOK", -1);
    // The last run ended in order but could not write its mark.
    const bool endedInOrder = QFileInfo::exists(OrderlyEndMarkPath());
    // Removed whatever LastExitOK says, so that it vouches for one end only. Left in place, it
    // would hide a later crash.
    if (endedInOrder) QFile::remove(OrderlyEndMarkPath());
    if (lastExitOK != -1 && !endedInOrder && !App.DeveloperMode) {
      Host().CloseSplash();
      Host().SoundBell();
      // This start writes 0 for a run under way, so a run that simply broke off does not bring up
      // an old dump file; the value must be 1 and the file must exist.
      const bool withDump = lastExitOK == 1 && FileExists(App.UserFilesFolder + "/lkrdump.txt");
      // The answer is the button's number: 1 quits, 2 turns on safe mode, and anything else goes
      // on with the stored preferences.
      const int answer = ShowMessage(AbnormalEndText(withDump), 2, "Quit", "Safe", "Normal", "", 3,
                                     "Duravozo - Abnormal Termination Detected");
      if (answer == 1) {
        // Quitting here is an orderly end: the box must not come back at every start.
        NoteOrderlyEnd(false);
        // The process must end here: going on would reach the write of 0 below and undo the
        // orderly mark just made.
        platform::EndProcessNow(0);
      }
      if (answer == 2) {
        Settings.SafeMode = true;
        ShowMessage(SafeModeText(), 2, "OK", "", "", "", 1, "Duravozo - Safe Mode");
      }
    }
    // Must follow the read above. From here until NoteOrderlyEnd writes -1, a run that breaks off
    // is found as abnormal at the next start.
    IniWrite(kAppName, "LastExitOK", 0, 99);
  });
}

void BackupPrefs() {
  TrapVoid(Loc("Options:BackupPrefs"), [] {
    const QString player = Host().PlayerName();
    // Without a player there is no record to copy, and the reserved name is compared in lower case
    // so that any spelling of it is skipped.
    if (player.toLower() == "!!!finishing!!!" || player.isEmpty()) return;
    const QString backup = player + "-PreSafe";
    // A full save of the record as it stands now, into the backup key.
    platform::RegistryStore::Batch batch;
    Host().SetPlayerName(backup);
    // The destructor puts the player's name back even if SaveOptions throws; otherwise the game
    // would go on using the backup's section. Declared after batch, it runs before the batch ends.
    struct Restore {
      QString name;
      ~Restore() { Host().SetPlayerName(name); }
    } restore{player};
    // Saves under the name the host now gives: for the player "Andy" the record goes to
    // "Andy-PreSafe".
    SaveOptions();
    IniWrite(backup, "PreSafeActive", 0, -999);
  });
}

void ExportReg(int mode) {
  TrapVoid(Loc("Registry:ExportReg", mode), [&] {
    // Any mode other than the diagnostic one writes the backup file.
    const QString target = App.UserFilesFolder + (mode == kExportForDiagnostic ? "/cribdiag.tmp" : "/lkrprefs.reg");
    const platform::WriteResult written = platform::WriteFileWhole(target, ExportMakerKey().toUtf8());
    if (!written) {
      if (mode != kExportForDiagnostic) {
        // The earlier backup stays as it was: whole, and the player's.
        TellSaveFailed("the backup of your preferences", target, written, Loc("Registry:ExportReg", mode));
        return;
      }
      // An earlier export must not pass for this one.
      if (!platform::WriteFileWhole(target, "<Unable to capture registry information>\r\n")) QFile::remove(target);
      GoDoEvents();
      return;
    }
    if (mode == kExportBackupAndTell) {
      ShowMessage("All Larkmoor Games preferences have been backed up to \r\n" + target + ".", 2, "OK", "", "", "", 1,
                  "Preference Backup");
    }
  });
}
