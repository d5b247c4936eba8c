#pragma once
// Sleeping instead of closing: the window leaves the screen and the program
// stays loaded, to be woken by a second start.

#include <QString>

// True when closing is to become sleeping: by the ExitMode preference or a
// "/S" start. Asks "Are You Sure?" unless the player turned the question off,
// the exit was confirmed already or this is a "/S" start; false on No. Stops
// the music, and greys the window while a switch waits for a linked program
// not running yet.
bool SleepExit();
// Puts the program to sleep: offline with AutoRestore and no automatic play
// it saves the scoreboard and the game backup (or deletes the backup when no
// game is in progress), stops the pointer timer, minimises the window and
// hides it: with the tray icon (ExitMode 1 or a "/S" start; where the
// desktop has no tray it says so and stays minimised) or without (ExitMode 2).
// The window gets its colours back.
void ExittoTaskbar();
// Brings the sleeping or minimised window back: the tray icon gone, the
// pointer back and the music stopped for the sleep started afresh. The first
// wake of a "/S" start also puts the window where the player keeps it,
// starts the music and greets the player.
void RestoreFromTray();
// Ends the checks that keep a woken window shown for a few seconds after a
// wake (a new sleep ends them too).
void EndWakeWatch();
// After a resize of the main window. Minimised, the MinState preference
// decides: 0 keeps the taskbar button, 1 goes to the tray icon (the tool bar
// hidden meanwhile), 2 hides the window. Back from minimised or asleep, the
// icon goes, the tool bar hidden for the tray returns and music stopped for
// the sleep starts afresh; music the player paused stays paused.
void ResizeCheck();
// The tray icon is really shown (a desktop without a tray never shows it).
bool TrayIconShown();
// What the player is told when he sleeps with the tray icon on a desktop
// without a tray: where the window goes, and how to wake it without a taskbar.
QString NoTrayIconText();
// What minimising does here: the MinState preference, except that "To
// Taskbar" on a desktop that lists no windows becomes the tray (1) when there
// is one, else -1: the table is not to be minimised at all.
int EffectiveMinState();
// The tray entry made ready with the program's own tip; the icon shows only
// when the window goes to the tray.
void SetTrayNID();
