#pragma once
// What the online layer asks of the table and the window above it: the
// spoken notices of a session, the menu items it shows or hides, where the
// forum server program lies, and the window in which the rules are agreed.
// The game installs its implementation at start-up; until then (headless
// programs, fuzz targets) the quiet one below answers.

#include <QString>

class SessionView {
 public:
  virtual ~SessionView() = default;
  virtual void SpeakOut(int /*voice*/, const QString& /*text*/) {}
  virtual void SetMenuItemVisible(const QString& /*name*/, bool /*visible*/) {}
  // The forum server program to start, "" when there is none.
  virtual QString ForumServerProgram() { return {}; }
  // The rule agreement window, modal, in the mode Online.PrefNegMode gives;
  // true when the player left it by OK (Online.OnlinePrefs then holds its boxes).
  virtual bool ShowPrefNeg() { return false; }
};

// The installed view (the quiet one when none is).
SessionView& TheSessionView();
// Installs a view; nullptr puts the quiet one back. The caller keeps ownership.
void InstallSessionView(SessionView* view);
