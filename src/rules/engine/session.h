#pragma once
// The session's edges: the end of start-up (the first-run offers, a saved
// game that could not be resumed, the start of play) and the exit (the
// scoreboard and the game backup saved or not, the farewell, a switch to a
// linked program of the suite).

#include <QString>

// Completes start-up once the main window shows.
void FinishLoading();
// Why the session ends.
enum SessionEnd : int {
  kEndByUser = 44,              // the user's exit: may be cancelled, may switch to a linked program
  kEndAfterRefusedReset = 999,  // a refused scoreboard reset: nothing more is saved or said
};
// Ends the session. Returns when the user cancels, says No or chooses to
// sleep after the next deal.
void EndSession(SessionEnd mode);
// The farewell: spoken, or the goodbye sound, then the exit sound.
void SayGoodbye();
// Starts (or brings to the front) the linked program of SwitchGame.
void ExeSwitch();
// Announces the switch, or says farewell.
void SpeakSwitch();
// The linked program of a SwitchGame row: program name, scoreboard extension,
// announcement and command caption; empty for a row not installed.
struct SuiteRow {
  QString program, extension, announcement, caption;
};
SuiteRow SuiteProgram(int row);

// What the command line named: the scoreboard file ("newfilecreated" when the
// start made it) and the player to start with.
void NoteCommandLine(const QString& file, const QString& nextPlayer);
// The player to change to next, and the player handed to a linked program.
void NoteNextPlayerName(const QString& name);
void NoteSwitchPlayerName(const QString& name);
// What start-up did with the saved game, told when start-up completes: why it
// was not resumed (1..4, 0 it was), the notice to show and the status line
// of a resume from a turn file.
void NoteStartupRestore(int result, const QString& notice, const QString& resumeNote);
// The notice alone: a saved game kept aside in safe mode.
void NoteSavedGameNotice(const QString& notice);
// The saved game was resumed at start-up: a game is in progress.
void NoteResumedAtStart();
// The first game of the program's run starts from round 1 with the player.
void StartFromFirstRound();
