#include "shell/app/offline_game.h"

#include <algorithm>
#include <iterator>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/rule_mask.h"
#include "online/forum_client.h"
#include "online/online_state.h"
#include "online/session_end.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/menus.h"
#include "table/display/backgrounds.h"
#include "table/display/claim_buttons.h"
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
// The table rested at the Deal between two rounds of a game: its next deal
// was still to be made, but the game was in progress all the same.
bool keptBetweenRounds = false;
// Only a keep-aside of this session is put back: a session that ended
// before its first deal must not lay older copies over the game.
bool kept = false;
// The deal and the round's score log as they were. The copy on disk carries
// a game in progress for the case that the program ends during the session;
// these give back what it does not hold (the deal of a table with no game,
// the seeds of the game's deals) and make its game and round agree.
DealState keptDeal;
ScoreItem keptLog[kRoundScoreLogItems + 1] = {};
std::int16_t keptLogCount = 0;
// The scoreboard on disk lagged the one in play when the session started.
bool keptOutDated = false;

void KeepAside(int reason) {
  keptAwaitingStart = Layout.AwaitingStart;
  Layout.AwaitingStart = false;
  keptNewGamePending = Game.NewGamePending;
  keptBetweenRounds = Game.NewGamePending && Game.RoundNumber > 1;
  keptOutDated = ScoreSaveOutDated();
  OfflineOptions(1);
  // The copies are written under the player's own rules, so that the game
  // copy carries their rules code and is taken back under them.
  SaveScoreboard(4);
  WriteBackup(4);
  keptDeal = Game;
  std::copy(std::begin(Records.RoundScoreLog), std::end(Records.RoundScoreLog), std::begin(keptLog));
  keptLogCount = Records.RoundScoreLogCount;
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

// The online round leaves the table: the deal and its score log are the
// ones of the moment the session started.
void PutDealBack() {
  ClearInGameVariables();
  PutBackDeal(keptDeal);
  std::copy(std::begin(keptLog), std::end(keptLog), std::begin(Records.RoundScoreLog));
  Records.RoundScoreLogCount = keptLogCount;
}

// True when the player hears of the game given back instead of the
// session's end: its notice is shown, or left out as the player's minimal
// online dialog asks. A table with no game has nothing of its own to tell;
// one that rested between two rounds of a game has.
bool PutBack() {
  ClearAutoPlayModes();
  if (!kept) return false;
  kept = false;
  OfflineOptions(2);
  // The table is laid back whole, not dealt: with the player's own drawing
  // preferences back, nothing of it flies, slides or pauses (a pause pumps
  // events) until it has been drawn again.
  HoldSessionEndOverrides();
  if (TableSurfaces* s = TheShellView().Surfaces(); s && s->picFloatCard) s->picFloatCard->hide();
  // The deal first: whatever is drawn from here on is of the offline game,
  // never of the online round (a table with no game has no stock to show).
  PutDealBack();
  if (keptAwaitingStart || keptNewGamePending) {
    ClearPlayer(false);
    ForgetLiveCards(kPlayerSide);
    ClearOpponent();
    ForgetLiveCards(kOpponentSide);
  }
  if (keptAwaitingStart) {
    ClearStatusBar();
    ShowStartButton(true);
    if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
    Layout.AwaitingStart = true;
  }
  ResetScoreboard(kResetWithCounters);
  ReadScoreboard(4);
  // What was not saved before the session is still to be saved after it.
  if (keptOutDated) Records.ScoreboardChanged = true;
  PutDealBack();
  // With no game in progress there is nothing more to put back, and nothing to tell.
  const bool restored = keptNewGamePending || ReadBackup(4) == kBackupRestored;
  if (!restored) {
    PutDealBack();
    keptNewGamePending = true;
  }
  NoteNewGamePending(keptNewGamePending);
  SetItemCaption("menuAutopilot", "&AutoPilot");
  SetPlayStatus(Game.PlayStatus);
  // The whole table and the status bar are laid out and drawn again: nothing
  // of the online round's picture, nor of its status bar's buttons, stays.
  AdjustTableLayout();
  SetButtonPositions();
  ClearDisplay(kClearWholeWindow);
  RedrawDisplay();
  // The player's keyboard was on none of the game's claim buttons: a button
  // the session's windows left it to must not come back marked.
  KeyboardOffTheClaims();
  ReleaseSessionEndOverrides();
  if (restored && Game.NewGamePending && !keptBetweenRounds) return false;
  if (Options.OnlineMinDialog != 0) return true;
  // The player is told what really happened to the game.
  QString text = restored ? "Your offline game has been restored." : "Your offline game could not be restored.";
  if (CountSetOptions(1) > 0) text += "\r\n(together with your preferences.)";
  ShowMessage(text, 1, "OK", "", "", "", 1, "Duravozo - Resuming Offline Game");
  return true;
}

}  // namespace

bool OfflineGameState(int mode, int reason) {
  return Trap<bool>(Loc("Commcode:OfflineGameState", mode, reason), false, [&] {
    // Whatever of the game that was on the table is still under way (a wait
    // of its round, a box about its end) finds the table changed and stops.
    NoteTableChanged();
    if (mode != kSetGameAside) return PutBack();
    KeepAside(reason);
    return false;
  });
}

bool OfflineGameKept() { return kept; }

void LeaveSessionForExit() {
  TrapVoid(Loc("Commcode:LeaveSessionForExit"), [] {
    if (Online.OnlineGame || Online.HostWaiting || Online.OnlineRole != 0) {
      FTPClose();
      GoDoEvents();
      NoteStepUnderWay(false);
      IPLinkPrepareDrop(false);
      FinishSessionForExit();
    }
    // A session that ended without its put-back leaves nothing of its own behind.
    if (kept && !Online.OnlineGame) PutBack();
  });
}
