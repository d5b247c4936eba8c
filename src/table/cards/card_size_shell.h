#pragma once
// What the card and window size need of the main window and the preferences
// window above the table: the height the tool bar and the menu bar take, the
// window's place, the splash's line, and the preferences window's own check
// of the card sizes. The game installs its implementation at start-up; until
// then there is no window (every size fits) and nothing is shown.

#include <QString>

class CardSizeShell {
 public:
  virtual ~CardSizeShell() = default;
  // The tool bar's and a wrapped menu bar's share of the window's height,
  // measured afresh at each call.
  virtual double WindowOffsets() = 0;
  virtual bool MainWindowExists() = 0;
  // The main window's left edge in pixels; false without a main window.
  virtual bool MainWindowX(int* x) = 0;
  virtual void SetSplashText(const QString& text) = 0;
  // The preferences window's check after a window size was chosen in its list.
  virtual void CheckCardSizes(const QString& prefix) = 0;
};

// The installed implementation, or the quiet one.
CardSizeShell& SizeShell();
// nullptr puts the quiet one back.
void InstallCardSizeShell(CardSizeShell* shell);
