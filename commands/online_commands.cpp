/*
 * Carries out the player's online commands: hosting a direct connection, editing the online
 * preferences and showing the connection status. Each command runs inside an error trap and passes
 * its settings through the shared Online and Options records. Name and preferences are stored
 * under the current player's name.
 */
#include "commands/online_commands.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/message_box.h"
#include "audio/audio_state.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/online_state.h"
#include "online/online_status.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"

void OnlineNameFallback() {
  // An empty name and the word UNDEFINED both count as unset; any other name is kept.
  if (Options.OnlineName != "UNDEFINED" && !Options.OnlineName.isEmpty()) return;
  Options.OnlineName = WS_GetLocalHostName();
  IniWriteString(Records.PlayerName, "OnlineName", Options.OnlineName, Options.OnlineName + "X");
}

void ClickOnlineDirectConnect() {
  TrapVoid(Loc("Commcode:ClickOnlineDirectConnect"), [] {
    Online.HostingMode = 1;
    // Must come before ConnectAsHost, so that an unset name is already filled in when hosting
    // starts.
    OnlineNameFallback();
    SpeakOut(0, "Online host connection");
    ConnectAsHost();
  });
}

void ClickOnlinePrefs() {
  TrapVoid(Loc("Commcode:ClickOnlinePrefs"), [] {
    Online.PrefNegMode = 2;
    ShowPrefNeg();
    // Stored whether or not the window changed it.
    Options.OnlinePrefs = Online.OnlinePrefs;
    IniWrite(Records.PlayerName, "OnlinePrefs", Options.OnlinePrefs, -1);
  });
}

void ClickOnlineStatus() {
  TrapVoid(Loc("Commcode:ClickOnlineStatus"), [] {
    const QString title = OnlineStatusTitle();
    SpeakOut(0, title);
    const QString report = OnlineStatusText(WS_GetLocalHostName());
    const QString trace = CommStackString(30);
    QString shown = report;
    // Cleared so that an earlier Shift click is not taken for one on the boxes below.
    App.ShiftClick = false;
    if (App.DeveloperMode && !trace.isEmpty()) {
      // Button 2 is Detail: the trace then becomes the text that a Shift click repeats.
      if (ShowMessage(report, 2, "OK", "Detail", "", "", 1, title) == 2) {
        shown = trace;
        App.ShiftClick = false;
        ShowMessage(trace, 2, "OK", "", "", "", 1, title);
      }
    } else {
      ShowMessage(report, 2, "OK", "", "", "", 1, title);
    }
    // Shift on the box's button shows the trace once more, in developer mode
    // for the moment only: the player's own setting of it is kept.
    if (!trace.isEmpty() && App.ShiftClick) {
      // Saved first because the player may already be in developer mode, which a plain reset to
      // false would lose.
      const bool wasDeveloper = App.DeveloperMode;
      App.DeveloperMode = true;
      ShowMessage(shown, 2, "OK", "Detail", "", "", 1, title);
      App.DeveloperMode = wasDeveloper;
    }
  });
}
