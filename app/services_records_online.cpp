// The game's implementations of what the files layer and the online layer
// ask of the table and the window above them: each forwards to the
// procedure of the same name.
#include <QWidget>

#include "app/colours.h"
#include "app/layer_services.h"
#include "app/startup.h"
#include "audio/audio_state.h"
#include "commands/commands_state.h"
#include "display/backgrounds.h"
#include "display/display_state.h"
#include "display/hands.h"
#include "display/restored_table.h"
#include "display/status_bar.h"
#include "display/table_cards.h"
#include "online/online_state.h"
#include "online/session_view.h"
#include "preferences/pref_neg_form.h"
#include "records/banners.h"
#include "records/records_view.h"
#include "records/scoresheet.h"
#include "window/pointer_moves.h"

namespace {

// The leading :: in the forwarding calls is needed: without it the name would find the member
// itself, and the call would recurse without end. The class holds no state of its own. The getters
// read Layout and Online at the moment of the call, so a change made elsewhere shows at once.
class GameRecordsView final : public RecordsView {
 public:
  void DrawButtonUp(int element) override { ::DrawButtonUp(element); }
  void DrawButtonDown(int element) override { ::DrawButtonDown(element); }
  void ClearCounters() override { ::ClearCounters(); }
  void ShowStatusDisplay(int code) override { ::ShowStatusDisplay(code); }
  void RepaintStatusBar() override {
    // update() schedules a repaint for the event loop instead of painting now, so several requests
    // in a row can merge into one. Without the surface nothing happens.
    if (QWidget* bar = FindSurface("picStatusBar")) bar->update();
  }
  void ClearPlayerHilites() override { ::ClearPlayerHilites(); }
  void AdjustPlayerDisplay() override { ::AdjustPlayerDisplay(); }
  void ShowPlayer(bool makeVisible) override { ::ShowPlayer(makeVisible); }
  void SetTableForPhase() override { ::SetTableForPhase(); }
  void ClearScoresheet() override { ::ClearScoresheet(); }
  void RedrawScoresheet() override { ::RedrawScoresheet(); }
  void ReleaseScoreSurfaces() override { ::ReleaseScoreSurfaces(); }
  void CheckScoremasts(int redraw) override { ::CheckScoremasts(redraw); }
  void CloseSplash() override { ::CloseSplash(); }
  void CheckGameMenu() override { ::CheckGameMenu(); }
  void MouseInhibit(bool inhibit) override { ::MouseInhibit(inhibit); }
  void SoundBell() override { ::SoundBell(); }
  void SpeakOut(int voice, const QString& text) override { ::SpeakOut(voice, text); }
  void Logit(const QString& text) override { ::Logit(text); }
  short GoShowing() override { return Layout.GoShowing; }
  // Sets the shared Layout field and nothing more; no redraw follows from this call.
  void SetGoShowing(short side) override { Layout.GoShowing = side; }
  bool HoldDisplay() override { return Layout.HoldDisplay; }
  bool AwaitingStart() override { return Layout.AwaitingStart; }
  bool OnlineGame() override { return Online.OnlineGame; }
};

class GameSessionView final : public SessionView {
 public:
  void SpeakOut(int voice, const QString& text) override { ::SpeakOut(voice, text); }
  void SetMenuItemVisible(const QString& name, bool visible) override { ::SetMenuItemVisible(name, visible); }
  QString ForumServerProgram() override { return ::ForumServerProgram(); }
  // The target has another name than the member, so it is found without the ::.
  bool ShowPrefNeg() override { return RunPrefNeg(); }
};

}  // namespace

void InstallRecordsAndOnlineServices() {
  // The views are handed over by address and must outlive their use. As statics they are built on
  // the first call and last until the program ends; a second call hands over the same two objects.
  static GameRecordsView records;
  static GameSessionView session;
  InstallRecordsView(&records);
  InstallSessionView(&session);
}
