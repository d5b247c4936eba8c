#pragma once
#include <QRect>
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

  int StatusCode = 0;            // the status line last shown
  QString StatusOverride;             // while not empty, the status line shows this instead
  int PressedElement = 0;             // the status-bar element drawn pressed last
  bool AwaitingStart = false;         // the status bar offers the start button
  bool StatusBarMoveRunning = false;  // the status bar's pointer-move handling holds the busy flag

  short GoShowing = 0;       // the side whose "GO!" marker shows, 0 none
  short PlayerCribX = 0;     // left edge of the player's discards on the table
  short PlayerCribWidth = 0;
  // While set, the table's clearing and redrawing return at once.
  bool HoldDisplay = false;
  bool StatusRefreshHeld = false;  // the status bar is refreshed once at the end of a multi-panel redraw

  // ---- The window size (window_size.cpp). Sizes are the window's outer size. ----
  // The chosen size by its height: 480, 600, 768, 1024, CustomHeight for the
  // custom size, -1 maximised.
  short CurrentRes = 0;
  // Which choice is ticked; at most one is set.
  bool ResIs640 = false, ResIs800 = false, ResIs1024 = false, ResIs1280 = false, ResIsCustom = false;
  bool CustomResOffered = false;                // a custom size exists and is offered in the lists
  QString CustomResCaption = "Custom Size";     // the custom entry's text
  short ScreenWidthPx = 0;                      // the usable screen width in pixels
  double ScreenScale = 1.0;                     // the chosen window width / ScreenWidthPx
  int TaskBarAdjustX = 0, TaskBarAdjustY = 0;   // twips taken by the task bar across and down
  bool ResizeBusy = false;                      // a resize or a size switch is at work
  bool SizeSwitchActive = false;                // a fixed size is being applied
  int ResizePrevState = 0;                      // ResizeWindow's state of its previous run
  // The remembered rectangle of the window, in twips.
  int KeptLeft = 0, KeptWidth = 0, KeptTop = 0, KeptHeight = 0;
  // The screen and its usable part in pixels, in place of the desktop's when
  // valid (a run without a real screen).
  QRect ScreenOverride, UsableScreenOverride;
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
