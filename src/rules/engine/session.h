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
