#pragma once
// The start-up log, the installation check and a few facts about the system.

#include <QString>
#include <QStringList>

// Appends one line to "cbstart.log" in the User Files folder; failures are
// ignored. Nothing once a successful start has deleted the log.
void Logit(const QString& text);
// The start-up log's path.
QString StartupLogPath();
// Checks the files the game cannot run without; when one is missing, tells
// the user and ends the program in order (ShutdownComplete is then set).
void CheckInstallOK();
// Which of the required files are missing or unusable: 1 card or button
// images (absent, or not a picture of a usable size), 2 the forum server, 3 both.
int MissingInstallFiles();
// The installation error's text for a Missing value.
QString InstallErrorText(int missing);
// The files the installation check requires.
QString CardSheetFile();
QString ButtonSheetFile();
// The button sheet's size.
inline constexpr int kButtonSheetWidth = 310;
inline constexpr int kButtonSheetHeight = 297;
QString ForumServerProgram();

// What the command line asks of this start.
struct CommandLineMarks {
  // "" after a switch start that named an existing scoreboard or an invalid
  // player, "newfilecreated" after one whose scoreboard had to be made,
  // otherwise the command line itself.
  QString CommandLineFile;
  QString NextPlayerName;        // the player a switch start names
  bool SleepStart = false;       // "/S" alone, in any case
  bool StartedBySwitch = false;  // a linked program of the suite started this one
};
// The program's command line: its arguments joined by blanks.
QString ProgramCommandLine();
// Reads the marks of a command line. A switch start's scoreboard is reduced
// to its base name (any folder part is dropped, so the file can only be the
// player's own scoreboard in the User Files folder) and the player's name
// must pass ValidPlayerName; otherwise the switch start is dropped. No file
// is touched.
CommandLineMarks ReadCommandLine(const QString& line);
// Makes the empty scoreboard of the player a switch start names when it does
// not exist yet (CommandLineFile becomes "newfilecreated"; "" when it exists).
void SettleSwitchScoreboard(CommandLineMarks& marks);

// The screen's resolution in twips.
void GetSysDetails();
// Whether the sound server offers an output for sounds and for music; each
// answer is a round trip to the server.
void GetSoundDevices();
// The version code the rest of the game branches on. This system counts as
// a current one, so the code is always that of the newest layout.
QString WindowsVersion();
// The system's shared data folder and library folder, each ending with "/".
QString GetWindowsDir();
QString GetWindowsSysDir();
