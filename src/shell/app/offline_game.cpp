#include "shell/app/offline_game.h"

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/menus.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/rules_panel.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"
#include "table/scoresheet/banners.h"

namespace {

bool keptAwaitingStart = false;
bool keptNewGamePending = true;
// Only a keep-aside of this session is put back: a session that ended
// before its first deal must not lay older copies over the game.
bool kept = false;

void KeepAside(int reason) {
  keptAwaitingStart = Layout.AwaitingStart;
  Layout.AwaitingStart = false;
  keptNewGamePending = Game.NewGamePending;
  OfflineOptions(1);
  // The copies are written under the player's own rules, so that the game
  // copy carries their rules code and is taken back under them.
  SaveScoreboard(4);
  WriteBackup(4);
  kept = true;
  if (reason == kAsideForStandardGame && CountSetOptions(1) > 0) {
    ClearOptions(1);
    Options.OpponentFaceUp = 0;
    ShowRules();
    if (Options.OnlineMinDialog == 0)
      ShowMessage(
          "Your deal, rule and/or scoring preferences\r\nmay be adjusted.\r\n\r\nThey will be restored when your "
          "online\r\nsession has concluded.",
          1, "OK", "", "", "", 1, "Duravozo - Default Preferences");
  }
}

void PutBack() {
  Scoring.AutoPlayActive = false;
  Scoring.AutoPlayMode = false;
  if (!kept) return;
  kept = false;
  OfflineOptions(2);
  if (TableSurfaces* s = TheShellView().Surfaces(); s && s->picFloatCard) s->picFloatCard->hide();
  if (keptAwaitingStart) {
    ClearStatusBar();
    ShowStartButton(true);
    if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
    ClearPlayer(false);
    Game.PlayerLiveCards = 0;
    ClearOpponent();
    Game.OpponentLiveCards = 0;
    Layout.AwaitingStart = true;
  }
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(4);
  const bool restored = ReadBackup(4) == kBackupRestored;
  SetItemCaption("menuAutopilot", "&AutoPilot");
  SetPlayStatus(Game.PlayStatus);
  Game.NewGamePending = keptNewGamePending;
  AdjustTableLayout();
  SetButtonPositions();
  RedrawDisplay();
  if (Options.OnlineMinDialog != 0) return;
  // The player is told what really happened to the game.
  QString text = restored ? "Your offline game has been restored." : "Your offline game could not be restored.";
  if (CountSetOptions(1) > 0) text += "\r\n(together with your preferences.)";
  ShowMessage(text, 1, "OK", "", "", "", 1, "Duravozo - Resuming Offline Game");
}

}  // namespace

void OfflineGameState(int mode, int reason) {
  TrapVoid(Loc("Commcode:OfflineGameState", mode, reason), [&] {
    if (mode == kSetGameAside)
      KeepAside(reason);
    else
      PutBack();
  });
}

bool OfflineGameKept() { return kept; }
