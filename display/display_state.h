#pragma once
// The state of the table display that the game flow sets and reads.

struct DisplayState {
  int StatusCode = 0;  // the status line last shown
};

extern DisplayState Display;
void ResetDisplayState();

// Shows the status line of a status code and keeps the code.
void ShowStatusDisplay(int code);
