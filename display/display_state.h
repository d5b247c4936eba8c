#pragma once
// The table display: the values of the table's layout and status line that
// the rest of the game reads, and the operations it calls.

#include <QString>

struct DisplayState {
  int CardPitch = 72;  // the card width plus a one-pixel gap: 58, 72, 90 or 112
  int CardWidth = 71;
  int CardHeight = 96;                // 77, 96, 120 or 149
  bool AwaitingStart = false;         // the status bar offers the start button
  int StatusCode = 0;                 // the status shown last
  QString StatusOverride;             // while not empty, the status line shows this instead
  int PressedElement = 0;             // the status-bar element drawn pressed last
  bool StatusBarMoveRunning = false;  // the status bar's pointer-move handling holds the busy flag
};

extern DisplayState TableDisplay;
void ResetDisplayState();

// Prints the status line for a code and forgets any text put in its place.
void ShowStatusDisplay(int code);
// Draws a status-bar element pressed; element 11 is the prompt label showing
// StatusOverride.
void DrawButtonDown(int element);
// Takes the pointer highlight off the status-bar button that has it.
void ClearButtonHilite();
// Brings the minimised main window back.
void RaiseMain();
// The caption of a claim button (4 is the go button).
QString ClaimButtonCaption(int index);
