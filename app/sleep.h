#pragma once
// Sleeping instead of closing: the window leaves the screen and the program
// stays loaded, to be woken by a second start.

// True when closing is to become sleeping: by the ExitMode preference or a
// "/S" start. Asks "Are You Sure?" unless the player turned the question off,
// the exit was confirmed already or this is a "/S" start; false on No.
bool SleepExit();
// Puts the program to sleep: offline with AutoRestore and no automatic play
// it saves the scoreboard and the game backup (or deletes the backup when no
// game is in progress), stops the pointer timer, shows the tray icon (where
// the desktop has a tray), minimises and hides the window.
void ExittoTaskbar();
// Brings the sleeping or minimised window back: on the screen (where the
// player keeps it, after a "/S" start), the tray icon gone, the pointer and
// the paused music back.
void RestoreFromTray();
// After a resize of the main window: paused music plays on once the window
// is back from minimised or asleep.
void ResizeCheck();
