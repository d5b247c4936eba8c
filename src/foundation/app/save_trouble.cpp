/*
 * Turns failed saves into one box for the player and remembers what is still unsaved for the end
 * of the program. Two records are kept apart: a flag that a failure has been told, which silences
 * further boxes, and a list of the files whose last save failed. Any save that writes bytes clears
 * the flag, but a file leaves the list only through NoteFileSaved.
 */
#include "foundation/app/save_trouble.h"

#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"

namespace {

// True while a failed save has been told and no save has gone through since.
bool gStanding = false;
// The files not saved since their last save failed, in the player's words.
QStringList gNotSaved;
QString gResumePoint;

}  // namespace

QString SaveFailedText(const QString& what, const QString& path, const platform::WriteResult& result) {
  const QString folder = QFileInfo(path).absolutePath();
  // Left without a full stop because the two endings below finish the sentence differently.
  const QString remedy = result.diskFull()
                             ? QString("Make room on that disk (delete or move some files)")
                             : QString(
                                   "Make sure the folder can be written (its permissions, a disk that is full\r\n"
                                   "or read-only)");
  const QString failed =
      QString(kProgramName) + " could not save " + what + " (" + result.reason() + ")\r\nin the folder\r\n" + folder;
  // Once the end has begun there is no next turn: the player learns what
  // the next start finds.
  if (App.AccessClosed)
    return failed + "\r\n\r\nThe last save that went through is kept, unchanged, for the next start.\r\n" + remedy +
           " before the next start.";
  return failed + "\r\n\r\nThe last save that went through is kept, unchanged, and the game goes on.\r\n" + remedy +
         ", and " + kProgramName + " saves again\r\nat the next turn and when it ends.";
}

void TellSaveFailed(const QString& what, const QString& path, const platform::WriteResult& result,
                    const QString& location) {
  qWarning("Not saved: %s (%s)", qUtf8Printable(path), qUtf8Printable(result.reason()));
  // Recorded before either return below, so the closing text names the file even when no box is
  // shown; a repeated failure adds no second entry.
  if (!gNotSaved.contains(what)) gNotSaved << what;
  if (App.EndSignalled) {
    // Nobody is there to read a box: the report goes to the diagnostic file.
    ReportProgramError(result.diskFull() ? 61 : 75, result.diskFull() ? "Disk full" : "Path/File access error",
                       location + " (" + result.reason() + ")", 0);
    return;
  }
  if (gStanding) return;
  // Set before the box opens, so that a save failing while it is up returns above instead of
  // asking for a second box.
  gStanding = true;
  ShowMessage(SaveFailedText(what, path, result), 1, "OK", "", "", "", 1, QString(kProgramName) + " Cannot Save");
}

void NoteSaved(qint64 bytes) {
  if (bytes > 0) gStanding = false;
}

bool SaveTroubleStanding() { return gStanding; }

bool MarkSaveTroubleTold() {
  if (gStanding) return false;
  gStanding = true;
  return true;
}

void NoteFileSaved(const QString& what) { gNotSaved.removeAll(what); }

void NoteResumePoint(const QString& where) { gResumePoint = where; }

QString FilesNotSavedText(bool either) {
  if (gNotSaved.isEmpty()) return QString();
  QString files = gNotSaved.join(" and ");
  // With "your game" and "your scoreboard" listed, the text begins "Your game and your scoreboard
  // could not be saved."
  files[0] = files[0].toUpper();
  const QString resumes =
      gResumePoint.isEmpty()
          ? QString("The next start resumes the game from its last save that went through.")
          : "The next start resumes the game from its last save that went through:\r\n" + gResumePoint + ".";
  return files + (either ? " could not be saved either.\r\n" : " could not be saved.\r\n") + resumes;
}

void ResetSaveTrouble() {
  gStanding = false;
  gNotSaved.clear();
  gResumePoint.clear();
}
