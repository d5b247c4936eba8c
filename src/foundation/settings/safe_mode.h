#pragma once
// Protection of a player's preferences against a run that went wrong: the
// exit mark and safe mode, the backup made at each orderly end, and the
// export of all the game's settings as text.

#include <QString>

// At start: offers safe mode when the last run did not end in order, then
// marks this run as under way.
void CheckSafeMode();
// At an orderly end: marks it so ("LastExitOK" -1). When the settings cannot
// be written (a full disk), the player is told (tell: a box can be answered
// now) and a mark that takes no room on the disk keeps the next start from
// taking this end for a crash.
void NoteOrderlyEnd(bool tell);
// At an orderly end: copies the player's preferences into "<player>-PreSafe".
void BackupPrefs();
// Writes the maker's settings as text, to the file the ExportMode names.
void ExportReg(int mode);
enum ExportMode : int {
  kExportForDiagnostic = 1,   // "cribdiag.tmp"
  kExportBackup = 2,          // "lkrprefs.reg", silently
  kExportBackupAndTell = 44,  // "lkrprefs.reg", and the user is told where it went
};
// The texts of the safe-mode boxes.
QString AbnormalEndText(bool withDump);
QString SafeModeText();
