#include "shell/commands/game_commands.h"

#include <QWidget>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/programs.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/core/process_end.h"
#include "records/accounting.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/session.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/explain_options.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/sleep.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "shell/record_windows/restart_form.h"
#include "shell/window/hand_actions.h"
#include "table/audio/audio_state.h"
#include "table/display/backgrounds.h"
#include "table/display/hands.h"
#include "table/display/table_cards.h"

namespace {

// The commands' "Are You Sure?"; the NoRUSure preference answers Yes.
bool Confirmed(const QString& title) {
  if (Options.NoRUSure) return true;
  return ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, title) == 1;
}

// A restart under way for the time of a redeal, cleared however the redeal
// ends, so that a failure cannot leave the table set-up believing a restart
// still runs.
class RestartHold {
 public:
  RestartHold() { BeginRestart(); }
  ~RestartHold() { EndRestart(); }
  RestartHold(const RestartHold&) = delete;
  RestartHold& operator=(const RestartHold&) = delete;
};

// A new game from round 1, with a fresh shuffle or the same seed again.
void Redeal(bool freshSeed) {
  ClearScoresheet();
  if (freshSeed) ForgetSavedSeed();
  const RestartHold hold;
  InitiateRedeal(false);
}

// Start New Game and Replay This Game differ only in the seed.
void RedealGame(const QString& title, bool freshSeed) {
  if (CommandRefused()) return;
  if (!Confirmed(title)) return;
  Redeal(freshSeed);
}

// Ends the process once the session has ended (the session unloads everything).
void EndIfShutDown() {
  if (App.ShutdownComplete) platform::EndProcessNow(0);
}

}  // namespace

void RedealFreshGame() {
  TrapVoid(Loc("Menus:RedealFreshGame"), [] { Redeal(true); });
}

void ClickmenuDeal() {
  TrapVoid(Loc("Menus:ClickmenuDeal"), [] { RedealGame("Redeal Fresh Game", true); });
}

void ClickmenuRestartGame() {
  TrapVoid(Loc("Menus:ClickmenuRestartGame"), [] { RedealGame("Restart Game", false); });
}

void ClickmenuReplicate() {
  TrapVoid(Loc("Menus:ClickmenuReplicate"), [] {
    if (CommandRefused()) return;
    const double seed = GetPreviousSeed();
    if (GetPreviousPack() == 0) {
      SoundBell();
      ShowMessage(QString("The previous game is not replicable because it was\nplayed with an earlier version of ") +
                      kProgramName + ".",
                  1, "OK", "", "", "", 1, "Replicate Previous Game");
      return;
    }
    if (!Confirmed("Replicate Previous Game")) return;
    ClearScoresheet();
    KeepSeedForReplay(seed);
    const RestartHold hold;
    // The first round is shuffled from the previous game's seed as well, so
    // that the whole previous game is dealt again.
    InitiateRedeal(false);
  });
}

void ClickmenuRestartRound(bool noConfirm) {
  TrapVoid(Loc("Menus:ClickmenuRestartRound", noConfirm), [&] {
    if (CommandRefused()) return;
    if (!noConfirm) {
      if (!Confirmed("Restart Round")) return;
      PegsToRoundStart();
    }
    DoRoundRestart();
  });
}

void DoRoundRestart() {
  TrapVoid(Loc("Menus:DoRoundRestart"), [] {
    const RestartHold hold;
    ReplayRound();
  });
}

void clickmenuQuit() {
  TrapVoid(Loc("Menus:clickmenuQuit"), [] {
    if (Commands.MenuBusy && !Online.OnlineGame) {
      // A switch that this Exit does not carry out must not stay pending.
      if (!App.ShutdownComplete) Commands.SwitchGame = 0;
      SoundBell();
      return;
    }
    CarryOutExit();
  });
}

void CarryOutExit() {
  TrapVoid(Loc("Menus:CarryOutExit"), [] {
    // A switch that this Exit does not carry out must not stay pending.
    struct SwitchDone {
      ~SwitchDone() {
        if (!App.ShutdownComplete) Commands.SwitchGame = 0;
      }
    } switchDone;
    const bool sleep = SleepExit();
    if (Options.ExitMode == 0 && !sleep) {
      EndSession(kEndByUser);
      EndIfShutDown();
      return;
    }
    if (Commands.SwitchGame >= 1 && sleep) {
      SpeakSwitch();
      ExeSwitch();
      if (Commands.SwitchGame >= 1) {
        WaitforLinkedProgram();
        ExittoTaskbar();
      }
    } else if (sleep) {
      ExittoTaskbar();
    }
  });
}

void ClickmenuTerminate() {
  TrapVoid(Loc("Menus:ClickmenuTerminate"), [] {
    // Closing must not become sleeping for the time of the command; the
    // preference and the "/S" start are put back however it ends.
    struct Held {
      std::int16_t exitMode = Options.ExitMode;
      bool sleepStart = App.SleepStart;
      ~Held() {
        Options.ExitMode = exitMode;
        App.SleepStart = sleepStart;
      }
    } held;
    Options.ExitMode = 0;
    App.SleepStart = false;
    if (Commands.MenuBusy && !Online.OnlineGame) {
      // Exit would refuse while a move is under way; Terminate goes through
      // the session's orderly end all the same.
      EndSession(kEndByUser);
      if (!App.ShutdownComplete) Commands.SwitchGame = 0;
    } else {
      clickmenuQuit();
    }
    // Ended: the process goes at once. Otherwise the player cancelled the
    // save question or said No, and the game goes on.
    EndIfShutDown();
  });
}

void ClickmenuReturnTurn() {
  TrapVoid(Loc("Menus:ClickmenuReturnTurn"), [] {
    Records.RestartMode = 1;
    ShowReturnToTurn();
  });
}

void ClickmenuSwitch() {
  TrapVoid(Loc("Menus:ClickmenuSwitch"), [] {
    if (CommandRefused()) return;
    SwapCards();
    ClearPlayer(true);
    ClearOpponent();
    if (QWidget* area = FindSurface("OpponentArea")) area->repaint();
    SortOpponent();
    SortPlayer(kSortByRank);
    ShowOpponent(true);
    AdjustPlayerDisplay();
    ShowPlayer(true);
  });
}

void ClickmenuDiscard() {
  TrapVoid(Loc("Menus:ClickmenuDiscard"), [] { MouseOnPlayer(3, 0, 0); });
}

void ClickmenuHint() {
  TrapVoid(Loc("Menus:ClickmenuHint"), [] {
    if (CommandRefused()) return;
    if (Scoring.AutoPlayActive || Game.StockIndex == -1) return;
    DoHint(kHintShown);
  });
}

void ClickmenuAssist() {
  TrapVoid(Loc("Menus:ClickmenuAssist"), [] {
    if (CommandRefused()) return;
    ShowWizard();
  });
}
