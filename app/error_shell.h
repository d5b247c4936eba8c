#pragma once
// What the error reporter needs of the desktop and the game above this layer:
// its boxes, the clipboard, the mail window, the screen, and the clearing of
// a restart under way after a report. The game installs its implementation
// at start-up; until then nothing is shown.

#include <QString>

class ErrorShell {
 public:
  virtual ~ErrorShell() = default;
  virtual void CloseSplash() = 0;
  // The desktop's own box with the critical icon (it works when the game's
  // windows do not).
  virtual void CriticalBox(const QString& text, const QString& title) = 0;
  virtual void SetClipboardText(const QString& text) = 0;
  virtual void ShowEmailer(int mode) = 0;
  // The primary screen's size; false when there is no screen.
  virtual bool ScreenSize(int* width, int* height) = 0;
  // After a report the game goes on: a restart under way is cleared (the
  // reporter has ended the busy state already).
  virtual void AfterContinuedError() = 0;
};

// The installed implementation, or a quiet one.
ErrorShell& ErrorDesk();
// nullptr puts the quiet one back.
void InstallErrorShell(ErrorShell* shell);
