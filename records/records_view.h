#pragma once
// What the files layer asks of the table and the window above it: the status
// bar's buttons and lines, the player's hand, the scoresheet and banners, the
// menus and the pointer, and the few table and session values a backup or a
// scoreboard reads. The game installs its implementation at start-up; until
// then (headless programs, fuzz targets) the quiet one below answers.

#include <QString>

#include "engine/status_codes.h"

class RecordsView {
 public:
  virtual ~RecordsView() = default;

  // The status bar.
  virtual void DrawButtonUp(int /*element*/) {}
  virtual void DrawButtonDown(int /*element*/) {}
  virtual void ClearCounters() {}
  virtual void ShowStatusDisplay(int /*code*/) {}
  // Repaints the status bar at once (a turn was saved).
  virtual void RepaintStatusBar() {}
  // The player's hand.
  virtual void ClearPlayerHilites() {}
  virtual void AdjustPlayerDisplay() {}
  virtual void ShowPlayer(bool /*makeVisible*/) {}
  // Puts the pack, the prompt and the play status where a restored round's
  // phase has them.
  virtual void SetTableForPhase() {}
  // The scoresheet and the banners.
  virtual void ClearScoresheet() {}
  virtual void RedrawScoresheet() {}
  virtual void ReleaseScoreSurfaces() {}
  virtual void CheckScoremasts(int /*redraw*/) {}
  // The window, its menus, the pointer and the sounds.
  virtual void CloseSplash() {}
  virtual void CheckGameMenu() {}
  virtual void MouseInhibit(bool /*inhibit*/) {}
  virtual void SoundBell() {}
  virtual void SpeakOut(int /*voice*/, const QString& /*text*/) {}
  // A line of the start-up log.
  virtual void Logit(const QString& /*text*/) {}
  // The table's values a backup keeps and a scoreboard looks at.
  virtual short GoShowing() { return 0; }
  virtual void SetGoShowing(short /*side*/) {}
  virtual bool HoldDisplay() { return false; }
  virtual bool AwaitingStart() { return false; }
  // Whether an online game is in play (its turns are not saved).
  virtual bool OnlineGame() { return false; }
};

// The installed view (the quiet one when none is).
RecordsView& TheRecordsView();
// Installs a view; nullptr puts the quiet one back. The caller keeps ownership.
void InstallRecordsView(RecordsView* view);
