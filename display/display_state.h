#pragma once
#include <QString>

// The table geometry: card size, the spreads of the two hands and the cell
// of the card last addressed in the card-image strip. All values are pixels.

struct DisplayState {
  // Card size: the pitch is the card's width plus the one-pixel gap of the strip.
  short CardPitch = 72;
  short CardWidth = 71;
  short CardHeight = 96;
  short FittedCardPitch = 72;  // the pitch the table's areas and fonts were last fitted to

  // Widths of the two hand areas, kept in step with the areas by the table layout.
  double PlayerAreaWidth = 0;
  double OpponentAreaWidth = 0;

  // Hand spreads.
  short CardSlices = 4;
  short CardSliceWidth = 18;
  short CardQuarterWidth = 0;
  short PlayerSlices = 4;
  short OpponentSlices = 4;
  short PlayerCardStep = 18;
  short OpponentCardStep = 18;
  short PlayerSpreadLeft = 0;
  short PlayerSpreadWidth = 0;
  short OpponentSpreadLeft = 0;
  short OpponentSpreadWidth = 0;

  // The cell of the card last passed to SetImageCoords.
  short ImageX = 0;
  short ImageY = 0;

  bool StartupComplete = false;  // the main window's second start-up step has finished
  int StatusCode = 0;            // the status line last shown
  QString StatusOverride;             // while not empty, the status line shows this instead
  int PressedElement = 0;             // the status-bar element drawn pressed last
  bool AwaitingStart = false;         // the status bar offers the start button
  bool StatusBarMoveRunning = false;  // the status bar's pointer-move handling holds the busy flag

  bool HoldDisplay = false;  // the table's clearing and redrawing routines return at once
  short GoShowing = 0;       // the side whose "GO!" marker shows, 0 none
  short PlayerCribX = 0;     // left edge of the player's discards on the table
  short PlayerCribWidth = 0;
};

extern DisplayState Layout;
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
