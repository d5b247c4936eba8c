#pragma once
// The hand-over to the installer: the running games that would be replaced
// are asked to close in order, the work list "install.dat" is written and the
// installer program started with it; then the update manager ends.

#include <QString>

#include "programs/updater/item_table.h"

namespace updater {

// With close false: adds the game's name to CloseList when it runs. With
// close true: writes its normal-exit mark, asks it to close in order and
// waits (bounded) until it has; false when it still runs after the limit.
// A code that is not a game of the suite closes nothing.
bool CloseRunningGame(const QString& code, bool close);
// True while the game holds its single-instance lock and answers on it.
bool GameIsRunning(const SuiteGame& game);
// How long a game may take to close; tests shorten it.
void SetGameCloseLimit(int ms);

// The work list's text: one line per fetched item (name, local file, " /silent"
// or empty), the package items last, then "END,END,"; for a self-update the one
// line that has the new update manager put in place and started again. Lines
// end in CR LF. Empty, with the reason in error, when a field would break the
// list's format (a comma or line end).
QString InstallListText(const ItemTable& items, int itemCount, bool selfUpdate, const QString& workFolder,
                        const QString& gameCode, QString* error);

// Writes the list, starts the installer and ends the program. When the list
// cannot be written or the installer is missing, fails its check or does not
// start, the user is told, nothing is handed over and the program goes on.
void WriteInstallList();

}  // namespace updater
