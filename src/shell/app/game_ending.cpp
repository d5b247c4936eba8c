// The orderly end as the game carries it out: the window, the online link,
// the sound and the linked programs.

#include "shell/app/foundation_shell.h"

#include "foundation/app/ending.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/programs.h"
#include "foundation/app/waits.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/safe_mode.h"
#include "foundation/settings/settings_state.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/display/icons_form.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void game_shell::SetPlayerNameForEnd(const QString& name) { Records.PlayerName = name; }

void game_shell::CloseAccess() {
  TrapVoid(Loc("General:CloseAccess"), [] {
    if (App.AccessClosed) return;
    DisableMenus();
    if (MainForm* form = TheMainForm()) form->setEnabled(false);
    App.AccessClosed = true;
  });
}

void game_shell::EndProgram() {
  TrapVoid(Loc("General:EndProgram"), [] {
    App.EndProgramRunning = true;
    CloseAccess();

    const QString player = Records.PlayerName;
    // Before start-up has read the player's preferences, the record holds
    // defaults: saving them would overwrite the player's own backup.
    if (!player.isEmpty() && player != kFinishingName && !App.PlayerFilesPending) {
      int left = -1, top = -1;
      if (MainForm* form = TheMainForm()) {
        const QPoint at = platform::OuterGeometry(form).topLeft();
        const bool normal = !(form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        if (normal && at.x() > 0 && at.y() > 0) {
          left = at.x() * App.TwipsPerPixelX;
          top = at.y() * App.TwipsPerPixelY;
        }
      }
      IniWrite(player, "LastMainLeft", left, -999);
      IniWrite(player, "LastMainTop", top, -999);
      if (!Settings.SafeMode) BackupPrefs();
    }
    // From here on the settings layer refuses writes to the player's key.
    Records.PlayerName = kFinishingName;
    CloseMutex();
    NoteStepUnderWay(false);
    if (Online.OnlineGame) IPSend(kMsgLeaving.code, "OK");
    IPLinkDisconnect(false);
    WaitForQuiet();
    App.ShuttingDown = true;
    // No track changes and no host-waiting blink while the windows go.
    if (MainForm* form = TheMainForm()) form->StopTimers();
    StopMusicTimer();
    if (IconsForm* icons = TheIcons(); icons && icons->HostWaitingTimer) icons->HostWaitingTimer->stop();
    CloseMuteCheck();
    if (Commands.SwitchGame > 0) WaitforLinkedProgram();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->close();
    platform::ProcessPendingEvents();
    App.ShutdownComplete = true;
    QCoreApplication::quit();
  });
  App.EndProgramRunning = false;
}
