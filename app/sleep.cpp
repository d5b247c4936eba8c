/*
 * Decides whether closing becomes sleeping, puts the window away and brings it back. SleepExit
 * settles the question and pauses the music, ExittoTaskbar saves and hides, and RestoreFromTray
 * undoes the hiding and the pause. App.SleepStart stays set from a "/S" start until the first
 * waking.
 */
#include "app/sleep.h"

#include <QSystemTrayIcon>

#include "app/app_state.h"
#include "app/colours.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "app/message_box.h"
#include "app/pointers.h"
#include "audio/audio_state.h"
#include "commands/commands_state.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "window/main_form.h"
#include "window/menus.h"

bool SleepExit() {
  return Trap<bool>(Loc("General:SleepExit"), false, [] {
    if (Options.ExitMode <= 0 && !App.SleepStart) return false;
    if (!Options.NoRUSure && !Game.ExitAfterDeal && !App.SleepStart) {
      const QString title = Commands.SwitchGame >= 1 ? "Switch and Sleep" : "Exit and Sleep";
      // Button 1 is "Yes"; any other answer leaves before the music is paused.
      if (ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, title) != 1) return false;
    }
    PauseMusic();
    return true;
  });
}

void ExittoTaskbar() {
  TrapVoid(Loc("General:ExittoTaskbar"), [] {
    if (!Online.OnlineGame && Options.AutoRestore && !Scoring.AutoPlayActive) {
      SaveScoreboard(1);
      // With no game in progress an older backup would bring back a finished game, so it is
      // deleted, unless the player's name is refused. The saving comes before the window is looked
      // up and so does not depend on it.
      if (!Game.NewGamePending)
        WriteBackup(1);
      else if (!PlayerNameRefused())
        KillFile(GameBackupPath(1));
    }
    MainForm* form = TheMainForm();
    if (!form) return;
    form->SetMouseTimer(false);
    if (QSystemTrayIcon* tray = TrayIcon()) {
      tray->setToolTip(QString(kProgramName) + " (Sleeping)");
      tray->show();
    }
    form->showMinimized();
    form->hide();
  });
}

void RestoreFromTray() {
  TrapVoid(Loc("General:RestoreFromTray"), [] {
    MainForm* form = TheMainForm();
    if (!form) return;
    if (form->isMinimized())
      form->showNormal();
    else
      form->show();
    // A "/S" start slept beyond the screen's edge: it wakes where the player
    // keeps the window.
    if (App.SleepStart) {
      // Cleared on the first waking, so that a later close follows ExitMode and the confirmation
      // question again.
      App.SleepStart = false;
      form->PlaceAtSavedPosition();
    }
    if (QSystemTrayIcon* tray = TrayIcon()) {
      tray->hide();
      tray->setToolTip(kProgramName);
    }
    form->raise();
    form->activateWindow();
    // The tool bar shown again gets the player's arrangement back.
    if (QWidget* bar = FindSurface("Toolbar"); bar && !bar->isHidden()) RecoverBar();
    if (MusicIsPaused()) ResumeMusic();
    ResetMousePointer();
  });
}

void ResizeCheck() {
  TrapVoid(Loc("General:ResizeCheck"), [] {
    MainForm* form = TheMainForm();
    // Hiding and minimising can cause resizes too; the music must stay paused through those.
    if (!form || form->isMinimized() || !form->isVisible()) return;
    if (MusicIsPaused()) ResumeMusic();
  });
}
