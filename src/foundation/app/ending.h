#pragma once
// The orderly end of the program.

#include <QString>

// Closes input, saves where the window stood and backs up the preferences
// (for a loaded player), refuses further preference writes, releases the
// single instance, drops the online link, lets sound finish, stops the timers
// and unloads every window. A second call repeats only what needs no player.
void EndProgram();
// Closes every way of input to the game, once per run.
void CloseAccess();
// The player name under which the end saves (empty: nothing is saved).
void SetPlayerNameForEnd(const QString& name);
