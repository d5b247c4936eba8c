#pragma once
// The orderly end of the program.

#include <QString>

// Closes input, refuses further preference writes, releases the single
// instance, waits for sound to finish, stops and unloads everything.
void EndProgram();
// The player name under which the end saves (empty: nothing is saved).
void SetPlayerNameForEnd(const QString& name);
