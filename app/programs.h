#pragma once
// Opening documents with the desktop's own programs, starting other programs
// and watching them. Programs are always started by an absolute path with an
// argument list (no shell), and ended through the handle that started them.

#include <QString>
#include <QStringList>

class QProcess;
class QWidget;

// Shell results, as callers test them.
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellNoAssociation = 31;
inline constexpr int kShellOpened = 33;
// The exit code of a program that still runs.
inline constexpr int kStillActive = 259;

// A name for the program that opens the file, or "" when there is none.
QString CanRunFile(const QString& file);
// Opens the file with its program; above 32 on success, 2 or 31 on failure.
int LaunchFile(const QString& file);
// Opens a text file with the desktop's reader, else in the game's own viewer,
// else tells the player that no reader was found; false when the file is not
// there.
bool LaunchText(const QString& file);
// Starts a program; with wait it returns the program's exit code once it has
// ended (-1 when it could not start or ran past waitLimitMs), else 259 while
// it runs (0 when it could not start).
int RunProgWait(const QString& program, const QStringList& args, bool wait, int waitLimitMs = 120000);
// Starts a program that the game follows and may end later, with extra
// "NAME=value" entries in its environment; nullptr on failure.
QProcess* StartWatchedProgram(const QString& program, const QStringList& args,
                              const QStringList& extraEnvironment = {});
// Ends a program the game started; true when it had to be terminated.
bool EndShelledProcess(QProcess* process);
// The main window of the linked program of SwitchGame, or nullptr.
QWidget* LinkedProgActive();
// Waits (at most 15 seconds) for the linked program's window to show, or to come and go.
void WaitforLinkedProgram();
