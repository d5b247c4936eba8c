#pragma once
// The start-up log, the installation check and a few facts about the system.

#include <QString>
#include <QStringList>

// Appends one line to "cbstart.log" in the User Files folder; failures are ignored.
void Logit(const QString& text);
// The start-up log's path.
QString StartupLogPath();
// Checks the files the game cannot run without; when one is missing, tells
// the user and ends the program in order (ShutdownComplete is then set).
void CheckInstallOK();
// Which of the required files are missing: 1 card or button images, 2 the
// forum server, 3 both.
int MissingInstallFiles();
// The installation error's text for a Missing value.
QString InstallErrorText(int missing);
// The files the installation check requires.
QString CardSheetFile();
QString ButtonSheetFile();
QString ForumServerProgram();

void GetSysDetails();
// The version code the rest of the game branches on. This system counts as
// a current one, so the code is always that of the newest layout.
QString WindowsVersion();
// The system's shared data folder and library folder, each ending with "/".
QString GetWindowsDir();
QString GetWindowsSysDir();
