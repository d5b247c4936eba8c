#include "shell/app/sleep.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <iterator>
#include <memory>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/programs.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/taskbar.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/dialog_form.h"
#include "shell/app/entry.h"
#include "shell/app/grey_out.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"

namespace {
// The tray icon is present (only once the desktop really shows it).
bool gTrayIconShown = false;
// ResizeCheck hid a visible tool bar when the window went to the tray.
bool gToolbarHiddenForTray = false;
bool gRestoringFromTray = false;

// Music stopped for a sleep plays again from the beginning, and the first
// wake of a "/S" start, which never started it, starts it; music the player
// paused stays paused.
void StartMusicAfterSleep(bool sleepStartWake) {
  const bool firstStart = sleepStartWake && Options.MusicEnabled;
  if (!App.MusicStoppedForSleep && !firstStart) return;
  App.MusicStoppedForSleep = false;
  if (firstStart && Options.MusicPlayMethod >= 3)
    SwitchMusic(3);
  else
    StartMusic(Options.Music);
}

void SetTrayTip(const QString& suffix) {
  if (QSystemTrayIcon* tray = TrayIcon()) tray->setToolTip(QString(kProgramName) + suffix);
}

// Shows the tray icon; false where the desktop has no notification area, so
// that a window is never hidden without a way back.
bool AddTrayIcon() {
  QSystemTrayIcon* tray = TrayIcon();
  if (tray && QSystemTrayIcon::isSystemTrayAvailable()) tray->show();
  gTrayIconShown = tray && tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
  return gTrayIconShown;
}

// Hides the minimised window once the minimise has finished: showing it
// minimised comes after the resize event that calls for the hide.
void HideWhileMinimised(MainForm* form) {
  QTimer::singleShot(0, form, [form] {
    if (form->isMinimized()) form->hide();
  });
}

void DeleteTrayIcon() {
  if (QSystemTrayIcon* tray = TrayIcon()) tray->hide();
  gTrayIconShown = false;
}

// The checks after a wake: one timer, ended by the next sleep.
QPointer<QTimer> gWakeWatch;

void ShowInFront(MainForm* form) {
  if (App.LastWindowState == 2)
    form->showMaximized();
  else
    form->showNormal();
  form->raise();
  form->activateWindow();
}

// A busy window manager may carry out the minimise of the sleep after the
// wake, and leave the woken window minimised where no taskbar shows it: for
// a few seconds after a wake, a window gone away is shown in front again.
void KeepShownAfterWake(MainForm* form) {
  EndWakeWatch();
  static constexpr int kChecksAtMs[] = {250, 750, 1500, 3000, 5000};
  auto* watch = new QTimer(form);
  watch->setObjectName("wakeWatch");
  watch->setSingleShot(true);
  auto next = std::make_shared<std::size_t>(0);
  QObject::connect(watch, &QTimer::timeout, form, [form, watch, next] {
    if (App.ShuttingDown) return EndWakeWatch();
    if (form->isMinimized() || !form->isVisible()) {
      qInfo("The window went away after the wake: shown again");
      ShowInFront(form);
    }
    if (++*next >= std::size(kChecksAtMs)) return EndWakeWatch();
    watch->start(kChecksAtMs[*next] - kChecksAtMs[*next - 1]);
  });
  gWakeWatch = watch;
  watch->start(kChecksAtMs[0]);
}
}  // namespace

void EndWakeWatch() {
  if (!gWakeWatch) return;
  gWakeWatch->stop();
  gWakeWatch->deleteLater();
  gWakeWatch = nullptr;
}

int EffectiveMinState() {
  // "To Taskbar" where the desktop lists no windows: the tray when there is
  // one (else the caller keeps the table on the screen).
  if (Options.MinState == 0 && !platform::DesktopHasTaskbar())
    return TrayIcon() && QSystemTrayIcon::isSystemTrayAvailable() ? 1 : -1;
  return Options.MinState;
}

bool TrayIconShown() { return gTrayIconShown; }

QString NoTrayIconText() {
  // Where no taskbar lists the window either, only a second start finds it again.
  return platform::DesktopHasTaskbar()
             ? QString("This desktop has no notification area for the tray icon: ") + kProgramName +
                   " sleeps minimised on the taskbar."
             : QString("This desktop has no notification area for the tray icon and no taskbar: ") + kProgramName +
                   " sleeps minimised.\r\nStart " + kProgramName + " again to wake it.";
}

bool SleepExit() {
  return Trap<bool>(Loc("Winmin:SleepExit"), false, [] {
    const bool sleeps = Options.ExitMode > 0 || App.SleepStart;
    if (sleeps && !Options.NoRUSure && !Game.ExitAfterDeal && !App.SleepStart) {
      const QString title = Commands.SwitchGame >= 1 ? "Switch and Sleep" : "Exit and Sleep";
      // The box speaks one of the wordings for leaving.
      App.ConfirmPhraseOffset = 100;
      const int answer = ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, title);
      App.ConfirmPhraseOffset = 0;
      if (answer != 1) {
        NoteResultsWindowOpen(false);
        return false;
      }
    }
    if (Options.ExitMode != 1) DeleteTrayIcon();
    if (!sleeps) return false;
    // A sleep ends the track, playing or paused; the wake starts the music anew.
    if (!Audio.CurrentMusicFile.isEmpty()) {
      StopMusic();
      App.MusicStoppedForSleep = true;
    }
    if (Commands.SwitchGame > 0 && !LinkedProgActive()) GoGray(true);
    return true;
  });
}

void ExittoTaskbar() {
  TrapVoid(Loc("Winmin:ExittoTaskbar"), [] {
    const std::int16_t keptMinState = Options.MinState;
    const bool withIcon = Options.ExitMode == 1 || App.SleepStart;
    Options.MinState = withIcon ? 1 : 2;
    if (!Online.OnlineGame && Options.AutoRestore && !Scoring.AutoPlayActive) SaveGameForNextSession();
    MainForm* form = TheMainForm();
    if (!form) {
      Options.MinState = keptMinState;
      return;
    }
    form->SetMouseTimer(false);
    EndWakeWatch();
    SetTrayTip(" (Sleeping)");
    if (withIcon && !(TrayIcon() && QSystemTrayIcon::isSystemTrayAvailable()))
      ShowMessage(NoTrayIconText(), 1, "OK", "", "", "", 1, "Exit and Sleep");
    form->showMinimized();
    ResizeCheck();
    Options.MinState = keptMinState;
    // Hidden without an icon the window could only come back by a second
    // start: where the icon did not show, it stays minimised on the taskbar.
    if (!withIcon || gTrayIconShown) form->hide();
    GoGray(false);
  });
}

void RestoreFromTray() {
  if (gRestoringFromTray) return;
  gRestoringFromTray = true;
  TrapVoid(Loc("Winmin:RestoreFromTray"), [] {
    MainForm* form = TheMainForm();
    if (!form) return;
    if (form->isMinimized() || form->isHidden()) {
      if (App.LastWindowState == 2)
        form->showMaximized();
      else
        form->showNormal();
    }
    ResizeCheck();
    StartMusicAfterSleep(App.SleepStart);
    SetTrayTip("");
    form->raise();
    form->activateWindow();
    KeepShownAfterWake(form);
    BringBoxBack();
    // The window comes back with the normal pointer, whatever it slept with.
    SetMousePointer(kPointerNormal);
    // The first wake of a "/S" start: the window comes from beyond the
    // screen's edge to where the player keeps it, the tool bar takes the
    // player's arrangement, and the player is greeted. Later wakes find the
    // bar as the player left it.
    if (App.SleepStart) {
      App.SleepStart = false;
      form->PlaceAtSavedPosition();
      RecoverBar();
      GreetThePlayer();
    }
  });
  gRestoringFromTray = false;
}

void ResizeCheck() {
  TrapVoid(Loc("Winmin:ResizeCheck"), [] {
    MainForm* form = TheMainForm();
    if (!form) return;
    QWidget* bar = FindSurface("Toolbar");
    if (form->isMinimized()) {
      QSystemTrayIcon* tray = TrayIcon();
      // A sleeping window minimised again keeps its sleeping tip.
      if (tray && !tray->toolTip().contains("Sleeping")) SetTrayTip(" (Minimized)");
      const int minState = EffectiveMinState();
      if (minState == 1) {
        if (!AddTrayIcon()) return;  // no tray here: the taskbar button stays
        if (bar && !bar->isHidden()) {
          gToolbarHiddenForTray = true;
          bar->hide();
        }
        HideWhileMinimised(form);
      } else if (minState == 2) {
        HideWhileMinimised(form);
      }
      return;
    }
    if (!form->isVisible()) return;
    if (gToolbarHiddenForTray && bar) bar->show();
    gToolbarHiddenForTray = false;
    DeleteTrayIcon();
    BringBoxBack();
    StartMusicAfterSleep(false);
  });
}

void SetTrayNID() {
  TrapVoid(Loc("General:SetTrayNID"), [] { SetTrayTip(""); });
}
